/*
 * Places the shared title, separator and buttons of the cruise dialogs and looks up their texts,
 * with y measured upward from the dialog's bottom edge.
 */
#include "configure/CruiseDialogStyle.h"

#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

BaseNSLable* CruiseDialogStyle::addTitle(QWidget* dialog, const QString& title) {
  const platform::Rect bounds = platform::ViewFrame::bounds(dialog);
  // In a dialog 600 high the band ends at 556, the title fills 518 to 548 and the separator lies
  // at 512, above content that starts at 504.
  BaseNSLable* label =
      BaseView_UI::AddTitleLableToView({20, bounds.height - kBandHeight - 38, bounds.width - 40, 30}, title, 0, dialog);
  BaseView_UI::AddSperatorLineToView({20, bounds.height - kBandHeight - 44, bounds.width - 40, 1}, dialog);
  return label;
}

BaseNSButton* CruiseDialogStyle::addButton(QWidget* parent, const platform::Rect& frame, const char* key) {
  BaseNSButton* button = BaseView_UI::AddButtonToView(
      frame, text(key), GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr, 0, parent);
  // A null button is handed on, so callers must check.
  if (!button) return nullptr;
  button->setTextColor(QColor::fromRgbF(0.855f, 0.855f, 0.855f));
  button->setFont(platform::Fonts::boldSystemFont());
  return button;
}

QString CruiseDialogStyle::text(const char* key) { return GlobalFunctions::GetLocalString(QLatin1String(key)); }
