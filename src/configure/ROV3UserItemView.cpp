/*
 * Keeps the recorder's accounts in m_list, changes them there, and writes them back only when the
 * page is saved. OnConfigureCommand reads the table, SetupUI builds the buttons the signed-in user
 * may have, and their handlers check the request before opening a dialog or asking for
 * confirmation. The button handlers open a dialog only when neither is open. The dialogs report
 * back through the save and cancel methods, which end in closeDialog. m_editedRow is the row under
 * edit, or -1 when there is none.
 */
#include "configure/ROV3UserItemView.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/records/ConfigureLog.h"
#include "configure/records/UserChecks.h"
#include "configure/records/UserTable.h"
#include "device/UserGroup.h"
#include "pages/MainViewInterface.h"
#include "pages/ReplyBytes.h"
#include "platform/AlertService.h"
#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

using configure::Account;
using configure::UserChecks;
using configure::UserRights;
using configure::UserTable;

namespace {
constexpr double kUserLeft = 40;
constexpr double kUserRowHeight = 30;
constexpr uint32_t kAdministrator = static_cast<uint32_t>(device::UserGroup::kAdministrator);
}  // namespace

ROV3UserItemView::ROV3UserItemView(const platform::Rect& frame) : ConfigureItemBaseView(frame) {
  replyItemIsTable(UserTable::kItem);
}

ROV3UserItemView::~ROV3UserItemView() { qCInfo(lcConfigure) << "User dealloc"; }

// Takes the key of a localized text, not the text; the refusals returned by UserChecks and the
// dialogs are passed on as such keys.
void ROV3UserItemView::alert(const QString& key) { GlobalFunctions::ShowMessageAlert(GlobalFunctions::GetLocalString(key)); }

// ---- hooks

void ROV3UserItemView::QueryConfigureItem(bool defaults) {
  if (m_Parent()) m_Parent()->QuertyConfigureItem({UserTable::kItem}, defaults);
}

void ROV3UserItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  if (item == UserTable::kItem) m_list.read(replyBytes(data, length));
}

// Looks the signed-in user up by name on every call instead of keeping a row, since rows shift
// when accounts are removed or the table is read again. A negative result means no frame, no main
// view or no account of that name, and must be tested before m_list.at.
int ROV3UserItemView::currentAccount() const {
  MainViewInterface* main = m_Parent() ? m_Parent()->m_Parent() : nullptr;
  if (!main) return -1;
  return UserTable::indexOfName(m_list.accounts(), main->GetUserName(m_Parent()->m_strDeviceUUID()).toUtf8());
}

void ROV3UserItemView::SetupUI() {
  // The page is built once, so the choice of buttons is final. The account table has to be read
  // before the first call: with an empty list no account matches, and an administrator would get
  // the password button alone.
  if (m_built) return;
  m_built = true;
  if (m_pBaseViewDefaultBtn()) m_pBaseViewDefaultBtn()->hide();
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width - 2 * kUserLeft;
  double y = bounds.height - m_fTopPosition - 10 - kUserRowHeight;
  AddTitleLableToView({kUserLeft, y, w / 2, kUserRowHeight},
                      GlobalFunctions::GetLocalString("Configure_Account_UI_UserList"), 1, this);
  AddSperatorLineToView({kUserLeft, y - 4, w, 2}, this);

  y -= kUserRowHeight + 15;
  const int current = currentAccount();
  // The index is tested first, so at() is not called with -1.
  const bool admin = current >= 0 && m_list.at(current).group() == kAdministrator;
  struct Button {
    const char* key;
    void (ROV3UserItemView::*action)();
  };
  std::vector<Button> buttons;
  if (admin) {
    buttons = {{"Configure_Account_UI_Add", &ROV3UserItemView::AddUserResponse},
               {"Configure_Account_UI_Delete", &ROV3UserItemView::DeleteUserResponse},
               {"Configure_Account_UI_Setup", &ROV3UserItemView::SetupUserResponse}};
  }
  buttons.push_back({"Configure_Account_UI_ChangePassword", &ROV3UserItemView::ChangeUserPasswordResponse});
  double x = kUserLeft + w;
  // Placed from the right edge leftward, last button first, 150 apart with 140 of width. With w =
  // 700 the edge is 740: the password button lands at 590, then setup at 440, delete at 290 and
  // add at 140. A user who is no administrator has just the one at 590.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    x -= 150;
    BaseNSButton* b =
        AddButtonToView({x, y, 140, 31}, GlobalFunctions::GetLocalString(it->key),
                        GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr, 0, this);
    if (!b) continue;
    b->setTextColor(QColor::fromRgbF(0.855f, 0.855f, 0.855f));
    b->setFont(platform::Fonts::boldSystemFont());
    // Copied out because the buttons vector is gone when a click arrives; the lambda keeps its own
    // copy.
    const auto action = it->action;
    connect(b, &BaseNSButton::clicked, this, [this, action] { (this->*action)(); });
    // Inserting at the front undoes the reversed loop, so pageButton(0) is the leftmost: add for
    // an administrator, change password for other users.
    m_buttons.insert(m_buttons.begin(), b);
  }

  y -= kUserRowHeight + 10;
  m_list.build(this, kUserLeft, y, w, kUserRowHeight);
}

BaseNSButton* ROV3UserItemView::pageButton(int index) const {
  return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[static_cast<size_t>(index)].data()
                                                                   : nullptr;
}

void ROV3UserItemView::DefaultResponse() { QueryConfigureItem(true); }

PageSaveBlock ROV3UserItemView::SaveBlock() {
  // A save replaces the whole table, so writing a list that was not read from the recorder would
  // wipe the accounts it holds.
  if (!m_list.tableRead()) {
    qCInfo(lcConfigure) << "user table save without a read table listing an account, refused";
    return PageSaveBlock::unwritable();
  }
  return PageSaveBlock::of(UserTable::saveBlock(m_list.accounts()));
}

void ROV3UserItemView::DoCloseWork() {
  if (m_userDialog) CancelUserResponse();
}

// ---- page buttons

void ROV3UserItemView::AddUserResponse() {
  if (dialogOpen()) return;
  // canAdd answers with an empty string when an account may be added, otherwise with the key of
  // the reason.
  if (const QString refused = UserChecks::canAdd(m_list.accounts()); !refused.isEmpty()) {
    alert(refused);
    return;
  }
  InitUserUI(false);
}

void ROV3UserItemView::DeleteUserResponse() {
  const int row = m_list.selectedRow();
  if (row < 0) {
    alert(QStringLiteral("Configure_Account_Select_Alert"));
    return;
  }
  platform::AlertRequest request;
  request.message = GlobalFunctions::GetLocalString("Configure_Account_Delete_Alert");
  request.defaultButton = GlobalFunctions::GetLocalString("Configure_Account_Delete_Alert_OK");
  request.alternateButton = GlobalFunctions::GetLocalString("Configure_Account_Delete_Alert_Cancel");
  // The answer comes later, and the table may have changed by then, so the account's id is
  // captured and not its row. If row 3 is asked about and row 1 goes meanwhile, the id leads to
  // row 2.
  const int id = m_list.idOf(row);
  platform::AlertService::show(request, platform::AlertReply(this, [this, id](int answer) { deleteAnswered(answer, id); }));
}

void ROV3UserItemView::deleteAnswered(int answer, int id) {
  qCInfo(lcConfigure) << "user delete answered" << answer;
  if (answer != platform::kAlertDefault) return;
  // Looked up afresh; a negative row means the account went away while the question was open. The
  // administrator test is made on this row, after the answer, and the removal touches only the
  // list until the page is saved.
  const int row = m_list.rowOf(id);
  if (row < 0) return;
  if (m_list.at(row).group() == kAdministrator) {
    alert(QStringLiteral("Configure_Account_Delete_Admin"));
    return;
  }
  m_list.remove(row);
}

void ROV3UserItemView::SetupUserResponse() {
  if (dialogOpen()) return;
  const int row = m_list.selectedRow();
  if (row < 0) {
    alert(QStringLiteral("Configure_Account_Select_Alert"));
    return;
  }
  if (m_list.at(row).group() == kAdministrator) {
    alert(QStringLiteral("Configure_Account_Change_Admin"));
    return;
  }
  // Has to be set before InitUserUI(true), which reads the account at this row.
  m_editedRow = row;
  InitUserUI(true);
}

void ROV3UserItemView::ChangeUserPasswordResponse() {
  if (dialogOpen()) return;
  InitPasswordUI();
}

// ---- dialogs

void ROV3UserItemView::InitUserUI(bool editing) {
  if (!editing) m_editedRow = -1;
  // A null account makes the dialog start a new one. The pointer leads into the list and holds
  // only while the list is unchanged, so SaveUserResponse fetches the account again by its row.
  m_userDialog = std::make_unique<UserAccountDialog>(this, *this, editing ? &m_list.at(m_editedRow) : nullptr);
}

void ROV3UserItemView::InitPasswordUI() {
  m_editedRow = -1;
  const int current = currentAccount();
  // Null when the signed-in user is not in the table; SaveUserPassword then returns without a
  // change.
  m_passwordDialog = std::make_unique<UserPasswordDialog>(this, *this, current >= 0 ? &m_list.at(current) : nullptr);
}

void ROV3UserItemView::closeDialog() {
  // Fetched first, because m_pBaseView goes through the dialogs that the next two lines destroy.
  // The QPointer covers a panel that is deleted along with its dialog. A dialog that calls cancel
  // or save is itself destroyed here and must not use its members once the call returns.
  const QPointer<BaseView_UI> panel = m_pBaseView();
  m_userDialog.reset();
  m_passwordDialog.reset();
  if (panel) platform::ViewFrame::removeFromSuperview(panel);
  m_editedRow = -1;
}

void ROV3UserItemView::CancelUserResponse() { closeDialog(); }

void ROV3UserItemView::CancelUserPassword() { closeDialog(); }

// The account dialog is asked first, then the password dialog; with neither open the result is
// null. The field accessors below follow the same order.
BaseView_UI* ROV3UserItemView::m_pBaseView() const {
  if (m_userDialog) return m_userDialog->panel();
  return m_passwordDialog ? m_passwordDialog->panel() : nullptr;
}

BaseNSLimitText* ROV3UserItemView::m_pUserNameEdit() const {
  if (m_userDialog) return m_userDialog->nameEdit();
  return m_passwordDialog ? m_passwordDialog->nameEdit() : nullptr;
}

BaseNSPasswordEdit* ROV3UserItemView::m_pUserPasswordEdit() const {
  if (m_userDialog) return m_userDialog->passwordEdit();
  return m_passwordDialog ? m_passwordDialog->passwordEdit() : nullptr;
}

BaseNSPasswordEdit* ROV3UserItemView::m_pConfirmUserPasswordEdit() const {
  if (m_userDialog) return m_userDialog->confirmEdit();
  return m_passwordDialog ? m_passwordDialog->confirmEdit() : nullptr;
}

BaseNSPasswordEdit* ROV3UserItemView::m_pOldUserPasswordEdit() const {
  return m_passwordDialog ? m_passwordDialog->oldPasswordEdit() : nullptr;
}

BaseNSCheckBox* ROV3UserItemView::generalBox(UserRights::General which) const {
  return m_userDialog ? m_userDialog->generalBox(which) : nullptr;
}

BaseNSCheckBox* ROV3UserItemView::channelRightBox(UserRights::ChannelRight which) const {
  return m_userDialog ? m_userDialog->channelRightBox(which) : nullptr;
}

BaseNSCheckBox* ROV3UserItemView::channelBox(UserRights::ChannelRight which, int channel) const {
  return m_userDialog ? m_userDialog->channelBox(which, channel) : nullptr;
}

// The tag is ignored: while the account dialog is open, a combo change applies the preset of the
// chosen group.
void ROV3UserItemView::ComboBoxNotify(int32_t /*tag*/) {
  if (m_userDialog) m_userDialog->applyGroupPreset();
}

void ROV3UserItemView::BaseUISwitchDelegate_StateChange() {
  if (m_userDialog) m_userDialog->bindMacChanged();
}

void ROV3UserItemView::SaveUserResponse(bool editing) {
  if (!m_userDialog) return;
  // The table may have been read again while the dialog was open, so the row is checked before it
  // is used.
  if (editing && !m_list.contains(m_editedRow)) return;
  QString refused;
  const std::optional<Account> account =
      m_userDialog->accountToSave(m_list.accounts(), editing ? &m_list.at(m_editedRow) : nullptr, &refused);
  // No account means the input was refused, with the reason's key in refused. The dialog stays
  // open so the operator can correct the entries.
  if (!account) {
    alert(refused);
    return;
  }
  if (editing) {
    m_list.replace(m_editedRow, *account);
  } else {
    m_list.append(*account);
  }
  closeDialog();
}

void ROV3UserItemView::SaveUserPassword() {
  if (!m_passwordDialog) return;
  const int current = currentAccount();
  if (current < 0) return;
  // Checked against the account as it is in the list now. An empty result means accepted;
  // otherwise the dialog stays open with its input.
  if (const QString refused = m_passwordDialog->check(m_list.at(current)); !refused.isEmpty()) {
    alert(refused);
    return;
  }
  // Read before closeDialog, which destroys the dialog holding the text. The new password stays in
  // the list until the page is saved.
  m_list.at(current).setPassword(m_passwordDialog->newPassword());
  closeDialog();
}
