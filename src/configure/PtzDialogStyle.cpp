/*
 * Measures the shared top of a dialog down from the bounds' height, since y grows upwards here, so
 * the y that addHeader returns is the upper limit for the caller's own content.
 */
#include "configure/PtzDialogStyle.h"

#include "configure/PtzTableParts.h"
#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

double PtzDialogStyle::addHeader(QWidget* dialog, const QString& title) {
  const platform::Rect bounds = platform::ViewFrame::bounds(dialog);
  const double w = bounds.width;
  const double h = bounds.height;
  BaseView_UI::AddImageViewToView({0, h - kHeader, w, 50},
                                  GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_title")), 0, dialog);
  const double y = h - kHeader - 40;
  BaseView_UI::AddTitleLableToView({20, y, w - 40, 30}, title, 0, dialog);
  BaseView_UI::AddSperatorLineToView({20, y - 4, w - 40, 2}, dialog);
  // In a dialog 400 high the title stands at y = 305, the separator at 301 and the content's top
  // at 295, 6 points under the separator.
  return y - 10;
}

BaseNSButton* PtzDialogStyle::addButton(QWidget* dialog, double fromRight, const QString& title, double width,
                                        const char* image) {
  const platform::Rect bounds = platform::ViewFrame::bounds(dialog);
  // In a dialog 600 wide, fromRight 130 gives x = 380 and fromRight 30 gives x = 480, which leaves
  // 10 points between two buttons of the default width.
  const platform::Rect frame{bounds.width - fromRight - width, bounds.height - 50, width, kButtonHeight};
  BaseNSButton* b = BaseView_UI::AddButtonToView(frame, title, GlobalFunctions::GetImage(QString::fromLatin1(image)),
                                                 nullptr, 0, dialog);
  if (b) {
    b->setTextColor(PtzTableParts::buttonTextColor());
    b->setFont(platform::Fonts::boldSystemFont());
  }
  return b;
}
