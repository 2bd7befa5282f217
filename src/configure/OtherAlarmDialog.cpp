/*
 * Builds a scrolling form for one alarm type from the page's buffers and writes the controls back
 * on request. The constructor lays the button band and then the body; both buttons only call the
 * host, and this class changes the buffers in Store alone. The type is the index into the per-type
 * buffers and also chooses the rows. lineCount must agree with the rows buildBody adds, because
 * both the panel and the document take their height from it.
 */
#include "configure/OtherAlarmDialog.h"

#include <algorithm>

#include "configure/AlarmDialogHost.h"
#include "configure/AlarmTable.h"
#include "configure/ComboValue.h"
#include "configure/DialogBand.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSScrollView.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"

using configure::AlarmCounts;

namespace {

const char* const kTitleKeys[configure::AlarmPageBuffers::kOtherTypes] = {
    "Configure_Alarm_OtherA_Trigger_Disk", "Configure_Alarm_OtherA_Trigger_IP", "Configure_Alarm_OtherA_Trigger_Net",
    "Configure_Alarm_OtherA_Type_DiskWarning"};

// The e-mail line is not offered for an IP conflict or a lost network.
bool mails(int type) { return type != 1 && type != 2; }

// The last entry carries -1, which keeps "None" apart from a real size of 0 MB.
ComboItemArray diskItems() {
  ComboItemArray items;
  for (int v : {0, 128, 256, 384, 512, 1024, 2048}) {
    items.append(ComboItem::make(QString::number(v) + QStringLiteral(" MB"), v, v, v));
  }
  items.append(ComboItem::make(
      GlobalFunctions::GetLocalString("Configure_Alarm_OtherA_Trigger_DiskShortage_None") + QLatin1Char(' '), -1, -1,
      -1));
  return items;
}

}  // namespace

// Title and buzzer always count. Outputs go eight to a line, rounded up: type 0 with 10 outputs
// has 2 + 1 + 2 + 1 = 6 lines.
int OtherAlarmDialog::lineCount(int type, const AlarmCounts& counts) {
  const int outLines = counts.m > 0 ? (counts.m + 7) / 8 : 0;
  return 2 + (mails(type) ? 1 : 0) + outLines + (type == 0 ? 1 : 0);
}

// Six lines ask for 6 * 40 + 90 = 330. An area 600 high allows 520, so the panel is 330 high with
// its top 40 below the area's; an area 300 high caps it at 220 and the body scrolls.
platform::Rect OtherAlarmDialog::FrameIn(const platform::Rect& area, int type, const AlarmCounts& counts) {
  const double w = area.width - 120;
  const double h = std::min(area.height - 80, lineCount(type, counts) * kLineHeight + 90);
  return {area.x + 60, area.maxY() - 40 - h, w, h};
}

OtherAlarmDialog::OtherAlarmDialog(const platform::Rect& frame, AlarmDialogHost& host,
                                   configure::AlarmPageBuffers& buffers, int type, const AlarmCounts& counts)
    : BaseSkinBgView(frame), m_host(host), m_buffers(buffers), m_type(type), m_counts(counts) {
  buildBand();
  buildBody();
}

OtherAlarmDialog::~OtherAlarmDialog() = default;

void OtherAlarmDialog::buildBand() {
  // The band lies 10 points inside the panel's sides and top.
  DialogBand::Layout layout;
  layout.buttonTop = 10;
  layout.sideInset = 10;
  layout.topInset = 10;
  const auto buttons =
      DialogBand::Add(this, layout, "Configure_Alarm_OtherA_Trigger_OK", "Configure_Alarm_OtherA_Trigger_Cancel");
  m_okButton = AlarmTable::Styled(buttons.confirm);
  m_cancelButton = AlarmTable::Styled(buttons.cancel);
  if (m_okButton) connect(m_okButton, &BaseNSButton::clicked, this, [this] { m_host.SaveOtherAlarmTrigger(); });
  if (m_cancelButton) {
    connect(m_cancelButton, &BaseNSButton::clicked, this, [this] { m_host.CancelOtherAlarmTrigger(); });
  }
}

void OtherAlarmDialog::buildBody() {
  if (m_type < 0 || m_type >= configure::AlarmPageBuffers::kOtherTypes) return;
  const auto slot = static_cast<size_t>(m_type);
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width;
  const double visible = bounds.height - 70;
  BaseNSScrollView* scroll = AddBaseScrollViewToView({10, 10, w - 20, visible}, 0, false, this);
  if (!scroll) return;
  const double docW = w - 20 - BaseNSScrollView::scrollerWidth();
  // Of the 90 spare points in an uncapped panel 70 go to the band and margins, leaving 20, while
  // the rows need 10; the document is then just as high as the visible part.
  const double docH = std::max(visible, lineCount(m_type, m_counts) * kLineHeight + 10);
  auto* doc = new QWidget;
  platform::ViewFrame::setFrame(doc, {0, 0, docW, docH});
  scroll->setDocumentView(doc);
  // The document's top is its highest y, so this opens the form at the title.
  scroll->scrollPoint({0, docH});
  double y = docH - kLineHeight;
  AddTitleLableToView({10, y + 5, docW - 20, 30}, GlobalFunctions::GetLocalString(kTitleKeys[m_type]), 1, doc);
  AddSperatorLineToView({10, y + 1, docW - 20, 2}, doc);
  const double labelW = docW * 0.3;
  auto line = [&](const char* key) {
    y -= kLineHeight;
    AddLableToView({30, y + 5, labelW, 30}, GlobalFunctions::GetLocalString(key), 1, doc);
  };
  line("Configure_Alarm_OtherA_Trigger_Buzzer");
  m_buzz = AddBaseUISwitchToView({30 + labelW, y + 5, 100, 30}, m_buffers.m_lAlarmToBuzz[slot] != 0, 1, doc);
  if (mails(m_type)) {
    line("Configure_Alarm_OtherA_Trigger_Email");
    m_email = AddBaseUISwitchToView({30 + labelW, y + 5, 100, 30}, m_buffers.m_lAlarmToEmail[slot] != 0, 1, doc);
  } else {
    // Hidden: it keeps the value it was given.
    m_email = AddBaseUISwitchToView({0, 0, 100, 30}, m_buffers.m_lAlarmToEmail[slot] != 0, 1, doc);
    if (m_email) m_email->hide();
  }
  if (m_counts.m > 0) {
    line("Configure_Alarm_OtherA_Trigger_ToOut");
    // line() has already moved down, and the loop moves down again at output 0. Stepping back up
    // puts outputs 1 to 8 beside the label and 9 onwards on the next line.
    y += kLineHeight;
    const double boxW = (docW - 40 - labelW) / 8;
    for (int o = 0; o < m_counts.m && o < kMax; ++o) {
      if (o % 8 == 0) y -= kLineHeight;
      const bool on = (m_buffers.m_lAlarmToOutput[slot] >> o) & 1;
      m_outputs[static_cast<size_t>(o)] = AddCheckBoxToView({30 + labelW + (o % 8) * boxW, y + 5, boxW, 30},
                                                            QString::asprintf("%d", o + 1), on, 1, doc);
    }
  }
  if (m_type == 0) {
    line("Configure_Alarm_OtherA_Trigger_DiskShortage");
    m_disk = AddComboToView({30 + labelW, y + 5, 160, 30}, diskItems(), 0, 1, doc);
    if (m_disk) m_disk->SetIntVale(m_buffers.m_lTriggerDiskSize);
  }
}

void OtherAlarmDialog::Store() {
  if (m_type < 0 || m_type >= configure::AlarmPageBuffers::kOtherTypes) return;
  const auto slot = static_cast<size_t>(m_type);
  m_buffers.m_lAlarmToBuzz[slot] = m_buzz && m_buzz->isOn() ? 1 : 0;
  m_buffers.m_lAlarmToEmail[slot] = m_email && m_email->isOn() ? 1 : 0;
  // Edited in place bit by bit, so the bits of outputs that have no check box keep their value.
  uint64_t& mask = m_buffers.m_lAlarmToOutput[slot];
  for (int o = 0; o < m_counts.m && o < kMax; ++o) {
    const BaseNSCheckBox* box = m_outputs[static_cast<size_t>(o)];
    if (!box) continue;
    // The one is 64 bits wide to match the mask; a plain int could not be shifted into its upper
    // half.
    const uint64_t bit = uint64_t{1} << o;
    mask = box->GetCheckState() ? (mask | bit) : (mask & ~bit);
  }
  if (m_type == 0 && m_disk) m_buffers.m_lTriggerDiskSize = configure::comboIntValue(m_disk);
}
