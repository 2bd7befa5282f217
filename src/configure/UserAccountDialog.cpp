/*
 * Builds the form for adding or editing a user account and turns its boxes back into an Account.
 * The constructor lays out the controls and, for an edited account, fills them through show().
 * Save and cancel clicks go to the host, as do group and bind-MAC changes. accountToSave() then
 * reads the controls, while applyGroupPreset() and bindMacChanged() bring the form in line with a
 * changed group or switch. Rights travel both ways as a UserRights::Form, through formFromBoxes()
 * and showForm().
 */
#include "configure/UserAccountDialog.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/UserDialogHost.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/UserChecks.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"

#include <algorithm>

using configure::Account;
using configure::UserChecks;
using configure::UserRights;

namespace {
constexpr int kGridColumns = 8;

// Indexed by the same number as m_general and Form::general, so the order of the keys must match
// the rights; a swapped key would label the wrong right.
const char* const kGeneralKeys[UserRights::kGeneralCount] = {
    "Configure_Account_User_LogSearch",      "Configure_Account_User_System",
    "Configure_Account_User_ShutDown",       "Configure_Account_User_FileManagement",
    "Configure_Account_User_Diskmanagement", "Configure_Account_User_RemoteLogin",
    "Configure_Account_User_TwowayAudio",    "Configure_Account_User_DigitalDevice"};
const char* const kChannelRightKeys[UserRights::kChannelRightCount] = {
    "Configure_Account_User_ManualRecord", "Configure_Account_User_Playback",
    "Configure_Account_User_Backup",       "Configure_Account_User_Liveview",
    "Configure_Account_User_RemoteLiveview", "Configure_Account_User_PTZ"};
}  // namespace

// A null account means a new one. gridChannels() already reads m_host while m_panel is being
// initialised, so m_host has to be initialised before m_panel.
UserAccountDialog::UserAccountDialog(QWidget* page, UserDialogHost& host, const Account* edited)
    : m_host(host),
      m_editing(edited != nullptr),
      m_panel(page, kTag, "Configure_Account_User_Save", "Configure_Account_User_Cancel",
              bodyHeight(edited != nullptr, gridChannels())) {
  if (BaseNSButton* save = m_panel.confirmButton()) {
    save->setTag(m_editing ? 1 : 0);
    // The handler captures the host and a copy of the flag, not the dialog, so it does not depend
    // on this object while the host responds. The host must outlive the button.
    const bool editing = m_editing;
    QObject::connect(save, &BaseNSButton::clicked, save, [&host, editing] { host.SaveUserResponse(editing); });
  }
  if (BaseNSButton* cancel = m_panel.cancelButton())
    QObject::connect(cancel, &BaseNSButton::clicked, cancel, [&host] { host.CancelUserResponse(); });
  build(edited);
}

UserAccountDialog::~UserAccountDialog() {
  // Typed passwords do not outlive the dialog.
  for (BaseNSPasswordEdit* field : {m_passwordEdit.data(), m_confirmEdit.data()}) {
    if (field) field->setText(QStringLiteral(""));
  }
  // These controls report to objects supplied by the host; the links are cut so that nothing is
  // reported once the dialog is gone.
  if (m_groupCombo) m_groupCombo->setDelegate(nullptr);
  if (m_bindMac) m_bindMac->setDeleagte(nullptr);
}

long UserAccountDialog::channelCount() const {
  ConfigureFrameInterface* frame = m_host.DialogFrame();
  return frame ? frame->m_lVideoChannelCount() : 0;
}

// Limits the count to the size of the m_channels rows. Channels beyond kGridChannels get no box,
// while channelCount() still gives the full number.
int UserAccountDialog::gridChannels() const {
  return static_cast<int>(std::clamp<long>(channelCount(), 0, UserRights::kGridChannels));
}

bool UserAccountDialog::nvr() const {
  ConfigureFrameInterface* frame = m_host.DialogFrame();
  return frame && frame->m_bNVRDevice();
}

double UserAccountDialog::bodyHeight(bool editing, int channels) {
  // Rounds up to whole lines: 9 channels need (9 + 7) / 8 = 2, and none need 0. With 16 channels
  // and six channel rights, a new account comes to 6 + 2 + 4 + 6 * 3 = 30 rows. A row added in
  // build() must be counted here too.
  const int gridRows = (channels + kGridColumns - 1) / kGridColumns;
  const int rows = 6 + (editing ? 0 : 2) + 4 + UserRights::kChannelRightCount * (1 + gridRows);
  return UserDialogPanel::kRowSpacing * rows + 40;
}

void UserAccountDialog::build(const Account* edited) {
  constexpr double kRowHeight = UserDialogPanel::kRowHeight;
  BaseView_UI* body = m_panel.body();
  const int channels = gridChannels();
  const double w = m_panel.width();
  // The running line number that places everything below. title() moves it on, but label() does
  // not: the field next to it does so with row++, so a label has to be made before its field.
  int row = 0;
  auto y = [&](int r) { return m_panel.rowY(r); };
  auto title = [&](const char* key) {
    BaseView_UI::AddTitleLableToView({10, y(row), w / 2, kRowHeight}, GlobalFunctions::GetLocalString(key), 1, body);
    BaseView_UI::AddSperatorLineToView({10, y(row) - 4, w - 20, 2}, body);
    ++row;
  };
  auto label = [&](const char* key) {
    BaseView_UI::AddLableToView({30, y(row), w / 3, kRowHeight}, GlobalFunctions::GetLocalString(key), 1, body);
  };
  ConfigureFrameInterface* frame = m_host.DialogFrame();
  const configure::DeviceCapabilities* caps = frame ? &frame->capabilities() : nullptr;
  // Without a frame there are no capabilities, and lengthLimit() is handed 0.
  const int32_t nameMax = UserDialogPanel::lengthLimit(caps ? caps->m_lDeviceUserNameMaxLen() : 0);
  const int32_t passwordMax = UserDialogPanel::lengthLimit(caps ? caps->m_lDevicePasswordMaxLen() : 0);

  title("Configure_Account_User_Information");
  label("Configure_Account_User_Name");
  m_nameEdit =
      BaseView_UI::AddSpecialEditToView({w / 2, y(row++), 200, kRowHeight}, QStringLiteral(""), QString(), 1, body);
  if (m_nameEdit) m_nameEdit->SetupLengthLimit(0, nameMax);
  // An edited account gets no password fields; both pointers stay null, which the destructor and
  // accountToSave() allow for.
  if (!m_editing) {
    label("Configure_Account_User_Password");
    m_passwordEdit = BaseView_UI::AddLimitPasswordEditToView({w / 2, y(row++), 200, kRowHeight}, QStringLiteral(""),
                                                             QString(), 1, body);
    if (m_passwordEdit) m_passwordEdit->SetupLengthLimit(0, passwordMax);
    label("Configure_Account_User_ConfirmPassword");
    m_confirmEdit = BaseView_UI::AddLimitPasswordEditToView({w / 2, y(row++), 200, kRowHeight}, QStringLiteral(""),
                                                            QString(), 1, body);
    if (m_confirmEdit) m_confirmEdit->SetupLengthLimit(0, passwordMax);
  }
  label("Configure_Account_User_Type");
  // The values are the account's group numbers: 4 for normal, 2 for advanced. accountToSave()
  // writes the chosen one straight into the account.
  ComboItemArray groups{
      ComboItem::make(GlobalFunctions::GetLocalString("Configure_Account_User_Group_Normal"), 4, 4, 4),
      ComboItem::make(GlobalFunctions::GetLocalString("Configure_Account_User_Group_Advance"), 2, 2, 2)};
  m_groupCombo = BaseView_UI::AddComboToView({w / 2, y(row++), 200, kRowHeight}, groups, 0, 1, body);
  if (m_groupCombo) m_groupCombo->setDelegate(m_host.DialogComboOwner());
  label("Configure_Account_User_BindMac");
  m_bindMac = BaseView_UI::AddBaseUISwitchToView({w / 2, y(row++), 80, kRowHeight}, false, 1, body);
  if (m_bindMac) m_bindMac->setDeleagte(m_host.DialogSwitchOwner());
  label("Configure_Account_User_MAC");
  m_macEdit = new BaseUIMacEdit({w / 2, y(row++), 240, kRowHeight});
  platform::ViewFrame::addSubview(body, m_macEdit);
  // Starts as zeros and closed to input, matching the bind switch, which starts off.
  for (int i = 0; i < 6; ++i) m_macEdit->SetMacAddress(i, 0);
  m_macEdit->SetViewEnable(false);

  title("Configure_Account_User_General");
  const UserRights::Form defaults = UserRights::newAccount();
  for (int g = 0; g < UserRights::kGeneralCount; ++g) {
    // Only an NVR offers this right. Elsewhere its slot stays null, which formFromBoxes() reads as
    // not granted and showForm() passes over.
    if (g == UserRights::DigitalDevice && !nvr()) continue;
    // Three boxes to a line: right 7 lands in column 1 of the third line.
    const int column = g % 3;
    m_general[static_cast<size_t>(g)] =
        BaseView_UI::AddCheckBoxToView({30 + column * (w - 40) / 3, y(row), (w - 60) / 3, kRowHeight},
                                       GlobalFunctions::GetLocalString(kGeneralKeys[g]), defaults.general[g], 1, body);
    if (column == 2) ++row;
  }
  // Closes the last, partly filled line. With eight rights, 6 and 7 stand on a line that the loop
  // itself does not end.
  ++row;
  for (int r = 0; r < UserRights::kChannelRightCount; ++r) {
    m_channelRight[static_cast<size_t>(r)] = BaseView_UI::AddCheckBoxToView(
        {30, y(row), w / 2, kRowHeight}, GlobalFunctions::GetLocalString(kChannelRightKeys[r]), true, 1, body);
    BaseView_UI::AddSperatorLineToView({10, y(row) - 4, w - 20, 1}, body);
    ++row;
    for (int c = 0; c < channels; ++c) {
      const int column = c % kGridColumns;
      m_channels[static_cast<size_t>(r)][static_cast<size_t>(c)] = BaseView_UI::AddCheckBoxToView(
          {50 + column * (w - 60) / kGridColumns, y(row), (w - 60) / kGridColumns, kRowHeight},
          QString::asprintf("%d", c + 1), true, 1, body);
      // Moves on after the eighth box or the last channel. With exactly 8 channels both hold at
      // once, and the line still advances only once.
      if (column == kGridColumns - 1 || c + 1 == channels) ++row;
    }
  }
  // Has to come last, since it writes into the controls made above.
  if (edited) show(*edited);
}

void UserAccountDialog::show(const Account& account) {
  if (m_nameEdit) {
    m_nameEdit->setText(account.name());
    // The name is shown but cannot be altered; accountToSave() does not read it for an existing
    // account.
    m_nameEdit->setEnabled(false);
  }
  if (m_groupCombo) m_groupCombo->SetLongValue(static_cast<int32_t>(account.group()));
  if (m_bindMac) m_bindMac->setOn(account.bindMac() != 0);
  for (int i = 0; i < 6; ++i) m_macEdit->SetMacAddress(i, account.GetMacAddress(i));
  m_macEdit->SetViewEnable(account.bindMac() != 0);
  // The rights are read with the device kind in mind, as the digital device right has a box only
  // on an NVR.
  showForm(UserRights::of(account, nvr()));
}

// With from set, the result starts as a copy of that account, so its name and password and
// whatever the form does not show carry over, and listed is not consulted. Without it, name and
// passwords are checked first; a refusal returns nullopt and puts the reason in refusal, if given.
std::optional<Account> UserAccountDialog::accountToSave(const std::vector<Account>& listed, const Account* from,
                                                        QString* refusal) const {
  Account account;
  if (from) {
    account = *from;
  } else {
    ConfigureFrameInterface* frame = m_host.DialogFrame();
    const configure::DeviceCapabilities* caps = frame ? &frame->capabilities() : nullptr;
    const QString name = m_nameEdit ? m_nameEdit->getText() : QString();
    const QString password = m_passwordEdit ? m_passwordEdit->getText() : QString();
    const QString confirm = m_confirmEdit ? m_confirmEdit->getText() : QString();
    const QString refused = UserChecks::add(listed, name, password, confirm, caps ? caps->m_lDeviceUserNameMaxLen() : 0,
                                            caps ? caps->m_lDevicePasswordMaxLen() : 0);
    // An empty text from the check means the entries are accepted.
    if (!refused.isEmpty()) {
      if (refusal) *refusal = refused;
      return std::nullopt;
    }
    account.setName(name);
    account.setPassword(password);
  }
  // Falls back to 4, the normal group, if the group box is gone.
  account.setGroup(m_groupCombo ? static_cast<uint32_t>(m_groupCombo->GetLongValue()) : 4);
  account.setBindMac(m_bindMac && m_bindMac->isOn() ? 1 : 0);
  // The account takes the byte first and the index second, the reverse of the edit's
  // SetMacAddress(). The address is stored even when binding is off.
  for (int i = 0; i < 6; ++i) account.SetMacAddress(m_macEdit ? m_macEdit->GetMacAddress(i) : 0, i);
  // Passes the device's full channel count, not the grid's, so apply() can tell how many channels
  // exist beyond those with a box. It is also told whether the account is new.
  UserRights::apply(formFromBoxes(), nvr(), static_cast<int>(channelCount()), from == nullptr, account);
  return account;
}

BaseNSCheckBox* UserAccountDialog::generalBox(UserRights::General which) const {
  return which >= 0 && which < UserRights::kGeneralCount ? m_general[static_cast<size_t>(which)].data() : nullptr;
}

BaseNSCheckBox* UserAccountDialog::channelRightBox(UserRights::ChannelRight which) const {
  return which >= 0 && which < UserRights::kChannelRightCount ? m_channelRight[static_cast<size_t>(which)].data()
                                                              : nullptr;
}

BaseNSCheckBox* UserAccountDialog::channelBox(UserRights::ChannelRight which, int channel) const {
  // channelRightBox() also rejects a right out of range, so it must be asked before which is used
  // as an index.
  if (!channelRightBox(which) || channel < 0 || channel >= UserRights::kGridChannels) return nullptr;
  return m_channels[static_cast<size_t>(which)][static_cast<size_t>(channel)].data();
}

// A right without a box counts as not granted, including channels past those the device has.
UserRights::Form UserAccountDialog::formFromBoxes() const {
  UserRights::Form form;
  for (int g = 0; g < UserRights::kGeneralCount; ++g) {
    const auto* box = m_general[static_cast<size_t>(g)].data();
    form.general[g] = box && box->GetCheckState();
  }
  for (int r = 0; r < UserRights::kChannelRightCount; ++r) {
    const auto* box = m_channelRight[static_cast<size_t>(r)].data();
    form.channelRight[r] = box && box->GetCheckState();
    for (int c = 0; c < UserRights::kGridChannels; ++c) {
      const auto* channel = m_channels[static_cast<size_t>(r)][static_cast<size_t>(c)].data();
      form.channels[r][c] = channel && channel->GetCheckState();
    }
  }
  return form;
}

// Values without a box are dropped, so a form shown and then read back holds false for them.
void UserAccountDialog::showForm(const UserRights::Form& form) {
  for (int g = 0; g < UserRights::kGeneralCount; ++g) {
    if (auto* box = m_general[static_cast<size_t>(g)].data()) box->SetCheckState(form.general[g]);
  }
  for (int r = 0; r < UserRights::kChannelRightCount; ++r) {
    if (auto* box = m_channelRight[static_cast<size_t>(r)].data()) box->SetCheckState(form.channelRight[r]);
    for (int c = 0; c < UserRights::kGridChannels; ++c) {
      if (auto* box = m_channels[static_cast<size_t>(r)][static_cast<size_t>(c)].data()) {
        box->SetCheckState(form.channels[r][c]);
      }
    }
  }
}

void UserAccountDialog::applyGroupPreset() {
  if (!m_groupCombo) return;
  // Starts from the boxes as they stand, so whatever the preset leaves untouched keeps the
  // operator's choice.
  UserRights::Form form = formFromBoxes();
  UserRights::applyGroupPreset(static_cast<uint32_t>(m_groupCombo->GetLongValue()), form);
  showForm(form);
}

void UserAccountDialog::bindMacChanged() {
  // Only opens or closes the address to input and writes no bytes to it.
  if (m_bindMac && m_macEdit) m_macEdit->SetViewEnable(m_bindMac->isOn());
}
