#include "configure/ROV3PTZItemView.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/CruiseEditorDialog.h"
#include "configure/CruiseListDialog.h"
#include "configure/CruisePreviewDialog.h"
#include "configure/CruiseDialogs.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigureLog.h"
#include "configure/records/PtzAdvancedSave.h"
#include "configure/records/PtzLists.h"
#include "configure/records/PtzPadTable.h"
#include "configure/records/PtzPresetEdits.h"
#include "configure/records/DeviceCapabilities.h"
#include "device/PtzCommand.h"
#include "pages/MainViewInterface.h"
#include "platform/Fonts.h"
#include "platform/Layer.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "tile/Player_UI.h"
#include "ui/BaseActionButton.h"
#include "ui/BaseNSScrollView.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"
#include "ui/TableHeaderItem.h"

#include <QFontMetrics>

#include <algorithm>

using configure::ConfigPageTag;
using configure::PtzPadTable;
using configure::PtzSerialTable;
using device::PtzCommand;

namespace {
constexpr double kInset = 30;
constexpr double kPtzRowHeight = 30;
constexpr double kPtzHeaderHeight = 40;
constexpr double kDialogHeader = 55;
constexpr double kPadWidth = 422;
constexpr double kPadHeight = 200;
constexpr int kPreviewTileAllowed = 2;  // the tile state of a link that is back

QColor ptzHeaderTextColor() { return QColor::fromRgbF(0.855f, 0.855f, 0.855f); }

// A scroll view under a table header filling the rest of the view; its
// document is at least as high as the visible part, rows 36 points apart.
QWidget* tableDocument(QWidget* view, int rows, double headerHeight) {
  const platform::Rect bounds = platform::ViewFrame::bounds(view);
  const double visible = std::max(0.0, bounds.height - headerHeight);
  BaseNSScrollView* scroll = BaseView_UI::AddBaseScrollViewToView({0, 0, bounds.width, visible}, 0, true, view);
  if (!scroll) return nullptr;
  scroll->setBackgroundColor(QColor(0x80, 0x80, 0x80));
  const double height = std::max(visible, (rows + 1) * ROV3PTZItemView::kRowSpacing);
  auto* document = new QWidget;
  platform::ViewFrame::setFrame(document, {0, 0, bounds.width - 15, height});
  scroll->setDocumentView(document);
  scroll->scrollPoint({0, height});
  return document;
}

double rowY(QWidget* document, int row) {
  return platform::ViewFrame::bounds(document).height - (row + 1) * ROV3PTZItemView::kRowSpacing;
}

// A row's number, its text centred on the row like the controls beside it.
void addRowNumber(QWidget* document, double y, double width, int row) {
  BaseNSLable* label = BaseView_UI::AddLableToView({0, y, width, kPtzRowHeight}, QString::asprintf("%d", row + 1), 0,
                                                    document);
  if (!label) return;
  label->setAlignment(2);
  const double h = std::min(kPtzRowHeight, double(QFontMetrics(label->font()).height()));
  platform::ViewFrame::setFrame(label, {0, y + (kPtzRowHeight - h) / 2, width, h});
}

// A check box in a row at y, its box level with the row's other controls.
BaseNSCheckBox* addRowCheckBox(QWidget* document, double x, double y, double width, const QString& title, bool state,
                               int tag) {
  BaseNSCheckBox* box = BaseView_UI::AddCheckBoxToView({x, y, width, kPtzRowHeight}, title, state, tag, document);
  if (!box || !box->checkImageView()) return box;
  const platform::Rect image = platform::ViewFrame::frame(box->checkImageView());
  const double lift = kPtzRowHeight / 2 - (image.y + image.height / 2);
  platform::ViewFrame::setFrame(box, {x, y + lift, width, kPtzRowHeight});
  return box;
}

template <typename T, size_t N>
T* pick(const std::array<QPointer<T>, N>& controls, int k) {
  return k >= 0 && static_cast<size_t>(k) < N ? controls[static_cast<size_t>(k)].data() : nullptr;
}

template <typename T>
T* pick(const std::vector<QPointer<T>>& controls, int k) {
  return k >= 0 && static_cast<size_t>(k) < controls.size() ? controls[static_cast<size_t>(k)].data() : nullptr;
}

bool hasItems(const BaseNSComboBox* combo) { return combo && !combo->items().isEmpty(); }
}  // namespace

ROV3PTZItemView::ROV3PTZItemView(const platform::Rect& frame)
    : ConfigureItemBaseView(frame), m_cruise(std::make_unique<CruiseDialogs>(*this)) {
  m_iSelectSubItem = ConfigPageTag::PtzSerialPort;
  InitUI();
}

ROV3PTZItemView::~ROV3PTZItemView() {
  // Dialogs taken off the page wait for their deferred deletion; they go now,
  // while the cruise dialogs their tables read from are still there.
  for (const auto& dialog : m_retired) delete dialog.data();
  qCInfo(lcConfigure) << "ptz delloc";
}

MainViewInterface* ROV3PTZItemView::mainView() const { return m_Parent() ? m_Parent()->m_Parent() : nullptr; }

QString ROV3PTZItemView::deviceUuid() const { return m_Parent() ? m_Parent()->m_strDeviceUUID() : QString(); }

long ROV3PTZItemView::channelCount() const { return m_Parent() ? std::max(0L, m_Parent()->m_lVideoChannelCount()) : 0; }

int ROV3PTZItemView::advancedChannelCount() const {
  return static_cast<int>(std::min<long>(channelCount(), kMaxAdvancedChannels));
}

BaseNSCheckBox* ROV3PTZItemView::m_pSerialEnable(int channel) const { return pick(m_serialEnable, channel); }
BaseNSLimitText* ROV3PTZItemView::m_pSerialAddress(int channel) const { return pick(m_serialAddress, channel); }
BaseNSComboBox* ROV3PTZItemView::m_pSerialBaud(int channel) const { return pick(m_serialBaud, channel); }
BaseNSComboBox* ROV3PTZItemView::m_pSerialProtocol(int channel) const { return pick(m_serialProtocol, channel); }
BaseNSCheckBox* ROV3PTZItemView::m_pPresetEnable(int row) const { return pick(m_presetEnable, row); }
BaseNSLimitText* ROV3PTZItemView::m_pPresetName(int row) const { return pick(m_presetName, row); }
BaseNSButton* ROV3PTZItemView::presetSetButton(int row) const { return pick(m_presetSet, row); }

BaseNSButton* ROV3PTZItemView::setButton(int column, int channel) const {
  if (column < 0 || column >= static_cast<int>(m_setButtons.size())) return nullptr;
  return pick(m_setButtons[static_cast<size_t>(column)], channel);
}

BaseActionButton* ROV3PTZItemView::padButton(int tag) const {
  const auto found = m_padButtons.find(tag);
  return found == m_padButtons.end() ? nullptr : found->second.data();
}

// ---- life cycle

void ROV3PTZItemView::InitUI() {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width;
  const double y = bounds.height - m_fTopPosition - 40;
  m_title =
      AddTitleLableToView({kInset, y, w / 3, 30}, GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort"), 1, this);
  AddSperatorLineToView({kInset, y - 4, w - 2 * kInset, 2}, this);
  m_fTopPosition += 42;
  m_iLastTableIndex = ConfigPageTag::PtzSerialPort;
}

void ROV3PTZItemView::ShowSubItem(int tag) {
  m_iSelectSubItem = tag;
  if (m_title) {
    if (tag == ConfigPageTag::PtzAdvanced)
      m_title->setStringValue(GlobalFunctions::GetLocalString("Configure_PTZ_Advanced"));
    if (tag == ConfigPageTag::PtzSerialPort)
      m_title->setStringValue(GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort"));
  }
  QueryConfigureItem(false);
}

void ROV3PTZItemView::QueryConfigureItem(bool defaults) {
  if (!m_Parent()) return;
  if (m_iSelectSubItem == ConfigPageTag::PtzSerialPort) {
    m_Parent()->QuertyConfigureItem({PtzSerialTable::kItem}, defaults);
  } else if (m_iSelectSubItem == ConfigPageTag::PtzAdvanced) {
    m_Parent()->ptzLists().clear();
    // The preset and cruise ids of 64 channels fill their ranges; no more exist.
    const int n = static_cast<int>(std::min<long>(channelCount(), 0x40));
    QList<int> ids;
    for (int c = 0; c < n; ++c) ids << configure::PtzAdvancedSave::kPresetItem + c;
    for (int c = 0; c < n; ++c) ids << configure::PtzAdvancedSave::kCruiseItem + c;
    m_Parent()->QuertyConfigureItem(ids, defaults);
  }
}

void ROV3PTZItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  const std::span<const uint8_t> payload(data, data && length > 0 ? static_cast<size_t>(length) : 0);
  m_serial.read(item, payload);
}

void ROV3PTZItemView::SetupUI() {
  if (m_iLastTableIndex != m_iSelectSubItem) CloseDelegate(m_iLastTableIndex);
  m_iLastTableIndex = m_iSelectSubItem;
  // A dialog left open would lose the controls it reads: each ends as its
  // own cancel or return would.
  EndOpenDialogs();
  forgetSerialRows();
  for (auto& column : m_setButtons) column.fill(nullptr);
  m_advancedScroll = nullptr;
  delete m_content.data();
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  m_content = new QWidget(this);
  platform::ViewFrame::setFrame(m_content,
                                {kInset, 0, bounds.width - 2 * kInset, bounds.height - m_fTopPosition - 10});
  SetViewToCornerView(m_content);
  m_content->show();
  if (m_iSelectSubItem == ConfigPageTag::PtzSerialPort) SetupSerialPortUI();
  else if (m_iSelectSubItem == ConfigPageTag::PtzAdvanced) SetupAdvancedUI();
  stackLayers();
}

void ROV3PTZItemView::UpdateUI() {
  if (m_iSelectSubItem == ConfigPageTag::PtzSerialPort) UpdateSerialPortUI();
}

void ROV3PTZItemView::SaveResponse() {
  if (m_iSelectSubItem == ConfigPageTag::PtzSerialPort) SaveSerialPort();
  else if (m_iSelectSubItem == ConfigPageTag::PtzAdvanced) SaveAdvance();
}

void ROV3PTZItemView::DefaultResponse() { QueryConfigureItem(true); }

void ROV3PTZItemView::CloseDelegate(int tag) {
  if (tag == ConfigPageTag::PtzSerialPort && m_chooseAll) {
    m_chooseAll->setDelegate(nullptr);
    platform::ViewFrame::removeFromSuperview(m_chooseAll);
    m_chooseAll = nullptr;
  }
  endLayer(m_preview);
}

void ROV3PTZItemView::DoCloseWork() {
  CloseDelegate(m_iSelectSubItem);
  EndOpenDialogs();
}

void ROV3PTZItemView::forgetSerialRows() {
  if (m_chooseAll) m_chooseAll->setDelegate(nullptr);
  m_serialEnable.fill(nullptr);
  m_serialAddress.fill(nullptr);
  m_serialBaud.fill(nullptr);
  m_serialProtocol.fill(nullptr);
  m_chooseAll = m_enableAll = nullptr;
  m_addressAll = nullptr;
  m_baudAll = m_protocolAll = nullptr;
}

// ---- the serial-port sub-page

ComboItemArray ROV3PTZItemView::protocolItems() const {
  ComboItemArray items;
  if (!m_Parent()) return items;
  const auto& caps = m_Parent()->capabilities();
  const QStringList& names = caps.m_PtzProtocolNameArray();
  const std::vector<int>& ids = caps.m_PtzProtocolIDArray();
  for (qsizetype k = 0; k < names.size() && static_cast<size_t>(k) < ids.size(); ++k) {
    items.append(ComboItem::make(names[k], ids[static_cast<size_t>(k)]));
  }
  return items;
}

void ROV3PTZItemView::SetupSerialPortUI() {
  if (!m_content) return;
  const double w = platform::ViewFrame::bounds(m_content).width;
  const double h = platform::ViewFrame::bounds(m_content).height;
  AddTableHeaderToView(
      {0, h - kPtzHeaderHeight, w, kPtzHeaderHeight},
      {TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort_Channel"),
                       static_cast<float>(w * 0.1)},
       TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort_Enable"), static_cast<float>(w * 0.1)},
       TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort_Address"),
                       static_cast<float>(w * 0.3)},
       TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort_BaudRate"),
                       static_cast<float>(w * 0.25)},
       TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort_Protocol"),
                       static_cast<float>(w * 0.25)}},
      m_content);
  const int n = static_cast<int>(std::min<long>(channelCount(), PtzSerialTable::kMaxChannels));
  QWidget* doc = tableDocument(m_content, n, kPtzHeaderHeight);
  if (!doc) return;
  const double cw = platform::ViewFrame::bounds(doc).width;
  ComboItemArray bauds;
  const QStringList titles = PtzSerialTable::baudTitles();
  for (qsizetype k = 0; k < titles.size(); ++k) bauds.append(ComboItem::make(titles[k], static_cast<int32_t>(k)));
  const ComboItemArray protocols = protocolItems();
  auto combo = [&](double x, double y, const ComboItemArray& items, int value) {
    BaseNSComboBox* box = AddComboToView({x + 10, y + 3, cw * 0.25 - 20, kPtzRowHeight - 6}, items, 0, 0, doc);
    if (box) box->SetIntVale(value);
    return box;
  };
  for (int c = 0; c < n; ++c) {
    const double y = rowY(doc, c);
    const auto& info = m_serial.at(c);
    addRowNumber(doc, y, cw * 0.1, c);
    const auto k = static_cast<size_t>(c);
    m_serialEnable[k] = addRowCheckBox(doc, cw * 0.1 + 10, y, 30, QString(), info.bEnable != 0, 0);
    m_serialAddress[k] = AddSpecialEditToView({cw * 0.2 + 10, y + 3, cw * 0.3 - 20, kPtzRowHeight - 6},
                                              QString::asprintf("%d", info.devAddr), QString(), 0, doc);
    if (auto* edit = m_serialAddress[k].data()) {
      edit->SetupNumberLimit();
      edit->SetupLengthLimit(0, 3);
      edit->SetupNumberRangeLimit(0, 255);
    }
    m_serialBaud[k] = combo(cw * 0.5, y, bauds, info.baudRate);
    m_serialProtocol[k] = combo(cw * 0.75, y, protocols, info.protocol);
    AddSperatorLineToView({0, y - 4, cw, 1}, doc);
  }
  const double y = rowY(doc, n);
  // The choose-all row's controls stand under the channel rows' own.
  m_chooseAll = addRowCheckBox(doc, 5, y, cw * 0.1, GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort_ChooseAll"),
                               false, kChooseAllTag);
  if (m_chooseAll) m_chooseAll->setDelegate(this);
  m_enableAll = addRowCheckBox(doc, cw * 0.1 + 10, y, 30, QString(), true, 0);
  if (m_enableAll) m_enableAll->SetCheckEnable(false);
  m_addressAll = AddSpecialEditToView({cw * 0.2 + 10, y + 3, cw * 0.3 - 20, kPtzRowHeight - 6}, QString(), QString(), 0,
                                      doc);
  if (m_addressAll) m_addressAll->setEnabled(false);
  m_baudAll = combo(cw * 0.5, y, bauds, PtzSerialTable::kDefaultBaud);
  if (m_baudAll) m_baudAll->SetEnable(false);
  m_protocolAll = combo(cw * 0.75, y, protocols, 0);
  if (m_protocolAll) m_protocolAll->SetEnable(false);
}

void ROV3PTZItemView::UpdateSerialPortUI() {
  for (int c = 0; c < PtzSerialTable::kMaxChannels; ++c) {
    const auto& info = m_serial.at(c);
    if (auto* box = m_pSerialEnable(c)) box->SetCheckState(info.bEnable != 0);
    if (auto* edit = m_pSerialAddress(c)) edit->setText(QString::asprintf("%d", info.devAddr));
    if (auto* combo = m_pSerialBaud(c)) combo->SetIntVale(info.baudRate);
    if (auto* combo = m_pSerialProtocol(c)) combo->SetIntVale(info.protocol);
  }
}

void ROV3PTZItemView::CheckBoxNotify(int32_t tag) {
  if (tag != kChooseAllTag || !m_chooseAll) return;
  const bool on = m_chooseAll->GetCheckState();
  for (int c = 0; c < PtzSerialTable::kMaxChannels; ++c) {
    if (auto* box = m_pSerialEnable(c)) box->SetCheckEnable(!on);
    if (auto* edit = m_pSerialAddress(c)) edit->setEnabled(!on);
    if (auto* combo = m_pSerialBaud(c)) combo->SetEnable(!on);
    if (auto* combo = m_pSerialProtocol(c)) combo->SetEnable(!on);
  }
  if (m_enableAll) m_enableAll->SetCheckEnable(on);
  if (m_baudAll) m_baudAll->SetEnable(on);
  if (m_protocolAll) m_protocolAll->SetEnable(on);
}

void ROV3PTZItemView::SaveSerialPort() {
  if (!m_Parent() || !m_content) return;
  const int n = static_cast<int>(std::min<long>(channelCount(), PtzSerialTable::kMaxChannels));
  auto protocolOf = [](const BaseNSComboBox* combo) -> std::optional<int> {
    if (!hasItems(combo)) return std::nullopt;
    return combo->GetIntValue();
  };
  std::vector<PtzSerialTable::Row> rows;
  for (int c = 0; c < n; ++c) {
    PtzSerialTable::Row row;
    row.enable = m_pSerialEnable(c) && m_pSerialEnable(c)->GetCheckState();
    row.address = m_pSerialAddress(c) ? m_pSerialAddress(c)->getText() : QString();
    row.baud = m_pSerialBaud(c) ? m_pSerialBaud(c)->GetIntValue() : 0;
    row.protocol = protocolOf(m_pSerialProtocol(c));
    rows.push_back(row);
  }
  PtzSerialTable::AllRow all;
  all.on = m_chooseAll && m_chooseAll->GetCheckState();
  all.enable = m_enableAll && m_enableAll->GetCheckState();
  all.baud = m_baudAll ? m_baudAll->GetIntValue() : PtzSerialTable::kDefaultBaud;
  all.protocol = protocolOf(m_protocolAll);
  const auto save = PtzSerialTable::saveBlock(rows, all);
  if (save.addressNil) {
    UpdateInformation(GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort_Address_Nil"));
    return;
  }
  if (!save.block) {
    m_Parent()->SaveConfigureFailed();
    return;
  }
  m_Parent()->SaveConfigureItem(save.block->data(), static_cast<int>(save.block->size()));
}

// ---- the advanced sub-page

void ROV3PTZItemView::SetupAdvancedUI() {
  if (!m_content) return;
  const double w = platform::ViewFrame::bounds(m_content).width;
  const double h = platform::ViewFrame::bounds(m_content).height;
  AddTableHeaderToView({0, h - kPtzHeaderHeight, w, kPtzHeaderHeight},
                       {TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_UI_Channel"),
                                        static_cast<float>(w * 0.1)},
                        TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_UI_Preset"),
                                        static_cast<float>(w * 0.3)},
                        TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_UI_Cruise"),
                                        static_cast<float>(w * 0.3)},
                        TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_UI_Track"),
                                        static_cast<float>(w * 0.3)}},
                       m_content);
  const int n = advancedChannelCount();
  QWidget* doc = tableDocument(m_content, n, kPtzHeaderHeight);
  if (!doc) return;
  m_advancedScroll = doc->parentWidget();
  const double cw = platform::ViewFrame::bounds(doc).width;
  using Action = void (ROV3PTZItemView::*)(int);
  const std::array<Action, 3> actions = {&ROV3PTZItemView::PresetResponse, &ROV3PTZItemView::CruiseResponse,
                                         &ROV3PTZItemView::TrackResponse};
  for (int c = 0; c < n; ++c) {
    const double y = rowY(doc, c);
    addRowNumber(doc, y, cw * 0.1, c);
    for (size_t col = 0; col < actions.size(); ++col) {
      const double x = cw * (0.1 + 0.3 * static_cast<double>(col)) + (cw * 0.3 - 90) / 2;
      BaseNSButton* b = AddButtonToView(
          {x, y + 2, 90, kPtzRowHeight - 4}, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_UI_Set"),
          GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr, kSetButtonBase + c, doc);
      if (!b) continue;
      b->setTextColor(ptzHeaderTextColor());
      const Action action = actions[col];
      const int tag = kSetButtonBase + c;
      connect(b, &BaseNSButton::clicked, this, [this, action, tag] { (this->*action)(tag); });
      m_setButtons[col][static_cast<size_t>(c)] = b;
    }
    AddSperatorLineToView({0, y - 4, cw, 1}, doc);
  }
}

void ROV3PTZItemView::SaveAdvance() {
  if (!m_Parent()) return;
  const auto block = configure::PtzAdvancedSave::block(m_Parent()->ptzLists(), channelCount());
  if (!block) {
    m_Parent()->SaveConfigureFailed();
    return;
  }
  m_Parent()->SaveConfigureItem(block->data(), static_cast<int>(block->size()));
  GlobalFunctions::SetNeedRequestPtz(1);
}

void ROV3PTZItemView::PresetResponse(int tag) { InitPresetUI(tag - kSetButtonBase); }
void ROV3PTZItemView::CruiseResponse(int tag) { InitCruiseUI(tag - kSetButtonBase); }
void ROV3PTZItemView::TrackResponse(int tag) { InitTrackUI(tag - kSetButtonBase); }

// ---- dialog layers

BaseSkinBgView* ROV3PTZItemView::newDialog(Layer& layer, std::function<void()> onEnd, bool inset) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double left = inset ? kInset : 0;
  auto* dialog = new BaseSkinBgView({left, 0, bounds.width - 2 * left, bounds.height});
  placeDialog(layer, dialog, std::move(onEnd));
  return dialog;
}

void ROV3PTZItemView::placeDialog(Layer& layer, BaseSkinBgView* dialog, std::function<void()> onEnd) {
  closeLayer(layer);
  platform::ViewFrame::addSubview(this, dialog);
  dialog->show();
  layer.dialog = dialog;
  layer.onEnd = std::move(onEnd);
  stackLayers();
}

void ROV3PTZItemView::closeLayer(Layer& layer) {
  layer.onEnd = nullptr;
  layer.cruise = false;
  if (layer.dialog) {
    BaseSkinBgView* dialog = layer.dialog;
    layer.dialog = nullptr;
    platform::ViewFrame::removeFromSuperview(dialog);
    std::erase_if(m_retired, [](const QPointer<QWidget>& gone) { return gone.isNull(); });
    m_retired.emplace_back(dialog);
  }
}

void ROV3PTZItemView::endLayer(Layer& layer) {
  if (!layer.dialog) {
    layer.onEnd = nullptr;
    return;
  }
  // The end action closes the dialog; one that does not is closed here.
  auto onEnd = std::move(layer.onEnd);
  layer.onEnd = nullptr;
  if (onEnd) onEnd();
  closeLayer(layer);
}

void ROV3PTZItemView::stackLayers() {
  for (Layer* layer : {&m_list, &m_editor, &m_preview}) {
    if (layer->dialog) layer->dialog->raise();
  }
}

BaseSkinBgView* ROV3PTZItemView::NewListDialog(std::function<void()> onEnd, bool inset) {
  return newDialog(m_list, std::move(onEnd), inset);
}

void ROV3PTZItemView::CloseListDialog() { closeLayer(m_list); }

BaseSkinBgView* ROV3PTZItemView::NewEditorDialog(std::function<void()> onEnd) {
  return newDialog(m_editor, std::move(onEnd), false);
}

void ROV3PTZItemView::CloseEditorDialog() { closeLayer(m_editor); }

BaseSkinBgView* ROV3PTZItemView::NewPreviewDialog(int viewTag, std::function<void()> onEnd, bool inset) {
  // The tile of the dialog on show goes with it.
  ReleasePlayer();
  BaseSkinBgView* dialog = newDialog(m_preview, std::move(onEnd), inset);
  dialog->setTag(viewTag);
  return dialog;
}

void ROV3PTZItemView::ClosePreviewDialog() {
  ReleasePlayer();
  closeLayer(m_preview);
}

void ROV3PTZItemView::EndOpenDialogs() {
  endLayer(m_preview);
  endLayer(m_editor);
  endLayer(m_list);
}

BaseNSButton* ROV3PTZItemView::dialogButton(QWidget* dialog, const platform::Rect& frame, const QString& title,
                                            const char* image) {
  BaseNSButton* b =
      AddButtonToView(frame, title, GlobalFunctions::GetImage(QString::fromLatin1(image)), nullptr, 0, dialog);
  if (b) {
    b->setTextColor(ptzHeaderTextColor());
    b->setFont(platform::Fonts::boldSystemFont());
  }
  return b;
}

double ROV3PTZItemView::dialogHeader(QWidget* dialog, const QString& title) {
  const platform::Rect bounds = platform::ViewFrame::bounds(dialog);
  const double w = bounds.width;
  const double h = bounds.height;
  AddImageViewToView({0, h - kDialogHeader, w, 50}, GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_title")),
                     0, dialog);
  const double y = h - kDialogHeader - 40;
  AddTitleLableToView({20, y, w - 40, 30}, title, 0, dialog);
  AddSperatorLineToView({20, y - 4, w - 40, 2}, dialog);
  return y - 10;
}

ComboItemArray ROV3PTZItemView::channelItems() const {
  ComboItemArray items;
  for (int c = 0; c < advancedChannelCount(); ++c) items.append(ComboItem::make(QString::number(c + 1), c));
  return items;
}

// ---- preview tile and pad

void ROV3PTZItemView::InitPlayerUI(const platform::Rect& frame, bool showPtz, QWidget* parent) {
  if (!parent) return;
  ReleasePlayer();
  // Black behind the tile, also while it shows a state line instead of a picture.
  auto* container = new NSColorView;
  container->setBackgroundColor(0, 0, 0);
  container->setParent(parent);
  platform::ViewFrame::setFrame(container, frame);
  container->show();
  m_playerContainer = container;
  const platform::Rect inside{0, 0, frame.width, frame.height};
  {
    std::lock_guard lock(m_pPlayLock);
    auto* tile = new Player_UI(inside, m_iPresetSetChannel, QStringLiteral("PLAYBACK"));
    platform::ViewFrame::addSubview(container, tile);
    tile->setNewFrame(inside);
    tile->setSupportMouse(false);
    tile->show();
    m_player = tile;
  }
  if (showPtz) buildPad(container);
  if (MainViewInterface* main = mainView()) main->RequestLive(deviceUuid(), m_iPresetSetChannel);
}

void ROV3PTZItemView::buildPad(QWidget* container) {
  m_padButtons.clear();
  const platform::Rect bounds = platform::ViewFrame::bounds(container);
  auto* pad = new BaseView_UI({(bounds.width - kPadWidth) / 2, 10, kPadWidth, kPadHeight});
  // The pad's face lets the picture show through; its keys and labels do
  // not, so they read over any picture.
  pad->setBackgroundColor(0.5f, 0.5f, 0.5f, 0.5f);
  pad->AddBackgroundImage(GlobalFunctions::GetImage(QStringLiteral("newbg.png")));
  if (pad->backgroundImageView()) platform::Layer::setOpacity(pad->backgroundImageView(), 0.5);
  platform::ViewFrame::addSubview(container, pad);
  pad->show();
  // The direction pane on the left, its keys around the centre.
  constexpr double kPane = 180;
  constexpr double kKey = 40;
  const double paneX = 10;
  const double paneY = (kPadHeight - kPane) / 2;
  AddImageViewToView({paneX, paneY, kPane, kPane}, GlobalFunctions::GetImage(QStringLiteral("ptz_pane.png")), 0, pad);
  AddImageViewToView({paneX + kPane / 4, paneY + kPane / 4, kPane / 2, kPane / 2},
                     GlobalFunctions::GetImage(QStringLiteral("ptz_pane1.png")), 0, pad);
  const double cx = paneX + kPane / 2;
  const double cy = paneY + kPane / 2;
  constexpr double kStep = 55;
  // Tags 1600 ... 1608: up, left-up, right-up, left, stop, right, left-down, right-down, down.
  const std::array<std::pair<double, double>, 9> offsets = {
      {{0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {1, -1}, {0, -1}}};
  auto key = [&](int tag, const platform::Rect& frame) {
    BaseActionButton* b =
        AddActionButtonToView(frame, QString(), GlobalFunctions::GetImage(PtzPadTable::image(tag)), nullptr, tag, pad);
    if (b) {
      b->setDelegate(this);
      m_padButtons[tag] = b;
    }
  };
  for (size_t k = 0; k < offsets.size(); ++k) {
    const auto [dx, dy] = offsets[k];
    key(PtzPadTable::kFirstKey + static_cast<int>(k),
        {cx + dx * kStep - kKey / 2, cy + dy * kStep - kKey / 2, kKey, kKey});
  }
  // Focus, zoom and iris rows right of the pane.
  const double rowsX = paneX + kPane + 20;
  const std::array<const char*, 3> labels = {"LiveView_Ptz_Focus", "LiveView_Ptz_Zoom", "LiveView_Ptz_Iris"};
  for (size_t r = 0; r < labels.size(); ++r) {
    const double y = kPadHeight - 50 - static_cast<double>(r) * 55;
    const int addTag = 1609 + 2 * static_cast<int>(r);
    key(addTag, {rowsX, y, 36, 36});
    // White text on a dark plate of its own.
    const platform::Rect plateFrame{rowsX + 40, y + 4, 120, 28};
    auto* plate = new NSColorView(plateFrame);
    plate->setBackgroundColor(0, 0, 0);
    platform::Layer::setOpacity(plate, 0.75);
    platform::Layer::setCornerRadius(plate, 5);
    platform::ViewFrame::addSubview(pad, plate);
    BaseNSLable* label = AddLableToView(plateFrame, GlobalFunctions::GetLocalString(labels[r]), 0, pad);
    if (label) {
      label->setAlignment(2);
      label->setTextColor(Qt::white);
      label->setFont(platform::Fonts::boldSystemFont());
      const double h = std::min(plateFrame.height, double(QFontMetrics(label->font()).height()));
      platform::ViewFrame::setFrame(label, {plateFrame.x, plateFrame.y + (plateFrame.height - h) / 2, plateFrame.width, h});
    }
    key(addTag + 1, {rowsX + 164, y, 36, 36});
  }
}

void ROV3PTZItemView::ReleasePlayer() {
  Player_UI* tile = nullptr;
  {
    std::lock_guard lock(m_pPlayLock);
    if (!m_player) return;
    tile = m_player;
    m_player = nullptr;
  }
  if (MainViewInterface* main = mainView()) main->StopLive(deviceUuid());
  // Tearing the tile down may run Qt's own work; the lock is not held then.
  tile->ReleaseAllResouse();
  platform::ViewFrame::removeFromSuperview(tile);
  tile->deleteLater();
  m_padButtons.clear();
  if (m_playerContainer) {
    platform::ViewFrame::removeFromSuperview(m_playerContainer);
    m_playerContainer->deleteLater();
  }
  m_playerContainer = nullptr;
}

void ROV3PTZItemView::SwitchPlayerChannel(int channel) {
  Player_UI* tile = nullptr;
  {
    std::lock_guard lock(m_pPlayLock);
    tile = m_player;
  }
  if (tile) {
    tile->ReleaseAllResouse();
    if (MainViewInterface* main = mainView()) main->StopLive(deviceUuid());
    tile->SetPlayerChannel(channel, QString());
  }
  if (MainViewInterface* main = mainView()) main->RequestLive(deviceUuid(), channel);
}

// A lost link leaves the preview tile without a stream and shows it; once
// the device is back the tile's channel is asked again.
void ROV3PTZItemView::UpdatePlayerChannel(int state) {
  Player_UI* tile = nullptr;
  {
    std::lock_guard lock(m_pPlayLock);
    tile = m_player;
  }
  if (!tile) return;
  if (state != kPreviewTileAllowed) {
    tile->ReleaseAllResouse();
    tile->UpdatePlayerState(state);
    return;
  }
  tile->UpdatePlayerState(state);
  // The tile is made for m_iPresetSetChannel (its tag) and moved by SwitchPlayerChannel.
  const int channel = tile->GetPlayerChannel() >= 0 ? tile->GetPlayerChannel() : tile->tag();
  if (MainViewInterface* main = mainView()) main->RequestLive(deviceUuid(), channel);
}

void ROV3PTZItemView::OnVideoDateFormatHead(int channel, const device::tagBITMAPINFOHEADER& format) {
  std::lock_guard lock(m_pPlayLock);
  if (m_player) m_player->OnVideoDateFormatHead(channel, format);
}

void ROV3PTZItemView::OnVideoDate(int channel, const uint8_t* data, int length, int64_t timeStamp, bool iFrame,
                                  int32_t frameIndex) {
  std::lock_guard lock(m_pPlayLock);
  if (m_player) m_player->OnVideoDate(channel, data, length, timeStamp, iFrame, frameIndex);
}

void ROV3PTZItemView::sendPtz(int channel, int command, int index) {
  if (MainViewInterface* main = mainView()) main->RequestPTZ(deviceUuid(), channel, command, index);
}

int ROV3PTZItemView::padChannel() const {
  const BaseNSComboBox* list = m_bPresetSetView ? m_presetChannel.data() : m_trackChannel.data();
  return hasItems(list) ? list->GetIntValue() : -1;
}

void ROV3PTZItemView::PTZOperation(int tag) {
  std::optional<int32_t> preset;
  if (m_bPresetSetView && hasItems(m_presetIndex)) preset = m_presetIndex->GetIntValue();
  const int channel = padChannel();
  const auto send = PtzPadTable::press(tag, preset);
  if (send && channel != -1) sendPtz(channel, send->command, send->index);
}

void ROV3PTZItemView::PTZOperationRelease(int /*tag*/) {
  const int channel = padChannel();
  if (const auto send = PtzPadTable::release(channel)) sendPtz(channel, send->command, send->index);
}

void ROV3PTZItemView::button_MouseDown(BaseActionButton* button) {
  if (button) PTZOperation(button->tag());
}

void ROV3PTZItemView::button_MouseUp(BaseActionButton* button) {
  if (button) PTZOperationRelease(button->tag());
}

// ---- the preset list

void ROV3PTZItemView::InitPresetUI(int channel) {
  if (channel < 0 || channel >= kMaxAdvancedChannels) {
    qCInfo(lcConfigure) << "InitPresetUI:(int)iChannel  iChannel >16" << channel;
    return;
  }
  if (!m_Parent()) return;
  m_presetEnable.clear();
  m_presetName.clear();
  m_presetSet.clear();
  BaseSkinBgView* dialog = NewListDialog([this] { CancelPreset(); });
  m_iPresetSetChannel = channel;
  const platform::Rect bounds = platform::ViewFrame::bounds(dialog);
  const double w = bounds.width;
  const double h = bounds.height;
  const double top = dialogHeader(
      dialog, platform::TextFormat::fill(GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_Channel"),
                                         {channel + 1}));
  BaseNSButton* ok = dialogButton(dialog, {w - 220, h - 50, 90, 30},
                                  GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_OK"));
  if (ok) connect(ok, &BaseNSButton::clicked, this, [this] { SavePreset(); });
  BaseNSButton* cancel = dialogButton(dialog, {w - 120, h - 50, 90, 30},
                                      GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_Cancel"));
  if (cancel) connect(cancel, &BaseNSButton::clicked, this, [this] { CancelPreset(); });

  auto* rounded = new QWidget(dialog);
  platform::ViewFrame::setFrame(rounded, {20, 20, w - 40, top - 20});
  SetViewToCornerView(rounded);
  rounded->show();
  const double rw = w - 40;
  const double rh = top - 20;
  AddTableHeaderToView({0, rh - kPtzHeaderHeight, rw, kPtzHeaderHeight},
                       {TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_NO"),
                                        static_cast<float>(rw * 0.15)},
                        TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_Enable"),
                                        static_cast<float>(rw * 0.15)},
                        TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_Name"),
                                        static_cast<float>(rw * 0.4)},
                        TableHeaderItem{GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_Trigger"),
                                        static_cast<float>(rw * 0.3)}},
                       rounded);
  auto presets = m_Parent()->GetChannelPresetAtomArray(channel);
  if (presets.size() > static_cast<size_t>(kMaxPresetRows)) presets.resize(kMaxPresetRows);
  const int rows = static_cast<int>(presets.size());
  QWidget* doc = tableDocument(rounded, rows - 1, kPtzHeaderHeight);
  if (!doc) return;
  const double cw = platform::ViewFrame::bounds(doc).width;
  for (int r = 0; r < rows; ++r) {
    const auto* preset = presets[static_cast<size_t>(r)];
    const double y = rowY(doc, r);
    addRowNumber(doc, y, cw * 0.15, r);
    m_presetEnable.emplace_back(addRowCheckBox(doc, cw * 0.15 + 20, y, 30, QString(), preset->m_bPresetEnable(), 0));
    BaseNSLimitText* name = AddSpecialEditToView({cw * 0.3 + 10, y + 3, cw * 0.4 - 20, kPtzRowHeight - 6},
                                                 QString::fromStdString(preset->m_strPresetName()), QString(), 0, doc);
    if (name) name->SetupLengthLimit(0, 32);
    m_presetName.emplace_back(name);
    const int index = preset->m_iPresetIndex();
    BaseNSButton* set =
        AddButtonToView({cw * 0.7 + (cw * 0.3 - 90) / 2, y + 2, 90, kPtzRowHeight - 4},
                        GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_Set"),
                        GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr, index, doc);
    if (set) {
      set->setTextColor(ptzHeaderTextColor());
      connect(set, &BaseNSButton::clicked, this, [this, index] { PresetSetResponse(index); });
    }
    m_presetSet.emplace_back(set);
    AddSperatorLineToView({0, y - 4, cw, 1}, doc);
  }
}

void ROV3PTZItemView::SavePreset() {
  if (m_Parent() && m_list.dialog) {
    std::vector<configure::PtzPresetEdits::Row> rows;
    for (size_t r = 0; r < m_presetName.size(); ++r) {
      const BaseNSCheckBox* box = m_presetEnable[r].data();
      const BaseNSLimitText* name = m_presetName[r].data();
      rows.push_back({box && box->GetCheckState(), name ? name->getText() : QString()});
    }
    configure::PtzPresetEdits::apply(m_Parent()->ptzLists(), m_iPresetSetChannel, rows);
  }
  CancelPreset();
}

void ROV3PTZItemView::CancelPreset() {
  m_presetEnable.clear();
  m_presetName.clear();
  m_presetSet.clear();
  CloseListDialog();
}

// ---- the preset-set dialog

void ROV3PTZItemView::PresetSetResponse(int presetIndex) {
  if (!m_Parent()) return;
  m_bPresetSetView = true;
  if (m_content) m_content->hide();
  if (m_list.dialog) m_list.dialog->hide();
  BaseSkinBgView* dialog = NewPreviewDialog(kPresetSetViewTag, [this] { CancelPresetVideoSet(); });
  const platform::Rect bounds = platform::ViewFrame::bounds(dialog);
  const double w = bounds.width;
  const double h = bounds.height;
  const double top = dialogHeader(dialog, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_PresetSet_Title"));
  BaseNSButton* save = dialogButton(dialog, {w - 220, h - 50, 90, 30},
                                    GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_PresetSet_Save"));
  if (save) connect(save, &BaseNSButton::clicked, this, [this] { SavePresetVideoSet(); });
  BaseNSButton* cancel = dialogButton(dialog, {w - 120, h - 50, 90, 30},
                                      GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_PresetSet_Cancel"));
  if (cancel) connect(cancel, &BaseNSButton::clicked, this, [this] { CancelPresetVideoSet(); });

  const double y = top - kPtzRowHeight;
  AddLableToView({20, y, 120, kPtzRowHeight},
                 GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_PresetSet_Channel"), 0, dialog);
  m_presetChannel = AddComboToView({150, y, 120, kPtzRowHeight}, channelItems(), 0, kPresetChannelTag, dialog);
  if (m_presetChannel) {
    m_presetChannel->SetIntVale(m_iPresetSetChannel);
    m_presetChannel->setDelegate(this);
  }
  AddLableToView({300, y, 120, kPtzRowHeight},
                 GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_PresetSet_Index"), 0, dialog);
  m_presetIndex = AddComboToView({430, y, 200, kPtzRowHeight}, m_Parent()->GetChannelPresetArray(m_iPresetSetChannel), 0,
                                 kPresetIndexTag, dialog);
  if (m_presetIndex) {
    m_presetIndex->SetIntVale(presetIndex);
    m_presetIndex->setDelegate(this);
  }
  InitPlayerUI({20, 20, w - 40, y - 30}, true, dialog);
  PTZOperation(PtzPadTable::kGotoPreset);
}

void ROV3PTZItemView::ComboBoxNotify(int32_t tag) {
  switch (tag) {
    case kPresetChannelTag: {
      if (!m_presetChannel || !m_Parent()) return;
      const int channel = m_presetChannel->GetIntValue();
      SwitchPlayerChannel(channel);
      if (m_presetIndex) {
        const ComboItemArray presets = m_Parent()->GetChannelPresetArray(channel);
        m_presetIndex->SetItemArray(presets);
        if (!presets.isEmpty()) m_presetIndex->SetIntVale(presets.first()->m_iItemINTValue);
      }
      PTZOperation(PtzPadTable::kGotoPreset);
      return;
    }
    case kPresetIndexTag: PTZOperation(PtzPadTable::kGotoPreset); return;
    case kTrackChannelTag:
      if (m_trackChannel) SwitchPlayerChannel(m_trackChannel->GetIntValue());
      return;
    default: return;
  }
}

void ROV3PTZItemView::SavePresetVideoSet() {
  if (!m_presetChannel || !hasItems(m_presetIndex)) return;
  sendPtz(m_presetChannel->GetIntValue(), PtzCommand::SetPreset, m_presetIndex->GetIntValue());
}

void ROV3PTZItemView::CancelPresetVideoSet() {
  if (!m_preview.dialog) return;
  for (BaseNSComboBox* combo : {m_presetChannel.data(), m_presetIndex.data()}) {
    if (!combo) continue;
    combo->closePopOver();
    combo->setDelegate(nullptr);
  }
  m_presetChannel = nullptr;
  m_presetIndex = nullptr;
  if (m_content) m_content->show();
  if (m_list.dialog) m_list.dialog->show();
  ClosePreviewDialog();
}

// ---- the track dialog

void ROV3PTZItemView::InitTrackUI(int channel) {
  if (channel < 0 || channel >= advancedChannelCount()) return;
  if (m_content) m_content->hide();
  BaseSkinBgView* dialog = NewPreviewDialog(kTrackViewTag, [this] { TrackCancel(); });
  m_bPresetSetView = false;
  m_iPresetSetChannel = channel;
  const platform::Rect bounds = platform::ViewFrame::bounds(dialog);
  const double w = bounds.width;
  const double h = bounds.height;
  const double top = dialogHeader(dialog, QString());
  BaseNSButton* back = dialogButton(dialog, {w - 120, h - 50, 90, 30},
                                    GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Track_Return"));
  if (back) connect(back, &BaseNSButton::clicked, this, [this] { TrackCancel(); });
  m_trackSave = dialogButton(dialog, {w - 250, h - 50, 120, 30},
                             GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Track_StartRecord"),
                             "serverlist_edit_btn_back_90");
  if (m_trackSave) connect(m_trackSave, &BaseNSButton::clicked, this, [this] { TrackSave(); });
  m_bRecording = false;
  const double y = top - kPtzRowHeight;
  AddLableToView({20, y, 120, kPtzRowHeight}, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Track_Channel"),
                 0, dialog);
  m_trackChannel = AddComboToView({150, y, 120, kPtzRowHeight}, channelItems(), 0, kTrackChannelTag, dialog);
  if (m_trackChannel) {
    m_trackChannel->SetIntVale(channel);
    m_trackChannel->setDelegate(this);
  }
  InitPlayerUI({20, 20, w - 40, y - 30}, true, dialog);
}

void ROV3PTZItemView::TrackSave() {
  if (!m_trackChannel) return;
  m_bRecording = !m_bRecording;
  if (m_trackSave) {
    m_trackSave->setTitle(GlobalFunctions::GetLocalString(m_bRecording ? "Configure_PTZ_Advanced_Track_StopRecord"
                                                                       : "Configure_PTZ_Advanced_Track_StartRecord"));
  }
  m_trackChannel->SetEnable(!m_bRecording);
  sendPtz(m_trackChannel->GetIntValue(), m_bRecording ? PtzCommand::StartTrack : PtzCommand::StopTrack, 0);
}

void ROV3PTZItemView::TrackCancel() {
  if (!m_preview.dialog) return;
  // However the dialog ends, a recording it started is stopped as Stop would.
  if (m_bRecording && m_trackChannel) sendPtz(m_trackChannel->GetIntValue(), PtzCommand::StopTrack, 0);
  m_bRecording = false;
  if (m_content) m_content->show();
  if (m_trackChannel) {
    m_trackChannel->closePopOver();
    m_trackChannel->setDelegate(nullptr);
  }
  m_trackChannel = nullptr;
  m_trackSave = nullptr;
  ClosePreviewDialog();
}
