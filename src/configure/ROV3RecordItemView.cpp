/*
 * Routes one page among three record entries by the tag in m_iSelectSubItem: query, build, refresh
 * and save all switch on it and go to the matching sub-page. ShowSubItem stores the tag and asks
 * for the entry's items; replies come back through OnConfigureCommand, which offers them to the
 * sub-pages by item, not by tag. SetupUI replaces the content widget and lets the selected
 * sub-page fill it. A tag outside the three queries nothing, leaves the content empty and saves as
 * unwritable.
 */
#include "configure/ROV3RecordItemView.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigureLog.h"
#include "pages/ReplyBytes.h"
#include "platform/ViewFrame.h"
#include "ui/GlobalFunctions.h"

#include <algorithm>

using configure::ConfigPageTag;

ROV3RecordItemView::ROV3RecordItemView(const platform::Rect& frame) : ConfigureItemBaseView(frame) {
  m_iSelectSubItem = ConfigPageTag::RecordMasterStream;
}

ROV3RecordItemView::~ROV3RecordItemView() {
  // The content widgets are children of the page, and QWidget deletes children in its own
  // destructor, after the members are gone. Detaching here happens while both sides still exist.
  m_master.detach();
  qCInfo(lcConfigure) << "record delloc";
}

// Clamped as long before the cast, so a huge count cannot wrap to a negative int. No frame or a
// count of -1 gives 0; a count above kMax gives kMax.
int ROV3RecordItemView::RecordChannels() const {
  return static_cast<int>(std::clamp<long>(m_Parent() ? m_Parent()->m_lVideoChannelCount() : 0, 0, kMax));
}

int ROV3RecordItemView::RecordAudioChannels() const {
  return static_cast<int>(std::clamp<long>(m_Parent() ? m_Parent()->m_lAudioChannelCount() : 0, 0, kMax));
}

void ROV3RecordItemView::InitUI() {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width;
  // Heights are measured from the bottom edge, and m_fTopPosition is the strip already used at the
  // top. The 30-high title row therefore ends 10 below that strip.
  const double y = bounds.height - m_fTopPosition - 40;
  const bool nvr = m_Parent() && m_Parent()->m_bNVRDevice();
  m_title = AddTitleLableToView(
      {30, y, w / 3, 30},
      GlobalFunctions::GetLocalString(nvr ? "Configure_Record_UI_RecordBasic" : "Configure_Record_UI_MasterSteam"), 1,
      this);
  AddSperatorLineToView({30, y - 4, w - 60, 2}, this);
  // Ends flush with the separator: for w = 900 it starts at 330 and is 540 wide, so it stops at
  // 870, as does the line from 30 with width 840.
  m_resource = AddLableToView({30 + w / 3, y, w - 60 - w / 3, 30}, QString(), 1, this);
  if (m_resource) {
    m_resource->setAlignment(2);
    m_resource->setVisible(m_Parent() && m_Parent()->m_bNeedShowFrameResource());
  }
  // SetupUI sizes the content from this value. Adding 42 puts the content's top edge 8 below the
  // separator; without it the content would cover the title row.
  m_fTopPosition += 42;
}

// The tag has to be stored before the query at the end, because QueryConfigureItem picks its items
// by it. The resource text is emptied since it spoke for the entry being left.
void ROV3RecordItemView::ShowSubItem(int tag) {
  m_iSelectSubItem = tag;
  if (m_title) {
    if (tag == ConfigPageTag::RecordMasterStream)
      m_title->setStringValue(GlobalFunctions::GetLocalString("Configure_Record_UI_MasterSteam"));
    if (tag == ConfigPageTag::RecordBasic)
      m_title->setStringValue(GlobalFunctions::GetLocalString("Configure_Record_UI_RecordBasic"));
    if (tag == ConfigPageTag::RecordOSD)
      m_title->setStringValue(GlobalFunctions::GetLocalString("Configure_Record_UI_OSD"));
  }
  if (m_resource) m_resource->setStringValue(QString());
  QueryConfigureItem(false);
}

void ROV3RecordItemView::QueryConfigureItem(bool defaults) {
  if (!m_Parent()) return;
  switch (m_iSelectSubItem) {
    case ConfigPageTag::RecordMasterStream: m_Parent()->QuertyConfigureItem(m_master.QueryItems(defaults), defaults); break;
    case ConfigPageTag::RecordBasic: m_Parent()->QuertyConfigureItem(RecordBasicView::QueryItems(), defaults); break;
    case ConfigPageTag::RecordOSD: m_Parent()->QuertyConfigureItem(RecordOsdView::QueryItems(), defaults); break;
    default: break;
  }
}

void ROV3RecordItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  const std::span<const uint8_t> payload = replyBytes(data, length);
  // The first sub-page to accept the item ends the search, so a reply that arrives after the
  // operator has moved on still reaches its owner. An item that none accepts is dropped.
  if (m_master.take(item, payload)) return;
  if (m_basicView.take(item, payload)) return;
  m_osdView.take(item, payload);
}

void ROV3RecordItemView::SetupUI() {
  // Cancelled first, while the widgets of the old content still exist.
  if (m_osdView.positionDialog().isOpen()) CancelSavePositon();
  m_master.detach();
  // Takes the old sub-page's widgets with it, which is why m_master lets go of them one line
  // earlier. On the first call the pointer is null and the delete does nothing.
  delete m_content.data();
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  m_content = new QWidget(this);
  platform::ViewFrame::setFrame(m_content, {30, 10, bounds.width - 60, bounds.height - m_fTopPosition - 20});
  // Qt leaves a child hidden when it is added to a parent that is already visible, so it has to be
  // shown explicitly.
  m_content->show();
  m_fBasicViewInitHeight = platform::ViewFrame::bounds(m_content).height;
  switch (m_iSelectSubItem) {
    case ConfigPageTag::RecordMasterStream:
      SetViewToCornerView(m_content);
      m_master.SetupMasterStreamUI(m_content);
      showsItems(m_master.itemControls());
      break;
    case ConfigPageTag::RecordBasic:
      m_basicView.SetupRecordBasicUI(m_content);
      showsItems(m_basicView.itemControls());
      break;
    case ConfigPageTag::RecordOSD:
      SetViewToCornerView(m_content);
      m_osdView.SetupOSDUI(m_content);
      showsItems(m_osdView.itemControls());
      break;
    default: break;
  }
}

void ROV3RecordItemView::UpdateUI() {
  switch (m_iSelectSubItem) {
    case ConfigPageTag::RecordMasterStream: m_master.UpdateMasterStreamUI(); break;
    case ConfigPageTag::RecordBasic: m_basicView.UpdateRecordBasicUI(); break;
    case ConfigPageTag::RecordOSD: m_osdView.UpdateOSDUI(); break;
    default: break;
  }
}

// Covers the selected entry alone; edits held by the other two sub-pages are not part of the
// block.
PageSaveBlock ROV3RecordItemView::SaveBlock() {
  switch (m_iSelectSubItem) {
    case ConfigPageTag::RecordMasterStream: return PageSaveBlock::of(m_master.SaveMasterStream());
    case ConfigPageTag::RecordBasic: return PageSaveBlock::of(m_basicView.SaveRecordBasic());
    case ConfigPageTag::RecordOSD: return PageSaveBlock::of(m_osdView.SaveOSD());
    default: return PageSaveBlock::unwritable();
  }
}

std::vector<int> ROV3RecordItemView::neededCapabilities() const {
  switch (m_iSelectSubItem) {
    // The resolutions and frame budget, quality levels, encode modes and bit rates.
    case ConfigPageTag::RecordMasterStream: return {0xFC1B, 0xFC1C, 0xFC1D, 0xFC1E};
    // The longest pre-record time.
    case ConfigPageTag::RecordBasic: return {0xFC1A};
    default: return {};
  }
}

void ROV3RecordItemView::DefaultResponse() { QueryConfigureItem(true); }

void ROV3RecordItemView::DoCloseWork() { CloseDelegate(m_iSelectSubItem); }

// Detaches the sub-page of the given tag, but the position dialog whatever the tag is.
void ROV3RecordItemView::CloseDelegate(int tag) {
  if (tag == ConfigPageTag::RecordMasterStream) m_master.detach();
  if (tag == ConfigPageTag::RecordBasic) m_basicView.detach();
  if (tag == ConfigPageTag::RecordOSD) m_osdView.detach();
  m_osdView.positionDialog().detach();
}

void ROV3RecordItemView::ShowRecordResource(const QString& text) {
  if (m_resource) m_resource->setStringValue(text);
}
