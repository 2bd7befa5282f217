/*
 * Joins the reply buffers, the encoding table and the table's widgets of the master stream.
 * Replies land in m_stream, setup and update load them into m_table, and m_view draws that table
 * and reports the operator's changes through two callbacks. Saving goes the other way, from the
 * view into the table and from the table into the block.
 */
#include "configure/RecordMasterStreamView.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/RecordPageHost.h"
#include "pages/MainViewInterface.h"
#include "ui/GlobalFunctions.h"

namespace {
StreamTableView::Style masterStyle() {
  StreamTableView::Style style;
  style.keyPrefix = QStringLiteral("Configure_Record_MS_");
  style.encodeBase = 2000;
  style.chooseAllEncodeTag = 1999;
  style.chooseAllTag = 1003;
  style.chooseAllKey = QStringLiteral("Configure_Record_MS_ChooseAll");
  // The shares of the wide layout add up to 1 (0.1 + 5 x 0.18), those of the narrow one to 0.96.
  style.wide = {0.1, 0.18, 0.18, 0.18, 0.18, 0.18};
  style.narrow = {0.1, 0.26, 0.3, 0.3};
  return style;
}
}  // namespace

// m_view is given m_table, so m_table must stay declared before it in the class. The callbacks
// hold this object's address, so it must stay where it is while the view can call them.
RecordMasterStreamView::RecordMasterStreamView(RecordPageHost& host) : m_host(host), m_view(m_table, masterStyle()) {
  m_view.onAutoChange = [this] {
    m_host.ShowRecordTip(GlobalFunctions::GetLocalString("Configure_Record_Alert_AutoChange"));
  };
  m_view.onResourceChanged = [this] { showResource(); };
}

QList<int> RecordMasterStreamView::QueryItems(bool defaults) {
  if (!defaults) {
    // An ordinary query resets the flag that a later defaults query reads, so calling this is not
    // free of side effects.
    m_stream.clearNeedSpec();
    return {260, 1025, 1033};
  }
  QList<int> items{260, 1025};
  if (m_stream.m_bRecordStreamNeedSpec) items.append(1033);
  return items;
}

std::vector<std::pair<int, QWidget*>> RecordMasterStreamView::itemControls() const {
  std::vector<std::pair<int, QWidget*>> shown;
  for (QWidget* control : m_view.controls()) {
    shown.emplace_back(configure::StreamEncodeBuffers::kMasterItem, control);
    shown.emplace_back(configure::StreamEncodeBuffers::kVideoFormatItem, control);
  }
  return shown;
}

void RecordMasterStreamView::showResource() { m_host.ShowRecordResource(m_table.resourceText()); }

void RecordMasterStreamView::SetupMasterStreamUI(QWidget* content) {
  ConfigureFrameInterface* frame = m_host.RecordFrame();
  if (!frame) return;
  MainViewInterface* main = frame->m_Parent();
  configure::StreamTableSetup setup;
  setup.stream = configure::StreamTableSetup::Stream::Master;
  setup.channelCount = frame->m_lVideoChannelCount();
  setup.pal = m_stream.pal();
  setup.showEncodeAndBitrate = main && main->GetRecordHaveEncodeAndMaxbit() != 0;
  setup.showChooseAll = frame->m_bNeedShowFrameResource();
  setup.hdChip = frame->m_bHDChipDevice();
  setup.productType = frame->GetProductType();
  setup.spec = m_stream.m_iSpecREC;
  // The table is built before the view that draws it. An automatic change made while building is
  // taken and dropped, whereas UpdateMasterStreamUI tells the operator of one.
  m_table.build(setup, frame->capabilities(), m_stream.m_iEncodeInfo);
  m_view.build(content);
  (void)m_table.takeAutoChangeTip();
  showResource();
}

void RecordMasterStreamView::UpdateMasterStreamUI() {
  m_table.refill(m_stream.m_iEncodeInfo);
  m_view.refresh();
  if (m_table.takeAutoChangeTip())
    m_host.ShowRecordTip(GlobalFunctions::GetLocalString("Configure_Record_Alert_AutoChange"));
  showResource();
}

std::optional<std::vector<uint8_t>> RecordMasterStreamView::SaveMasterStream() {
  // The block is made from m_table and not from the widgets, so this has to run before saveBlock.
  m_view.takeUnreported();
  return m_table.saveBlock();
}
