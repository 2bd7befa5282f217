#include "configure/DialogBand.h"

#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

DialogBand::Buttons DialogBand::Add(QWidget* panel, const char* confirmKey, const char* cancelKey) {
  const platform::Rect bounds = platform::ViewFrame::bounds(panel);
  return Add(panel, Place{{0, bounds.height - kHeight, bounds.width, kHeight}}, confirmKey, cancelKey);
}

DialogBand::Buttons DialogBand::Add(QWidget* panel, const Place& place, const char* confirmKey,
                                    const char* cancelKey) {
  const platform::Rect& band = place.band;
  BaseView_UI::AddImageViewToView(band, GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_title")), 0, panel);
  auto button = [&](double x, const char* key) {
    BaseNSButton* b = BaseView_UI::AddButtonToView(
        {x, band.y + place.buttonLift, 90, 31}, GlobalFunctions::GetLocalString(QLatin1String(key)),
        GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr, 0, panel);
    if (b) {
      b->setTextColor(QColor::fromRgbF(0.855f, 0.855f, 0.855f));
      b->setFont(platform::Fonts::boldSystemFont());
    }
    return b;
  };
  const double right = band.x + band.width;
  return {button(right - 205, confirmKey), button(right - 105, cancelKey)};
}
