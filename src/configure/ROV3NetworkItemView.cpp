/*
 * Runs two sub-pages in one view, the sub stream table and the e-mail form, with m_iSelectSubItem
 * deciding which one is queried, built, refilled and saved. ShowSubItem selects a sub-page and
 * sends its query; replies go into m_stream or m_mail, SetupUI rebuilds the content widget from
 * them, and UpdateUI refills the controls already there. The sub stream passes from m_stream
 * through m_table to m_view and is saved from m_table, while the e-mail form is read back from its
 * controls. The heading and the resource label lie outside the content widget and outlive each
 * rebuild.
 */
#include "configure/ROV3NetworkItemView.h"

#include <initializer_list>

#include "configure/ConfigureFrameInterface.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigureLog.h"
#include "pages/MainViewInterface.h"
#include "pages/ReplyBytes.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPasswordEdit.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseNSSwitch.h"
#include "ui/GlobalFunctions.h"

using configure::ConfigPageTag;
using configure::EmailRecords;
using configure::StreamEncodeTable;

namespace {

// The widths are fractions that add up to 1 in both layouts: 0.1 + 5 x 0.18 and 0.1 + 3 x 0.3. The
// two choose-all tags, 1100 and 1101, lie just below encodeBase, so tags counted up from 1102 do
// not meet them.
StreamTableView::Style subStreamStyle() {
  StreamTableView::Style style;
  style.keyPrefix = QStringLiteral("Configure_Network_Substream_");
  style.encodeBase = 1102;
  style.chooseAllEncodeTag = 1101;
  style.chooseAllTag = 1100;
  style.chooseAllKey = QStringLiteral("Configure_Network_Substream_ChooseAll");
  style.wide = {0.1, 0.18, 0.18, 0.18, 0.18, 0.18};
  style.narrow = {0.1, 0.3, 0.3, 0.3};
  return style;
}

// A row is 40 high and its controls 30, which leaves 10 between rows. Labels start at 40 and are
// 340 wide, so they end 20 before the controls at 400.
constexpr double kEmailRow = 40;
constexpr double kEmailControlLeft = 400;
constexpr double kEmailControlWidth = 200;
}  // namespace

// The view works on m_table, and its callbacks capture this page. InitUI is virtual, but called
// from a constructor it runs this class's version.
ROV3NetworkItemView::ROV3NetworkItemView(const platform::Rect& frame)
    : ConfigureItemBaseView(frame), m_view(m_table, subStreamStyle()) {
  m_iSelectSubItem = ConfigPageTag::NetworkSubStream;
  m_view.onAutoChange = [this] {
    UpdateInformation(GlobalFunctions::GetLocalString("Configure_Record_Alert_AutoChange"));
  };
  m_view.onResourceChanged = [this] { showResource(); };
  InitUI();
}

// Detaching happens in the body, while m_table and the labels used by the callbacks still exist;
// members are destroyed only afterwards.
ROV3NetworkItemView::~ROV3NetworkItemView() {
  m_view.detach();
  qCInfo(lcConfigure) << "network delloc";
}

MainViewInterface* ROV3NetworkItemView::mainView() const { return m_Parent() ? m_Parent()->m_Parent() : nullptr; }

long ROV3NetworkItemView::channelCount() const { return m_Parent() ? m_Parent()->m_lVideoChannelCount() : 0; }

BaseNSLimitText* ROV3NetworkItemView::m_pReceiveAddress(int k) const {
  return k >= 0 && static_cast<size_t>(k) < m_receivers.size() ? m_receivers[static_cast<size_t>(k)].data() : nullptr;
}

// Builds the heading that both sub-pages share and then moves m_fTopPosition down by 42 so that
// the content starts below it. Each further call would move it again. With a height of 600 and a
// start at 0, the separator is at 556 and the content reaches up to 548.
void ROV3NetworkItemView::InitUI() {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width;
  const double y = bounds.height - m_fTopPosition - 40;
  m_title = AddTitleLableToView({30, y, w / 3, 30}, GlobalFunctions::GetLocalString("Configure_Network_UI_SubStream"),
                                1, this);
  AddSperatorLineToView({30, y - 4, w - 60, 2}, this);
  m_resource = AddLableToView({30 + w / 3, y, w - 60 - w / 3, 30}, QString(), 1, this);
  if (m_resource) m_resource->setAlignment(2);
  m_fTopPosition += 42;
  m_iLastTableIndex = ConfigPageTag::NetworkSubStream;
}

// Changes the heading and sends the query, but leaves the old content in place until SetupUI runs.
// A tag that is neither sub-page keeps the title and queries nothing.
void ROV3NetworkItemView::ShowSubItem(int tag) {
  m_iSelectSubItem = tag;
  if (m_title) {
    if (tag == ConfigPageTag::NetworkSubStream)
      m_title->setStringValue(GlobalFunctions::GetLocalString("Configure_Network_UI_SubStream"));
    if (tag == ConfigPageTag::NetworkEmail)
      m_title->setStringValue(GlobalFunctions::GetLocalString("Configure_Network_UI_Email"));
  }
  // The resource text belongs to the sub stream table; showResource fills it again once that table
  // is built.
  if (m_resource) m_resource->setStringValue(QString());
  QueryConfigureItem(false);
}

void ROV3NetworkItemView::QueryConfigureItem(bool defaults) {
  if (!m_Parent()) return;
  if (m_iSelectSubItem == ConfigPageTag::NetworkSubStream) m_Parent()->QuertyConfigureItem({260, 1026}, defaults);
  if (m_iSelectSubItem == ConfigPageTag::NetworkEmail) m_Parent()->QuertyConfigureItem({1546, 1547, 1548}, defaults);
}

void ROV3NetworkItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  const std::span<const uint8_t> payload = replyBytes(data, length);
  // The e-mail records are offered only what the stream buffers did not take. The selected
  // sub-page plays no part, so a reply that arrives after a switch still reaches its own records.
  if (!m_stream.take(item, payload)) m_mail.take(item, payload);
}

// Rebuilds the content from scratch on each call. The order matters: the sub-page being left is
// closed by its old tag before that tag is overwritten, and the view is detached before the widget
// that holds its controls is deleted.
void ROV3NetworkItemView::SetupUI() {
  if (m_iLastTableIndex != m_iSelectSubItem) CloseDelegate(m_iLastTableIndex);
  m_iLastTableIndex = m_iSelectSubItem;
  m_view.detach();
  // On the first call the pointer is null and the delete does nothing. Later the QPointer becomes
  // null by itself until the new widget is assigned.
  delete m_content.data();
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  m_content = new QWidget(this);
  platform::ViewFrame::setFrame(m_content, {30, 0, bounds.width - 60, bounds.height - m_fTopPosition - 10});
  // Qt keeps a child hidden when it is added to a parent that is already visible, so it has to be
  // shown explicitly.
  m_content->show();
  if (m_iSelectSubItem == ConfigPageTag::NetworkSubStream) {
    SetViewToCornerView(m_content);
    SetupSubstreamUI();
  } else if (m_iSelectSubItem == ConfigPageTag::NetworkEmail) {
    SetupEmailUI();
  }
}

void ROV3NetworkItemView::UpdateUI() {
  if (m_iSelectSubItem == ConfigPageTag::NetworkSubStream) UpdateSubstream();
  if (m_iSelectSubItem == ConfigPageTag::NetworkEmail) UpdateEmail();
}

PageSaveBlock ROV3NetworkItemView::SaveBlock() {
  if (m_iSelectSubItem == ConfigPageTag::NetworkSubStream) return SaveSubStream();
  if (m_iSelectSubItem == ConfigPageTag::NetworkEmail) return SaveEmail();
  return PageSaveBlock::unwritable();
}

std::vector<int> ROV3NetworkItemView::neededCapabilities() const {
  // The sub stream's resolutions and frame budget, quality levels, encode modes and bit rates.
  if (m_iSelectSubItem == ConfigPageTag::NetworkSubStream) return {0xFC1F, 0xFC20, 0xFC21, 0xFC22};
  return {};
}

void ROV3NetworkItemView::DefaultResponse() { QueryConfigureItem(true); }

void ROV3NetworkItemView::DoCloseWork() { CloseDelegate(m_iSelectSubItem); }

// Only the sub stream has something to detach; the tag of the e-mail form passes through without
// effect.
void ROV3NetworkItemView::CloseDelegate(int tag) {
  if (tag == ConfigPageTag::NetworkSubStream) m_view.detach();
}

void ROV3NetworkItemView::showResource() {
  if (m_resource) m_resource->setStringValue(m_table.resourceText());
}

void ROV3NetworkItemView::SetupSubstreamUI() {
  configure::StreamTableSetup setup;
  setup.stream = configure::StreamTableSetup::Stream::Sub;
  setup.channelCount = channelCount();
  setup.pal = m_stream.pal();
  // Without a main view to ask, this is false and the encode and bit rate part is left out.
  setup.showEncodeAndBitrate = mainView() && mainView()->GetNetHaveEnvodeAndMaxbit() != 0;
  setup.showChooseAll = true;
  if (!m_Parent()) return;
  // The table has to be filled before m_view.build, which makes the controls from it. Any notice
  // of automatic changes raised while building is then taken and dropped, so opening the page
  // shows no message.
  m_table.build(setup, m_Parent()->capabilities(), m_stream.m_iEncodeInfo);
  m_view.build(m_content);
  (void)m_table.takeAutoChangeTip();
  showResource();
  // The video standard gives the frame rates each channel's row offers.
  for (QWidget* control : m_view.controls()) {
    showsItem(configure::StreamEncodeBuffers::kSubItem, control);
    showsItem(configure::StreamEncodeBuffers::kVideoFormatItem, control);
  }
}

// Reuses the existing controls. Unlike the first build, a notice of automatic changes is shown to
// the operator here.
void ROV3NetworkItemView::UpdateSubstream() {
  m_table.refill(m_stream.m_iEncodeInfo);
  m_view.refresh();
  if (m_table.takeAutoChangeTip())
    UpdateInformation(GlobalFunctions::GetLocalString("Configure_Record_Alert_AutoChange"));
  showResource();
}

PageSaveBlock ROV3NetworkItemView::SaveSubStream() {
  // Must come before saveBlock, which packs m_table alone: a value still waiting in the view would
  // otherwise be missing from the block.
  m_view.takeUnreported();
  return PageSaveBlock::of(m_table.saveBlock());
}

// Builds the form from m_mail, top row first, with y counting upwards from the bottom of the
// document.
void ROV3NetworkItemView::SetupEmailUI() {
  m_receivers.clear();
  if (!m_content) return;
  const platform::Rect bounds = platform::ViewFrame::bounds(m_content);
  BaseNSScrollView* scroll = AddBaseScrollViewToView({0, 0, bounds.width, bounds.height}, 0, false, m_content);
  if (!scroll) return;
  scroll->setBackgroundColor(QColor(0x3c, 0x3c, 0x3c));
  const int n = m_mail.m_iReceiveAddressCount;
  // Six fixed rows, n receivers and space for the test button. For n = 3 this gives 11 x 40 + 20 =
  // 460: the first row is at y = 420, nine rows bring y to 60, and the button ends up at 55. A
  // taller viewport stretches the document, so the rows still begin at the top.
  const double docHeight = std::max(bounds.height, (n + 8) * kEmailRow + 20);
  auto* document = new QWidget;
  platform::ViewFrame::setFrame(document, {0, 0, bounds.width, docHeight});
  scroll->setDocumentView(document);
  double y = docHeight - kEmailRow;
  // Places the label, returns the frame for its control and moves y down one row. The order of the
  // calls is therefore the order on screen, and each call uses up a row.
  auto row = [&](const QString& label) {
    BaseNSLable* name = AddLableToView({40, y + 5, kEmailControlLeft - 60, 30}, label, 1, document);
    if (name) name->setTextColor(paleColor());
    const platform::Rect control{kEmailControlLeft, y + 5, kEmailControlWidth, 30};
    y -= kEmailRow;
    return control;
  };
  auto field = [&](const QString& label, const QString& value, int limit) {
    BaseNSLimitText* edit = AddSpecialEditToView(row(label), value, QString(), 1, document);
    if (edit) edit->SetupLengthLimit(0, limit);
    return edit;
  };
  const auto& info = m_mail.m_iMailSendInfo;
  m_server = field(GlobalFunctions::GetLocalString("Configure_Network_Email_SMTP"), info.server, 68);
  // Five characters hold the largest port, 65535. The value itself is checked when saving.
  m_port = field(GlobalFunctions::GetLocalString("Configure_Network_Email_Port"), QString::number(info.port), 5);
  if (m_port) m_port->SetupNumberLimit();
  m_sender = field(GlobalFunctions::GetLocalString("Configure_Network_Email_SendAddress"), info.name, 68);
  m_password = AddLimitPasswordEditToView(row(GlobalFunctions::GetLocalString("Configure_Network_Email_Password")),
                                          info.passwd, QString(), 1, document);
  if (m_password) m_password->SetupLengthLimit(0, 36);
  for (int k = 0; k < n; ++k) {
    const QString label =
        platform::TextFormat::fill(GlobalFunctions::GetLocalString("Configure_Network_Email_RevAddress"), {k + 1});
    m_receivers.emplace_back(field(label, m_mail.m_strReceiveAddress.value(k), 68));
  }
  m_ssl = AddBaseUISwitchToView(row(GlobalFunctions::GetLocalString("Configure_Network_Email_SSLCheck")),
                                info.bSSL != 0, 1, document);
  m_attach = AddBaseUISwitchToView(row(GlobalFunctions::GetLocalString("Configure_Network_Email_Attach")),
                                   m_mail.m_lAttachImage != 0, 1, document);
  y -= 10;
  m_test = AddButtonToView({kEmailControlLeft, y + 5, 90, 31},
                           GlobalFunctions::GetLocalString("Configure_Network_Email_Test"),
                           GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")),
                           GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), 0, document);
  if (m_test) {
    m_test->setTextColor(paleColor());
    connect(m_test, &BaseNSButton::clicked, this, [this] { EmailTestResponse(); });
  }
  // With y counting upwards, docHeight is the top edge, so this brings the server row into view.
  scroll->scrollPoint({0, docHeight});
  for (QWidget* control : std::initializer_list<QWidget*>{m_server, m_port, m_sender, m_password, m_ssl, m_test}) {
    showsItem(EmailRecords::kSendItem, control);
  }
  for (const auto& edit : m_receivers) showsItem(EmailRecords::kReceiverItem, edit);
  showsItem(EmailRecords::kAttachItem, m_attach);
}

// Fills only the rows that exist. If the receiver count has grown since the form was built,
// m_pReceiveAddress returns null for the extra ones and they are skipped until SetupUI rebuilds
// the form.
void ROV3NetworkItemView::UpdateEmail() {
  const auto& info = m_mail.m_iMailSendInfo;
  if (m_server) m_server->setText(info.server);
  if (m_port) m_port->setText(QString::number(info.port));
  if (m_ssl) m_ssl->setOn(info.bSSL != 0);
  if (m_sender) m_sender->setText(info.name);
  if (m_password) m_password->setText(info.passwd);
  if (m_attach) m_attach->setOn(m_mail.m_lAttachImage != 0);
  for (int k = 0; k < m_mail.m_iReceiveAddressCount; ++k) {
    if (BaseNSLimitText* edit = m_pReceiveAddress(k)) edit->setText(m_mail.m_strReceiveAddress.value(k));
  }
}

// Takes what the controls show now, for both saving and the test mail, and leaves m_mail
// unchanged. A missing control counts as off or empty; a missing receiver still adds an empty
// entry, so the later addresses keep their positions.
EmailRecords::Values ROV3NetworkItemView::emailValues() const {
  EmailRecords::Values v;
  v.ssl = m_ssl && m_ssl->isOn();
  v.port = m_port ? m_port->text() : QString();
  v.server = m_server ? m_server->text() : QString();
  v.name = m_sender ? m_sender->text() : QString();
  v.password = m_password ? m_password->text() : QString();
  for (const auto& edit : m_receivers) v.receivers.append(edit ? edit->text() : QString());
  v.attach = m_attach && m_attach->isOn();
  return v;
}

PageSaveBlock ROV3NetworkItemView::SaveEmail() {
  const EmailRecords::Values values = emailValues();
  // The port is checked before anything is packed, so a bad one refuses the whole block with its
  // own message.
  if (!EmailRecords::savedPort(values.port)) return PageSaveBlock::refused("Configure_Network_Email_Port_Invalid");
  return PageSaveBlock::of(m_mail.saveBlock(values));
}

// Tests the values on screen, whether or not they were saved. The outcome is reported separately
// through OnCheckEmailResult.
void ROV3NetworkItemView::EmailTestResponse() {
  MainViewInterface* main = mainView();
  if (!main || !m_Parent()) return;
  const auto record = EmailRecords::testRecord(emailValues());
  main->CheckEmail(m_Parent()->m_strDeviceUUID(), record.data(), static_cast<int>(record.size()));
}

void ROV3NetworkItemView::OnCheckEmailResult(bool result) {
  UpdateInformation(GlobalFunctions::GetLocalString(result ? "Configure_Network_Email_Test_Succeed"
                                                           : "Configure_Network_Email_Test_Failed"));
}
