/*
 * Fills a table with one row per channel and three buttons in each, every column bound to a
 * different method of the host. The buttons of a row share a tag made from the channel, so the
 * column is told by the method called, not by the tag. The button pointers are kept for setButton
 * until forget drops them.
 */
#include "configure/PtzAdvancedTable.h"

#include "configure/PtzPageHost.h"
#include "configure/PtzTableParts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

#include <algorithm>

using Parts = PtzTableParts;

void PtzAdvancedTable::build(QWidget* content, int n, PtzPageHost& host) {
  if (!content) return;
  // Channels index m_setButtons and setButton answers only below kMaxChannels, so larger counts
  // are cut; a negative count builds no rows.
  n = std::clamp(n, 0, kMaxChannels);
  const ConfigTable table = Parts::build(content,
                                         {{"Configure_PTZ_Advanced_UI_Channel", 0.1},
                                          {"Configure_PTZ_Advanced_UI_Preset", 0.3},
                                          {"Configure_PTZ_Advanced_UI_Cruise", 0.3},
                                          {"Configure_PTZ_Advanced_UI_Track", 0.3}},
                                         n);
  QWidget* doc = table.document();
  if (!doc) return;
  m_scroll = doc->parentWidget();
  const double cw = platform::ViewFrame::bounds(doc).width;
  using Action = void (PtzPageHost::*)(int);
  // The order must follow the column heads above.
  const std::array<Action, kColumns> actions = {&PtzPageHost::PresetResponse, &PtzPageHost::CruiseResponse,
                                                &PtzPageHost::TrackResponse};
  for (int c = 0; c < n; ++c) {
    const double y = table.rowY(c);
    Parts::addRowNumber(doc, y, cw * 0.1, c);
    for (size_t col = 0; col < actions.size(); ++col) {
      // Centres a 90-wide button in its column: with cw 600, column 1 starts at 240 and is 180
      // wide, so x is 240 + 45 = 285.
      const double x = cw * (0.1 + 0.3 * static_cast<double>(col)) + (cw * 0.3 - 90) / 2;
      BaseNSButton* b = BaseView_UI::AddButtonToView(
          {x, y + 2, 90, Parts::kRowHeight - 4}, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_UI_Set"),
          GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr, kSetButtonBase + c, doc);
      if (!b) continue;
      b->setTextColor(Parts::buttonTextColor());
      const Action action = actions[col];
      const int tag = kSetButtonBase + c;
      // The host is captured by reference and must outlive the buttons.
      QObject::connect(b, &BaseNSButton::clicked, b, [&host, action, tag] { (host.*action)(tag); });
      m_setButtons[col][static_cast<size_t>(c)] = b;
    }
    BaseView_UI::AddSperatorLineToView({0, y - 4, cw, 1}, doc);
  }
}

// Lets go of the pointers without deleting the widgets.
void PtzAdvancedTable::forget() {
  for (auto& column : m_setButtons) column.fill(nullptr);
  m_scroll = nullptr;
}

BaseNSButton* PtzAdvancedTable::setButton(int column, int channel) const {
  if (column < 0 || column >= kColumns || channel < 0 || channel >= kMaxChannels) return nullptr;
  return m_setButtons[static_cast<size_t>(column)][static_cast<size_t>(channel)].data();
}
