/*
 * Shows the device's basic settings and turns the edited controls back into a block to save.
 * Replies fill m_settings, SetupUI builds the rows and showValues copies the settings into them;
 * block reads the controls into a copy. Each combo has a Choice that remembers its entries, the
 * value held by the device and whether the user has picked since. A changed video format is
 * confirmed first: SaveBlock answers that it is asking, and the user's consent starts the Save a
 * second time through the frame. A refill of the page in between withdraws the question.
 */
#include "configure/ROV3BasicItemView.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/records/ConfigureLog.h"
#include "configure/records/DeviceCapabilities.h"
#include "pages/ReplyBytes.h"
#include "platform/AlertService.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseView_UI.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"

#include <algorithm>
#include <utility>

using configure::BasicChoices;
using configure::BasicSettings;

namespace {
constexpr double kBasicLeft = 50;
constexpr double kBasicRowSpacing = 40;
constexpr double kBasicRowHeight = 30;
constexpr double kControlWidth = 200;

ComboItemArray itemsOf(const std::vector<configure::BasicChoice>& entries) {
  ComboItemArray items;
  for (const auto& e : entries) {
    // A localised entry's text is a key to look up; other texts are shown as they stand.
    const QString title = e.localised ? GlobalFunctions::GetLocalString(e.text) : e.text;
    items.append(ComboItem::make(title, static_cast<int32_t>(e.value), static_cast<int32_t>(e.value), e.value));
  }
  return items;
}
}  // namespace

ROV3BasicItemView::ROV3BasicItemView(const platform::Rect& frame) : ConfigureItemBaseView(frame) {}

ROV3BasicItemView::~ROV3BasicItemView() {
  // The question's answer acts on this page, so an open question goes away with it.
  withdrawConfirmation();
  qCInfo(lcConfigure) << "Basic dealloc";
}

BaseNSComboBox* ROV3BasicItemView::combo(Combo which) const {
  // 0 is not a combo, so it gives null like a number from kCombos on; the same range is checked in
  // ComboBoxNotify.
  return which > 0 && which < kCombos ? choice(which).combo.data() : nullptr;
}

void ROV3BasicItemView::QueryConfigureItem(bool defaults) {
  if (m_Parent()) m_Parent()->QuertyConfigureItem(BasicSettings::queryList(), defaults);
}

void ROV3BasicItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  m_settings.read(item, replyBytes(data, length));
}

// Rows count down from the top while y grows upwards. With a height of 600, row 0 is at 600 - 20 -
// 40 = 540 and row 1 at 500. Without content the height counts as 0.
double ROV3BasicItemView::rowY(int row) const {
  const double h = m_content ? platform::ViewFrame::bounds(m_content).height : 0;
  return h - 20 - kBasicRowSpacing * (row + 1);
}

void ROV3BasicItemView::titleRow(int row, const char* key) {
  const double w = platform::ViewFrame::bounds(m_content).width;
  AddTitleLableToView({kBasicLeft, rowY(row), w / 2, kBasicRowHeight}, GlobalFunctions::GetLocalString(key), 1,
                      m_content);
  AddSperatorLineToView({kBasicLeft, rowY(row) - 4, w - 2 * kBasicLeft, 2}, m_content);
}

void ROV3BasicItemView::labelRow(int row, const char* key) {
  const double w = platform::ViewFrame::bounds(m_content).width;
  AddLableToView({kBasicLeft + 30, rowY(row), w / 2 - kBasicLeft - 30, kBasicRowHeight},
                 GlobalFunctions::GetLocalString(key), 1, m_content);
}

// The choice's entries must be filled before this is called, because the combo's items are made
// from them here.
BaseNSComboBox* ROV3BasicItemView::comboRow(int row, const char* key, Combo which, double width, bool upwards) {
  labelRow(row, key);
  const double w = platform::ViewFrame::bounds(m_content).width;
  Choice& c = choice(which);
  c.combo = AddComboToView({w / 2, rowY(row), width, kBasicRowHeight}, itemsOf(c.entries), 0, which, m_content);
  if (c.combo) {
    // The tag is the Combo value itself, which lets ComboBoxNotify find the choice that was
    // picked.
    c.combo->setTag(which);
    c.combo->setDelegate(this);
    if (upwards) c.combo->SetPopoverUpShow();
  }
  return c.combo;
}

void ROV3BasicItemView::SetupUI() {
  // Comes first: the rebuild replaces the controls that an open question refers to.
  refilled();
  if (m_content) platform::ViewFrame::removeFromSuperview(m_content);
  // Without a parent each capability below is passed on as 0, so the page can still be built.
  const configure::DeviceCapabilities* caps = m_Parent() ? &m_Parent()->capabilities() : nullptr;
  choice(VideoFormat).entries = BasicChoices::videoFormats(caps ? caps->m_lSupportVideoFormat() : 0);
  choice(MaxClients).entries = BasicChoices::maxClients(caps ? caps->m_lSupportMaxClientNum() : 0);
  choice(VideoOutput).entries = BasicChoices::videoOutputs(caps ? caps->m_lDeviceSuppportResolution() : 0);
  choice(ScreenSaver).entries = BasicChoices::screenSavers();
  choice(DateFormat).entries = BasicChoices::dateFormats();
  choice(HourFormat).entries = BasicChoices::hourFormats();
  choice(TimeZone).entries = BasicChoices::timeZones();

  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double visible = bounds.height - m_fTopPosition;
  BaseNSScrollView* scroll = AddBaseScrollViewToView({0, 0, bounds.width, visible}, 0, false, this);
  // A small window scrolls instead of squeezing the rows. The last row, number 12, lies at height
  // - 540, so the document needs at least 540 points to hold it.
  const double contentHeight = std::max(visible, kMinContentHeight);
  m_content = new BaseView_UI({0, 0, bounds.width - 15, contentHeight});
  if (scroll) {
    scroll->setDocumentView(m_content);
    // Y grows upwards, so the document's full height is its top; the page opens on the first row.
    scroll->scrollPoint({0, contentHeight});
  }
  const double w = bounds.width - 15;
  int row = 0;
  titleRow(row++, "Configure_Basic_Title");
  labelRow(row, "Configure_Basic_DeviceName");
  // The label takes row as it is and the control then advances it, so both land on the same line.
  // Each new row must advance it exactly once.
  m_name = AddSpecialEditToView({w / 2, rowY(row++), kControlWidth, kBasicRowHeight}, QString(), QString(), 1, m_content);
  const uint32_t nameMax = caps ? caps->m_lDeviceNameMaxLen() : 0;
  // The limit is unsigned and the control takes a signed one: 0xFFFFFFFF would become -1 without
  // the cap at 0x7FFFFFFF.
  if (m_name) m_name->SetupLengthLimit(0, static_cast<int32_t>(std::min<uint32_t>(nameMax, 0x7FFFFFFF)));
  labelRow(row, "Configure_Basic_DeviceID");
  m_id = AddSpecialEditToView({w / 2, rowY(row++), kControlWidth, kBasicRowHeight}, QString(), QString(), 1, m_content);
  // The device number is limited to what fits in 16 bits.
  if (m_id) m_id->SetupNumberRangeLimit(0, 65535);
  comboRow(row++, "Configure_Basic_VideoFormat", VideoFormat, kControlWidth, false);
  labelRow(row, "Configure_Basic_PWDCheck");
  m_passwordCheck = AddBaseUISwitchToView({w / 2, rowY(row++), 80, kBasicRowHeight}, false, 1, m_content);
  labelRow(row, "Configure_Basic_SystemTime");
  m_systemTime = AddBaseUISwitchToView({w / 2, rowY(row++), 80, kBasicRowHeight}, false, 1, m_content);
  comboRow(row++, "Configure_Basic_MaxOnlineUser", MaxClients, kControlWidth, false);
  comboRow(row++, "Configure_Basic_VideoOutput", VideoOutput, kControlWidth, false);
  comboRow(row++, "Configure_Basic_ScreenSaver", ScreenSaver, kControlWidth, false);
  titleRow(row++, "Configure_Basic_DateTime");
  comboRow(row++, "Configure_Basic_DateFormat", DateFormat, kControlWidth, false);
  comboRow(row++, "Configure_Basic_TimeFormat", HourFormat, kControlWidth, false);
  // Twice as wide as the others where the page has the room, never past its edge.
  comboRow(row++, "Configure_Basic_TimeZone", TimeZone, std::min(2 * kControlWidth, w / 2 - 20), true);

  showsItem(BasicSettings::DeviceName, m_name);
  showsItem(BasicSettings::DeviceId, m_id);
  showsItem(BasicSettings::VideoFormat, combo(VideoFormat));
  showsItem(BasicSettings::PasswordCheck, m_passwordCheck);
  showsItem(BasicSettings::SystemTime, m_systemTime);
  showsItem(BasicSettings::MaxClients, combo(MaxClients));
  showsItem(BasicSettings::VideoOutput, combo(VideoOutput));
  showsItem(BasicSettings::ScreenSaveTime, combo(ScreenSaver));
  showsItem(BasicSettings::DateFormat, combo(DateFormat));
  showsItem(BasicSettings::HourFormat, combo(HourFormat));
  showsItem(BasicSettings::TimeZone, combo(TimeZone));
  showValues();
  // The values a Save is compared with: a different format asks for consent, and each difference
  // decides whether format or output goes into the block.
  m_oldVideoFormat = m_settings.m_lVideoFormat;
  m_oldResolution = m_settings.m_lVGAResolution;
}

void ROV3BasicItemView::UpdateUI() {
  // A reply can come before the page is built; the settings are kept and SetupUI shows them later.
  if (!m_content) return;
  refilled();
  showValues();
}

void ROV3BasicItemView::showValues() {
  if (m_name) m_name->setText(m_settings.m_strDeviceName.isNull() ? QStringLiteral("") : m_settings.m_strDeviceName);
  if (m_id) m_id->setText(QString::number(m_settings.m_lDeviceID));
  if (m_passwordCheck) m_passwordCheck->setOn(m_settings.m_lPasswordCheck == 1);
  if (m_systemTime) m_systemTime->setOn(m_settings.m_lOSDEnable == 1);
  setChoice(VideoFormat, m_settings.m_lVideoFormat);
  setChoice(MaxClients, m_settings.m_lMaxClientNum);
  setChoice(VideoOutput, m_settings.m_lVGAResolution);
  setChoice(ScreenSaver, m_settings.m_lScreenSaveTime);
  setChoice(DateFormat, m_settings.m_lDateFormat);
  setChoice(HourFormat, m_settings.m_lHourFormat);
  setChoice(TimeZone, m_settings.m_lTimeZone);
}

// Makes the device's value the held one and forgets an earlier pick, so a refill discards choices
// that were not saved.
void ROV3BasicItemView::setChoice(Combo which, uint32_t value) {
  Choice& c = choice(which);
  c.held = value;
  c.picked = false;
  if (c.combo) c.combo->SetLongValue(static_cast<int32_t>(value));
}

// Keeps a device value the list does not offer from being overwritten by a Save. If the device
// holds 7 and the entries are 1 to 3, then 7 is returned until the user picks; after a pick of 2,
// it is 2. Without a combo or entries the held value is the only one there is.
uint32_t ROV3BasicItemView::choiceValue(Combo which) const {
  const Choice& c = choice(which);
  if (!c.combo || c.entries.empty()) return c.held;
  if (!c.picked && !BasicChoices::carries(c.entries, c.held)) return c.held;
  return static_cast<uint32_t>(c.combo->GetLongValue());
}

void ROV3BasicItemView::ComboBoxNotify(int32_t tag) {
  if (tag > 0 && tag < kCombos) choice(static_cast<Combo>(tag)).picked = true;
}

void ROV3BasicItemView::DefaultResponse() { QueryConfigureItem(true); }

// Unchanged formats and agreed changes go straight to block. Otherwise it returns at once with
// askingFirst, and the save happens, if at all, from the answer's callback.
PageSaveBlock ROV3BasicItemView::SaveBlock() {
  if (!m_content) return PageSaveBlock::unwritable();
  if (choiceValue(VideoFormat) == m_oldVideoFormat || m_standardAgreed) return block();
  platform::AlertRequest request;
  request.message = GlobalFunctions::GetLocalString("Configure_Basic_Alert");
  request.defaultButton = GlobalFunctions::GetLocalString("Configure_Basic_Alert_OK");
  request.alternateButton = GlobalFunctions::GetLocalString("Configure_Basic_Alert_Cancel");
  m_confirmation = platform::AlertService::show(
      request, platform::AlertReply(this, [this](int answer) {
        // Cleared before SavePage runs: a refill during that Save would otherwise take the
        // answered question for an open one and report a failure.
        m_confirmation = 0;
        qCInfo(lcConfigure) << "video standard change answered" << answer;
        // Any answer but the default button leaves everything unsaved, with the user's pick still
        // in the combo.
        if (answer != platform::kAlertDefault || !m_Parent()) return;
        // The frame takes the Save again, this time with the change agreed.
        m_standardAgreed = true;
        m_Parent()->SavePage(*this);
        // The consent covers this one Save; a later Save with a changed format asks again.
        m_standardAgreed = false;
      }));
  return PageSaveBlock::askingFirst();
}

void ROV3BasicItemView::DoCloseWork() { withdrawConfirmation(); }

// Takes the video standard question off the screen; false when none was open.
bool ROV3BasicItemView::withdrawConfirmation() {
  // The ticket is zeroed as it is taken, so a second call, such as the destructor's after
  // DoCloseWork, finds nothing to withdraw.
  const platform::AlertService::Ticket ticket = std::exchange(m_confirmation, 0);
  if (ticket) platform::AlertService::withdraw(ticket);
  return ticket != 0;
}

// The controls now show what a reply brought: a video standard question
// still open asks about a choice they no longer hold. It goes, unanswered,
// and the tip says that the Save it came from saved nothing.
void ROV3BasicItemView::refilled() {
  // Without an open question a refill is ordinary and gives no tip.
  if (!withdrawConfirmation()) return;
  qCInfo(lcConfigure) << "the page was refilled while the video standard change was asked: nothing saved";
  UpdateInformation(GlobalFunctions::GetLocalString("Configure_Save_Failed"));
}

PageSaveBlock ROV3BasicItemView::block() {
  // A copy, so that m_settings keeps what the device reported even when the Save is refused or
  // fails. Fields without a control are carried over unchanged.
  BasicSettings values = m_settings;
  // Text that is not a number, an empty one included, gives 0.
  values.m_lDeviceID = m_id ? m_id->getText().toUInt() : 0;
  values.m_strDeviceName = m_name ? m_name->getText() : QString();
  // An empty name stops the Save before a block is made, and the user gets the message of this
  // key.
  if (values.m_strDeviceName.isEmpty()) return PageSaveBlock::refused("Configure_Basic_Alert_DeviceNameNil");
  values.m_lVideoFormat = choiceValue(VideoFormat);
  values.m_lPasswordCheck = m_passwordCheck && m_passwordCheck->isOn() ? 1 : 0;
  values.m_lDateFormat = choiceValue(DateFormat);
  values.m_lHourFormat = choiceValue(HourFormat);
  values.m_lTimeZone = choiceValue(TimeZone);
  values.m_lOSDEnable = m_systemTime && m_systemTime->isOn() ? 1 : 0;
  values.m_lScreenSaveTime = choiceValue(ScreenSaver);
  values.m_lVGAResolution = choiceValue(VideoOutput);
  values.m_lMaxClientNum = choiceValue(MaxClients);
  // Both are compared with the values from SetupUI, not with m_settings: an old output of 3 and a
  // choice of 5 sends the output, an equal choice leaves it out.
  const bool withFormat = values.m_lVideoFormat != m_oldVideoFormat;
  const bool withOutput = values.m_lVGAResolution != m_oldResolution;
  const uint32_t resolution = values.m_lVGAResolution;
  // The output goes until the device took it: a refused or unanswered
  // save sends it again.
  PageSaveBlock save = PageSaveBlock::of(values.saveBlock(withFormat, withOutput));
  // Captures the resolution that was sent, because the combo may show another one by the time the
  // device accepts. Only then does it become the value that later Saves are compared with.
  save.accepted = [this, withOutput, resolution] {
    if (withOutput) m_oldResolution = resolution;
  };
  return save;
}
