/*
 * Draws a half-transparent pad and fills it with tagged action keys that report to one delegate.
 * The constructor makes only the face; build then places the nine direction keys by offsets from
 * the pane's centre and three rows of paired keys to its right. Every key goes through addKey,
 * which files it under its tag so that key can find it again.
 */
#include "configure/PtzPad.h"

#include "configure/records/PtzPadTable.h"
#include "platform/Fonts.h"
#include "platform/Layer.h"
#include "platform/ViewFrame.h"
#include "ui/BaseActionButton.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"

#include <QFontMetrics>

#include <array>

using configure::PtzPadTable;

// The result is relative to the container, whose own x and y play no part. A container 640 wide
// gives x = 109; one narrower than 422 gives a negative x, so the pad sticks out evenly on both
// sides.
platform::Rect PtzPad::frameIn(const platform::Rect& container) {
  return {(container.width - kWidth) / 2, 10, kWidth, kHeight};
}

PtzPad::PtzPad(const platform::Rect& frame) : BaseView_UI(frame) {
  // The pad's face lets the picture show through; its keys and labels do
  // not, so they read over any picture.
  setBackgroundColor(0.5f, 0.5f, 0.5f, 0.5f);
  AddBackgroundImage(GlobalFunctions::GetImage(QStringLiteral("newbg.png")));
  if (backgroundImageView()) platform::Layer::setOpacity(backgroundImageView(), 0.5);
}

// Null for a tag that was not added and also for a key whose widget is gone, because the QPointer
// in the map clears itself.
BaseActionButton* PtzPad::key(int tag) const {
  const auto found = m_keys.find(tag);
  return found == m_keys.end() ? nullptr : found->second.data();
}

void PtzPad::addKey(int tag, const platform::Rect& frame, BUTTONACTION* delegate) {
  BaseActionButton* b =
      AddActionButtonToView(frame, QString(), GlobalFunctions::GetImage(PtzPadTable::image(tag)), nullptr, tag, this);
  if (b) {
    b->setDelegate(delegate);
    m_keys[tag] = b;
  }
}

void PtzPad::build(BUTTONACTION* delegate) {
  // The direction pane on the left, its keys around the centre.
  constexpr double kPane = 180;
  constexpr double kKey = 40;
  const double paneX = 10;
  const double paneY = (kHeight - kPane) / 2;
  AddImageViewToView({paneX, paneY, kPane, kPane}, GlobalFunctions::GetImage(QStringLiteral("ptz_pane.png")), 0, this);
  AddImageViewToView({paneX + kPane / 4, paneY + kPane / 4, kPane / 2, kPane / 2},
                     GlobalFunctions::GetImage(QStringLiteral("ptz_pane1.png")), 0, this);
  const double cx = paneX + kPane / 2;
  const double cy = paneY + kPane / 2;
  // With keys of 40 points a step of 55 leaves 15 points between neighbours, and the outer keys
  // end 75 points from the centre, inside the pane's 90.
  constexpr double kStep = 55;
  // Tags 1600 ... 1608: up, left-up, right-up, left, stop, right, left-down, right-down, down.
  const std::array<std::pair<double, double>, 9> offsets = {
      {{0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {1, -1}, {0, -1}}};
  for (size_t k = 0; k < offsets.size(); ++k) {
    const auto [dx, dy] = offsets[k];
    // The tag follows the order of the offsets, so reordering them changes what each key sends.
    // The centre is (100, 100): k = 1, left-up, gets its corner at (25, 135).
    addKey(PtzPadTable::kFirstKey + static_cast<int>(k),
           {cx + dx * kStep - kKey / 2, cy + dy * kStep - kKey / 2, kKey, kKey}, delegate);
  }
  // Focus, zoom and iris rows right of the pane.
  const double rowsX = paneX + kPane + 20;
  const std::array<const char*, 3> labels = {"LiveView_Ptz_Focus", "LiveView_Ptz_Zoom", "LiveView_Ptz_Iris"};
  for (size_t r = 0; r < labels.size(); ++r) {
    const double y = kHeight - 50 - static_cast<double>(r) * 55;
    // The rows take tags in pairs, the left key first: 1609 and 1610, 1611 and 1612, 1613 and
    // 1614.
    const int addTag = 1609 + 2 * static_cast<int>(r);
    addKey(addTag, {rowsX, y, 36, 36}, delegate);
    // White text on a dark plate of its own.
    const platform::Rect plateFrame{rowsX + 40, y + 4, 120, 28};
    auto* plate = new NSColorView(plateFrame);
    plate->setBackgroundColor(0, 0, 0);
    // The label below is added to the pad and not to the plate, so this opacity leaves its text
    // solid.
    platform::Layer::setOpacity(plate, 0.75);
    platform::Layer::setCornerRadius(plate, 5);
    platform::ViewFrame::addSubview(this, plate);
    BaseNSLable* label = AddLableToView(plateFrame, GlobalFunctions::GetLocalString(labels[r]), 0, this);
    if (label) {
      label->setAlignment(2);
      label->setTextColor(Qt::white);
      label->setFont(platform::Fonts::boldSystemFont());
      // The label is cut to the height of its text and centred on the plate: text 16 high starts 6
      // points above the plate's lower edge. The minimum keeps a tall font within the plate.
      const double h = std::min(plateFrame.height, double(QFontMetrics(label->font()).height()));
      platform::ViewFrame::setFrame(label,
                                    {plateFrame.x, plateFrame.y + (plateFrame.height - h) / 2, plateFrame.width, h});
    }
    addKey(addTag + 1, {rowsX + 164, y, 36, 36}, delegate);
  }
}
