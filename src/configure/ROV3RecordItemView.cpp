#include "configure/ROV3RecordItemView.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/TouchPad.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigureLog.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/TouchPadGeometry.h"
#include "pages/MainViewInterface.h"
#include "platform/Fonts.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseNSSwitch.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"

using configure::ConfigPageTag;
using configure::ConfigSelector;
using configure::RecordBasicRecords;
using configure::StreamEncodeTable;

namespace {

constexpr double kRow = 36;
constexpr double kHeader = 40;

StreamTableView::Style masterStyle() {
  StreamTableView::Style style;
  style.keyPrefix = QStringLiteral("Configure_Record_MS_");
  style.encodeBase = 2000;
  style.chooseAllEncodeTag = 1999;
  style.chooseAllTag = 1003;
  style.chooseAllKey = QStringLiteral("Configure_Record_MS_ChooseAll");
  style.wide = {0.1, 0.18, 0.18, 0.18, 0.18, 0.18};
  style.narrow = {0.1, 0.26, 0.3, 0.3};
  return style;
}

ComboItemArray comboItems(const ConfigSelector::Choices& choices) {
  ComboItemArray items;
  for (const auto& c : choices) {
    items.append(ComboItem::make(c.title, static_cast<int32_t>(c.value), static_cast<int32_t>(c.value), c.value));
  }
  return items;
}

// A header and a scrolled document of rows under it, filling area of the
// parent; returns the document and its height.
QWidget* tableIn(QWidget* parent, const platform::Rect& area, const QList<TableHeaderItem>& header, int rows,
                 double* docHeight) {
  BaseView_UI::AddTableHeaderToView({area.x, area.maxY() - kHeader, area.width, kHeader}, header, parent);
  BaseNSScrollView* scroll =
      BaseView_UI::AddBaseScrollViewToView({area.x, area.y, area.width, area.height - kHeader}, 0, true, parent);
  if (!scroll) return nullptr;
  scroll->setBackgroundColor(QColor(0x3c, 0x3c, 0x3c));
  *docHeight = std::max(area.height - kHeader, rows * kRow);
  auto* document = new QWidget;
  platform::ViewFrame::setFrame(document, {0, 0, area.width, *docHeight});
  scroll->setDocumentView(document);
  scroll->scrollPoint({0, *docHeight});
  return document;
}

void setSelectorValue(BaseNSComboBox* box, int64_t value) {
  if (box) box->SetLongLongValue(value);
}
}  // namespace

ROV3RecordItemView::ROV3RecordItemView(const platform::Rect& frame)
    : ConfigureItemBaseView(frame), m_view(m_table, masterStyle()) {
  m_iSelectSubItem = ConfigPageTag::RecordMasterStream;
  m_view.onAutoChange = [this] {
    UpdateInformation(GlobalFunctions::GetLocalString("Configure_Record_Alert_AutoChange"));
  };
  m_view.onResourceChanged = [this] { showResource(); };
}

ROV3RecordItemView::~ROV3RecordItemView() {
  m_view.detach();
  qCInfo(lcConfigure) << "record delloc";
}

MainViewInterface* ROV3RecordItemView::mainView() const { return m_Parent() ? m_Parent()->m_Parent() : nullptr; }

int ROV3RecordItemView::channels() const {
  return static_cast<int>(std::clamp<long>(m_Parent() ? m_Parent()->m_lVideoChannelCount() : 0, 0, kMax));
}

int ROV3RecordItemView::audioChannels() const {
  return static_cast<int>(std::clamp<long>(m_Parent() ? m_Parent()->m_lAudioChannelCount() : 0, 0, kMax));
}

BaseNSButton* ROV3RecordItemView::cameraButton(int c) const {
  return c >= 0 && c <= kMax ? m_cameraButtons[static_cast<size_t>(c)].data() : nullptr;
}

BaseNSButton* ROV3RecordItemView::timestampButton(int c) const {
  return c >= 0 && c <= kMax ? m_stampButtons[static_cast<size_t>(c)].data() : nullptr;
}

void ROV3RecordItemView::InitUI() {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width;
  const double y = bounds.height - m_fTopPosition - 40;
  const bool nvr = m_Parent() && m_Parent()->m_bNVRDevice();
  m_title = AddTitleLableToView(
      {30, y, w / 3, 30},
      GlobalFunctions::GetLocalString(nvr ? "Configure_Record_UI_RecordBasic" : "Configure_Record_UI_MasterSteam"), 1,
      this);
  AddSperatorLineToView({30, y - 4, w - 60, 2}, this);
  m_resource = AddLableToView({30 + w / 3, y, w - 60 - w / 3, 30}, QString(), 1, this);
  if (m_resource) {
    m_resource->setAlignment(2);
    m_resource->setVisible(m_Parent() && m_Parent()->m_bNeedShowFrameResource());
  }
  m_fTopPosition += 42;
}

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
    case ConfigPageTag::RecordMasterStream:
      if (!defaults) {
        m_stream.clearNeedSpec();
        m_Parent()->QuertyConfigureItem({260, 1025, 1033}, false);
      } else {
        QList<int> items{260, 1025};
        if (m_stream.m_bRecordStreamNeedSpec) items.append(1033);
        m_Parent()->QuertyConfigureItem(items, true);
      }
      break;
    case ConfigPageTag::RecordBasic: m_Parent()->QuertyConfigureItem({275, 769, 770, 771, 772, 773}, defaults); break;
    case ConfigPageTag::RecordOSD: m_Parent()->QuertyConfigureItem({529, 530}, defaults); break;
    default: break;
  }
}

void ROV3RecordItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  const std::span<const uint8_t> payload(data, data && length > 0 ? static_cast<size_t>(length) : 0);
  if (m_stream.take(item, payload)) return;
  if (m_basics.take(item, payload)) return;
  m_osd.take(item, payload);
}

void ROV3RecordItemView::SetupUI() {
  if (m_padBase) CancelSavePositon();
  m_view.detach();
  delete m_content.data();
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  m_content = new QWidget(this);
  platform::ViewFrame::setFrame(m_content, {30, 10, bounds.width - 60, bounds.height - m_fTopPosition - 20});
  m_content->show();
  m_fBasicViewInitHeight = platform::ViewFrame::bounds(m_content).height;
  switch (m_iSelectSubItem) {
    case ConfigPageTag::RecordMasterStream:
      SetViewToCornerView(m_content);
      SetupMasterStreamUI();
      break;
    case ConfigPageTag::RecordBasic: SetupRecordBasicUI(); break;
    case ConfigPageTag::RecordOSD:
      SetViewToCornerView(m_content);
      SetupOSDUI();
      break;
    default: break;
  }
}

void ROV3RecordItemView::UpdateUI() {
  switch (m_iSelectSubItem) {
    case ConfigPageTag::RecordMasterStream: UpdateMasterStreamUI(); break;
    case ConfigPageTag::RecordBasic: UpdateRecordBasicUI(); break;
    case ConfigPageTag::RecordOSD: UpdateOSDUI(); break;
    default: break;
  }
}

void ROV3RecordItemView::SaveResponse() {
  switch (m_iSelectSubItem) {
    case ConfigPageTag::RecordMasterStream: SaveMasterStream(); break;
    case ConfigPageTag::RecordBasic: SaveRecordBasic(); break;
    case ConfigPageTag::RecordOSD: SaveOSD(); break;
    default: break;
  }
}

void ROV3RecordItemView::DefaultResponse() { QueryConfigureItem(true); }

void ROV3RecordItemView::DoCloseWork() { CloseDelegate(m_iSelectSubItem); }

void ROV3RecordItemView::CloseDelegate(int tag) {
  if (tag == ConfigPageTag::RecordMasterStream) m_view.detach();
  if (tag == ConfigPageTag::RecordBasic && m_recordChooseAll) m_recordChooseAll->setDelegate(nullptr);
  if (tag == ConfigPageTag::RecordOSD && m_osdChooseAll) m_osdChooseAll->setDelegate(nullptr);
  if (m_pad) m_pad->setDelegate(nullptr);
}

void ROV3RecordItemView::send(const std::optional<std::vector<uint8_t>>& block) {
  if (!m_Parent()) return;
  if (!block) {
    m_Parent()->SaveConfigureFailed();
    return;
  }
  m_Parent()->SaveConfigureItem(block->data(), static_cast<int>(block->size()));
}

// Master stream.

void ROV3RecordItemView::showResource() {
  if (m_resource) m_resource->setStringValue(m_table.resourceText());
}

void ROV3RecordItemView::SetupMasterStreamUI() {
  if (!m_Parent()) return;
  configure::StreamTableSetup setup;
  setup.stream = configure::StreamTableSetup::Stream::Master;
  setup.channelCount = m_Parent()->m_lVideoChannelCount();
  setup.pal = m_stream.pal();
  setup.showEncodeAndBitrate = mainView() && mainView()->GetRecordHaveEncodeAndMaxbit() != 0;
  setup.showChooseAll = m_Parent()->m_bNeedShowFrameResource();
  setup.hdChip = m_Parent()->m_bHDChipDevice();
  setup.productType = m_Parent()->GetProductType();
  setup.spec = m_stream.m_iSpecREC;
  m_table.build(setup, m_Parent()->capabilities(), m_stream.m_iEncodeInfo);
  m_view.build(m_content);
  (void)m_table.takeAutoChangeTip();
  showResource();
}

void ROV3RecordItemView::UpdateMasterStreamUI() {
  m_table.refill(m_stream.m_iEncodeInfo);
  m_view.refresh();
  if (m_table.takeAutoChangeTip())
    UpdateInformation(GlobalFunctions::GetLocalString("Configure_Record_Alert_AutoChange"));
  showResource();
}

void ROV3RecordItemView::SaveMasterStream() {
  m_view.takeUnreported();
  send(m_table.saveBlock());
}

// Record basics.

void ROV3RecordItemView::SetupRecordBasicUI() {
  m_recordChecks = {};
  m_audioChecks = {};
  m_preCombos = m_postCombos = m_expiryCombos = {};
  if (!m_content || !m_Parent()) return;
  const platform::Rect bounds = platform::ViewFrame::bounds(m_content);
  const double w = bounds.width;
  const int n = channels();
  const int a = audioChannels();
  constexpr double kRecycleHeight = 100;
  auto* frame = new QWidget(m_content);
  platform::ViewFrame::setFrame(frame, {0, kRecycleHeight, w, bounds.height - kRecycleHeight});
  frame->show();
  SetViewToCornerView(frame);
  const double widths[6] = {0.1 * w, 0.1 * w, 0.1 * w, 0.2 * w, 0.24 * w, 0.26 * w};
  static const char* const kHeader[6] = {"Configure_Record_RB_Channel",     "Configure_Record_RB_Record",
                                         "Configure_Record_RB_Audio",       "Configure_Record_RB_PreRECTime",
                                         "Configure_Record_RB_PostRECTime", "Configure_Record_RB_ExpireTime"};
  QList<TableHeaderItem> header;
  for (int i = 0; i < 6; ++i)
    header.append(TableHeaderItem(GlobalFunctions::GetLocalString(kHeader[i]), static_cast<float>(widths[i])));
  double docHeight = 0;
  QWidget* doc = tableIn(frame, platform::ViewFrame::bounds(frame), header, n + 1, &docHeight);
  if (!doc) return;
  const auto pre = comboItems(RecordBasicRecords::preRecordItems(m_Parent()->capabilities().m_lPreRecordMaxTime()));
  const auto post = comboItems(RecordBasicRecords::postRecordItems());
  const auto expiry = comboItems(RecordBasicRecords::expiryItems());
  auto columnX = [&widths](int column) {
    double x = 0;
    for (int i = 0; i < column; ++i) x += widths[i];
    return x;
  };
  auto checkAt = [&](int column, double y, bool state) {
    return AddCheckBoxToView({columnX(column) + widths[column] / 2 - 12, y + 3, 30, 30}, QString(), state, 1, doc);
  };
  auto comboAt = [&](int column, double y, const ComboItemArray& items) {
    BaseNSComboBox* box = AddComboToView({columnX(column) + 10, y + 3, widths[column] - 20, 30}, items, 0, 1, doc);
    if (box) box->setTag(1);
    return box;
  };
  for (int c = 0; c < n; ++c) {
    const double y = docHeight - (c + 1) * kRow;
    const auto row = m_basics.row(c);
    BaseNSLable* label = AddLableToView({0, y + 3, widths[0], 30}, QString::number(c + 1), 1, doc);
    if (label) {
      label->setAlignment(2);
      label->setTextColor(paleColor());
    }
    const auto i = static_cast<size_t>(c);
    m_recordChecks[i] = checkAt(1, y, row.record);
    if (c < a) m_audioChecks[i] = checkAt(2, y, row.audio);
    m_preCombos[i] = comboAt(3, y, pre);
    setSelectorValue(m_preCombos[i], row.pre);
    m_postCombos[i] = comboAt(4, y, post);
    setSelectorValue(m_postCombos[i], row.post);
    m_expiryCombos[i] = comboAt(5, y, expiry);
    setSelectorValue(m_expiryCombos[i], row.expiry);
    AddSperatorLineToView({0, y, w, 1}, doc);
  }
  const double y = docHeight - (n + 1) * kRow;
  m_recordChooseAll =
      AddCheckBoxToView({4, y + 3, widths[0] - 4, 30}, GlobalFunctions::GetLocalString("Configure_Record_RB_ChooseAll"),
                        false, kRecordChooseAllTag, doc);
  if (m_recordChooseAll) {
    m_recordChooseAll->setDelegate(this);
    m_recordChooseAll->SetTextColor(paleColor());
  }
  m_recordAll = checkAt(1, y, true);
  m_audioAll = checkAt(2, y, true);
  m_preAll = comboAt(3, y, pre);
  setSelectorValue(m_preAll, 10);
  m_postAll = comboAt(4, y, post);
  setSelectorValue(m_postAll, 30);
  m_expiryAll = comboAt(5, y, expiry);
  setRecordRowsEnabled(true);

  AddTitleLableToView({10, kRecycleHeight - 40, w / 2, 30},
                      GlobalFunctions::GetLocalString("Configure_Record_RB_RecycleRecord"), 1, m_content);
  AddSperatorLineToView({10, kRecycleHeight - 44, w - 20, 2}, m_content);
  AddLableToView({30, 10, w / 3, 30}, GlobalFunctions::GetLocalString("Configure_Record_RB_RecycleRecord"), 1,
                 m_content);
  m_recycle = AddBaseUISwitchToView({w / 3 + 40, 10, 200, 30}, (m_basics.m_lRecyleRecord & 0xFF) != 0, 1, m_content);
}

void ROV3RecordItemView::setRecordRowsEnabled(bool rows) {
  for (int c = 0; c < kMax; ++c) {
    const auto i = static_cast<size_t>(c);
    if (m_recordChecks[i]) m_recordChecks[i]->SetCheckEnable(rows);
    if (m_audioChecks[i]) m_audioChecks[i]->SetCheckEnable(rows);
    for (BaseNSComboBox* box : {m_preCombos[i].data(), m_postCombos[i].data(), m_expiryCombos[i].data()}) {
      if (box) box->SetEnable(rows);
    }
  }
  if (m_recordAll) m_recordAll->SetCheckEnable(!rows);
  if (m_audioAll) m_audioAll->SetCheckEnable(!rows);
  for (BaseNSComboBox* box : {m_preAll.data(), m_postAll.data(), m_expiryAll.data()}) {
    if (box) box->SetEnable(!rows);
  }
}

void ROV3RecordItemView::UpdateRecordBasicUI() {
  for (int c = 0; c < channels(); ++c) {
    const auto row = m_basics.row(c);
    const auto i = static_cast<size_t>(c);
    if (m_recordChecks[i]) m_recordChecks[i]->SetCheckState(row.record);
    if (m_audioChecks[i]) m_audioChecks[i]->SetCheckState(row.audio);
    setSelectorValue(m_preCombos[i], row.pre);
    setSelectorValue(m_postCombos[i], row.post);
    setSelectorValue(m_expiryCombos[i], row.expiry);
  }
  if (m_recycle) m_recycle->setOn((m_basics.m_lRecyleRecord & 0xFF) != 0);
}

void ROV3RecordItemView::SaveRecordBasic() {
  if (!m_Parent()) return;
  auto value = [](BaseNSComboBox* box) -> int64_t { return box && !box->items().isEmpty() ? box->GetLongLongValue() : 0; };
  auto checked = [](BaseNSCheckBox* box) { return box && box->GetCheckState(); };
  std::vector<RecordBasicRecords::Row> rows;
  for (int c = 0; c < channels(); ++c) {
    const auto i = static_cast<size_t>(c);
    rows.push_back({checked(m_recordChecks[i]), checked(m_audioChecks[i]), value(m_preCombos[i]),
                    value(m_postCombos[i]), value(m_expiryCombos[i])});
  }
  const RecordBasicRecords::Row all{checked(m_recordAll), checked(m_audioAll), value(m_preAll), value(m_postAll),
                                    value(m_expiryAll)};
  send(m_basics.saveBlock(channels(), audioChannels(), rows, all, checked(m_recordChooseAll),
                          m_recycle && m_recycle->isOn()));
}

// Overlays.

BaseNSButton* ROV3RecordItemView::osdButton(BaseNSButton* button, int tag) {
  if (!button) return nullptr;
  button->setTag(tag);
  button->setTextColor(paleColor());
  connect(button, &BaseNSButton::clicked, this, [this, button] { PositonSetResponse(button); });
  return button;
}

void ROV3RecordItemView::SetupOSDUI() {
  m_cameraChecks = m_stampChecks = {};
  m_cameraButtons = m_stampButtons = {};
  if (!m_content) return;
  const platform::Rect bounds = platform::ViewFrame::bounds(m_content);
  const double w = bounds.width;
  const int n = channels();
  const double widths[5] = {0.1 * w, 0.2 * w, 0.25 * w, 0.2 * w, 0.25 * w};
  static const char* const kHeader[5] = {"Configure_Record_OSD_Channel", "Configure_Record_OSD_CameraName",
                                         "Configure_Record_OSD_CameraName_Pos", "Configure_Record_OSD_TimeStamp",
                                         "Configure_Record_OSD_TimeStamp_Pos"};
  QList<TableHeaderItem> header;
  for (int i = 0; i < 5; ++i)
    header.append(TableHeaderItem(GlobalFunctions::GetLocalString(kHeader[i]), static_cast<float>(widths[i])));
  double docHeight = 0;
  QWidget* doc = tableIn(m_content, bounds, header, n + 1, &docHeight);
  if (!doc) return;
  auto columnX = [&widths](int column) {
    double x = 0;
    for (int i = 0; i < column; ++i) x += widths[i];
    return x;
  };
  auto checkAt = [&](int column, double y, bool state) {
    return AddCheckBoxToView({columnX(column) + widths[column] / 2 - 12, y + 3, 30, 30}, QString(), state, 1, doc);
  };
  const auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back"));
  auto buttonAt = [&](int column, double y, int tag) {
    return osdButton(
        AddButtonToView({columnX(column) + widths[column] / 2 - 45, y + 3, 90, 30},
                        GlobalFunctions::GetLocalString("Configure_Record_OSD_Setting"), image, image, tag, doc),
        tag);
  };
  for (int c = 0; c < n; ++c) {
    const double y = docHeight - (c + 1) * kRow;
    const auto i = static_cast<size_t>(c);
    BaseNSLable* label = AddLableToView({0, y + 3, widths[0], 30}, QString::number(c + 1), 1, doc);
    if (label) {
      label->setAlignment(2);
      label->setTextColor(paleColor());
    }
    m_cameraChecks[i] = checkAt(1, y, (m_osd.m_CameraOSD[i].bEnable & 0xFF) != 0);
    m_cameraButtons[i] = buttonAt(2, y, kCameraButtonBase + c);
    m_stampChecks[i] = checkAt(3, y, (m_osd.m_TimestampOSD[i].bEnable & 0xFF) != 0);
    m_stampButtons[i] = buttonAt(4, y, kTimestampButtonBase + c);
    AddSperatorLineToView({0, y, w, 1}, doc);
  }
  const double y = docHeight - (n + 1) * kRow;
  m_osdChooseAll = AddCheckBoxToView({4, y + 3, widths[0] - 4, 30},
                                     GlobalFunctions::GetLocalString("Configure_Record_OSD_ChooseAll"), false,
                                     kOsdChooseAllTag, doc);
  if (m_osdChooseAll) {
    m_osdChooseAll->setDelegate(this);
    m_osdChooseAll->SetTextColor(paleColor());
  }
  m_cameraAll = checkAt(1, y, false);
  m_cameraButtons[static_cast<size_t>(n)] = buttonAt(2, y, kCameraButtonBase + n);
  if (m_cameraButtons[static_cast<size_t>(n)]) {
    QFont font = m_cameraButtons[static_cast<size_t>(n)]->font();
    font.setPointSizeF(platform::Fonts::systemFont().pointSizeF() * 1.2);
    m_cameraButtons[static_cast<size_t>(n)]->setFont(font);
  }
  m_stampAll = checkAt(3, y, false);
  m_stampButtons[static_cast<size_t>(n)] = buttonAt(4, y, kTimestampButtonBase + n);
  if (m_cameraAll) m_cameraAll->SetCheckEnable(false);
  if (m_stampAll) m_stampAll->SetCheckEnable(false);
  if (m_cameraButtons[static_cast<size_t>(n)]) m_cameraButtons[static_cast<size_t>(n)]->setEnabled(false);
  if (m_stampButtons[static_cast<size_t>(n)]) m_stampButtons[static_cast<size_t>(n)]->setEnabled(false);
}

void ROV3RecordItemView::UpdateOSDUI() {
  CancelSavePositon();
  for (int c = 0; c < channels(); ++c) {
    const auto i = static_cast<size_t>(c);
    if (m_cameraChecks[i]) m_cameraChecks[i]->SetCheckState((m_osd.m_CameraOSD[i].bEnable & 0xFF) != 0);
    if (m_stampChecks[i]) m_stampChecks[i]->SetCheckState((m_osd.m_TimestampOSD[i].bEnable & 0xFF) != 0);
  }
}

void ROV3RecordItemView::SaveOSD() {
  SavePosition();
  const int n = channels();
  const bool all = m_osdChooseAll && m_osdChooseAll->GetCheckState();
  std::vector<bool> stamps, cameras;
  for (int c = 0; c < n; ++c) {
    const auto i = static_cast<size_t>(c);
    BaseNSCheckBox* stamp = all ? m_stampAll.data() : m_stampChecks[i].data();
    BaseNSCheckBox* camera = all ? m_cameraAll.data() : m_cameraChecks[i].data();
    stamps.push_back(stamp && stamp->GetCheckState());
    cameras.push_back(camera && camera->GetCheckState());
  }
  send(m_osd.saveBlock(n, stamps, cameras));
}

void ROV3RecordItemView::PositonSetResponse(BaseNSButton* button) {
  if (!button || !m_content || m_padBase) return;
  const int tag = button->tag();
  const bool camera = tag >= kCameraButtonBase && tag < kTimestampButtonBase;
  const int c = camera ? tag - kCameraButtonBase : tag - kTimestampButtonBase;
  const int n = channels();
  if (c < 0 || c > n) return;
  m_content->hide();
  InitPositionTouchPadUI(platform::ViewFrame::bounds(m_content).height);
  if (!m_pad) return;
  if (m_padTitle) {
    m_padTitle->setStringValue(
        c == n
            ? GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_Channel_All")
            : platform::TextFormat::fill(GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_Channel"), {c + 1}));
  }
  m_pad->SetCameraNameOrTimestamp(camera);
  m_pad->SetTouchPadChannel(c);
  int x = 0, y = 0;
  if (c < n) {
    const auto& info = camera ? m_osd.m_CameraOSD[static_cast<size_t>(c)] : m_osd.m_TimestampOSD[static_cast<size_t>(c)];
    x = info.x;
    y = info.y;
  }
  m_pad->SetPosition(static_cast<float>(x), static_cast<float>(y));
  if (m_hLabel) m_hLabel->setStringValue(QString::number(x));
  if (m_vLabel) m_vLabel->setStringValue(QString::number(y));
}

void ROV3RecordItemView::InitPositionTouchPadUI(double height) {
  if (!m_content) return;
  const platform::Rect frame = platform::ViewFrame::frame(m_content);
  m_padBase = new QWidget(this);
  platform::ViewFrame::setFrame(m_padBase, {frame.x, frame.y, frame.width, height - 10});
  m_padBase->show();
  SetViewToCornerView(m_padBase);
  const double w = frame.width;
  const double h = height - 10;
  // The right column holds the OK and Cancel keys side by side; the pad gives
  // up what they lack of the last 0.3 of the width.
  constexpr double kKeysWidth = 190;
  const double left = std::min(0.7 * w, w - 30 - kKeysWidth);
  const double width = w - 30 - left;
  m_pad = new TouchPad({30, 10, left - 60, h - 20});
  platform::ViewFrame::addSubview(m_padBase, m_pad);
  m_pad->show();
  m_pad->setDelegate(this);
  double y = h - 50;
  m_padTitle = AddTitleLableToView({left, y, width, 30}, QString(), 1, m_padBase);
  y -= 40;
  AddLableToView({left, y, width, 30}, GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_H_Pos"), 1, m_padBase);
  y -= 40;
  m_hLabel = AddLableToView({left, y, width, 30}, QStringLiteral("0"), 1, m_padBase);
  y -= 40;
  AddLableToView({left, y, width, 30}, GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_V_Pos"), 1, m_padBase);
  y -= 40;
  m_vLabel = AddLableToView({left, y, width, 30}, QStringLiteral("0"), 1, m_padBase);
  y -= 40;
  const auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back"));
  BaseNSButton* ok = AddButtonToView({left, y, 90, 31}, GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_OK"),
                                     image, image, 0, m_padBase);
  if (ok) {
    ok->setTextColor(paleColor());
    connect(ok, &BaseNSButton::clicked, this, [this] { SavePosition(); });
  }
  BaseNSButton* cancel =
      AddButtonToView({left + 100, y, 90, 31}, GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_Cancel"),
                      image, image, 0, m_padBase);
  if (cancel) {
    cancel->setTextColor(paleColor());
    connect(cancel, &BaseNSButton::clicked, this, [this] { CancelSavePositon(); });
  }
}

void ROV3RecordItemView::OnTouchMessage(QPointF point) {
  if (!m_pad) return;
  const platform::Rect bounds = platform::ViewFrame::bounds(m_pad);
  const auto percent = configure::TouchPadGeometry::read(point, bounds.width, bounds.height);
  if (m_hLabel) m_hLabel->setStringValue(QString::number(percent.x));
  if (m_vLabel) m_vLabel->setStringValue(QString::number(percent.y));
}

void ROV3RecordItemView::SavePosition() {
  if (m_content) m_content->show();
  if (!m_padBase || !m_pad) return;
  const int x = m_hLabel ? m_hLabel->stringValue().toInt() : 0;
  const int y = m_vLabel ? m_vLabel->stringValue().toInt() : 0;
  m_osd.keepPosition(m_pad->GetCameraNameOrTimestamp(), m_pad->GetTouchPadChannel(), channels(), x, y);
  CancelSavePositon();
}

void ROV3RecordItemView::CancelSavePositon() {
  if (m_content) m_content->show();
  if (m_pad) m_pad->setDelegate(nullptr);
  delete m_padBase.data();
  m_pad = nullptr;
  m_padTitle = m_hLabel = m_vLabel = nullptr;
  if (m_content) m_fBasicViewInitHeight = platform::ViewFrame::bounds(m_content).height;
}

void ROV3RecordItemView::CheckBoxNotify(int32_t tag) {
  if (tag == kRecordChooseAllTag && m_recordChooseAll) {
    setRecordRowsEnabled(!m_recordChooseAll->GetCheckState());
    return;
  }
  if (tag != kOsdChooseAllTag || !m_osdChooseAll) return;
  const bool checked = m_osdChooseAll->GetCheckState();
  for (int c = 0; c < kMax; ++c) {
    const auto i = static_cast<size_t>(c);
    if (m_cameraChecks[i]) m_cameraChecks[i]->SetCheckEnable(!checked);
    if (m_stampChecks[i]) m_stampChecks[i]->SetCheckEnable(!checked);
  }
  const int n = channels();
  for (int c = 0; c <= n && c <= kMax; ++c) {
    const bool allRow = c == n;
    const auto i = static_cast<size_t>(c);
    if (m_cameraButtons[i]) m_cameraButtons[i]->setEnabled(allRow ? checked : !checked);
    if (m_stampButtons[i]) m_stampButtons[i]->setEnabled(allRow ? checked : !checked);
  }
  for (BaseNSCheckBox* box : {m_cameraAll.data(), m_stampAll.data()}) {
    if (!box) continue;
    box->SetCheckEnable(checked);
    box->SetCheckState(checked);
  }
}
