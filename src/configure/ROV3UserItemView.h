#pragma once

#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPasswordEdit.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseUIMacEdit.h"
#include "ui/BaseUISwitchDelegate.h"
#include "ui/COMBOBOXNOTIFY.h"
#include "ui/NewTableView.h"

#include <QPointer>

#include <memory>
#include <vector>

#include "configure/ConfigureItemBaseView.h"
#include "configure/UserAccountDialog.h"
#include "configure/UserAccountList.h"
#include "configure/UserDialogHost.h"
#include "configure/UserPasswordDialog.h"
#include "configure/records/Account.h"
#include "configure/records/UserRights.h"

class BaseView_UI;

// The users page: the recorder's accounts (item 278) in a table; an
// administrator adds, deletes and edits accounts, every user changes the
// password of their own account; Save writes the whole table of 64 slots.
// Passwords never reach the table, a log line or a hover text. The list,
// the account dialog and the password dialog are classes of their own; the
// page holds the buttons and decides what the operator may do.
class ROV3UserItemView : public ConfigureItemBaseView,
                         public COMBOBOXNOTIFY,
                         public BaseUISwitchDelegate,
                         public UserDialogHost {
  Q_OBJECT
 public:
  static constexpr int kUserDialogTag = UserAccountDialog::kTag;
  static constexpr int kPasswordDialogTag = UserPasswordDialog::kTag;

  explicit ROV3UserItemView(const platform::Rect& frame);
  ~ROV3UserItemView() override;

  void QueryConfigureItem(bool defaults) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number) override;
  void SetupUI() override;
  void DefaultResponse() override;
  PageSaveBlock SaveBlock() override;
  void DoCloseWork() override;

  void AddUserResponse();
  void DeleteUserResponse();
  void SetupUserResponse();
  void ChangeUserPasswordResponse();
  void SaveUserResponse(bool editing) override;
  void CancelUserResponse() override;
  void SaveUserPassword() override;
  void CancelUserPassword() override;
  void ComboBoxNotify(int32_t tag) override;
  void BaseUISwitchDelegate_StateChange() override;

  // What the dialogs are given.
  ConfigureFrameInterface* DialogFrame() const override { return m_Parent(); }
  COMBOBOXNOTIFY* DialogComboOwner() override { return this; }
  BaseUISwitchDelegate* DialogSwitchOwner() override { return this; }

  // For tests and the dialogs.
  const std::vector<configure::Account>& accounts() const { return m_list.accounts(); }
  int currentAccount() const;
  NewTableView* m_pUserTable() const { return m_list.table(); }
  QString cellText(int row, int column) const { return m_list.cellText(row, column); }
  BaseNSButton* pageButton(int index) const;
  BaseView_UI* m_pBaseView() const;
  BaseNSLimitText* m_pUserNameEdit() const;
  BaseNSPasswordEdit* m_pUserPasswordEdit() const;
  BaseNSPasswordEdit* m_pConfirmUserPasswordEdit() const;
  BaseNSPasswordEdit* m_pOldUserPasswordEdit() const;
  BaseNSComboBox* m_pUserTypeCombo() const { return m_userDialog ? m_userDialog->groupCombo() : nullptr; }
  BaseNSSwitch* m_pBindingMacSwitch() const { return m_userDialog ? m_userDialog->bindMacSwitch() : nullptr; }
  BaseUIMacEdit* m_pMacEdit() const { return m_userDialog ? m_userDialog->macEdit() : nullptr; }
  BaseNSCheckBox* generalBox(configure::UserRights::General which) const;
  BaseNSCheckBox* channelRightBox(configure::UserRights::ChannelRight which) const;
  BaseNSCheckBox* channelBox(configure::UserRights::ChannelRight which, int channel) const;

 private:
  bool dialogOpen() const { return m_userDialog || m_passwordDialog; }
  void InitUserUI(bool editing);
  void InitPasswordUI();
  void closeDialog();
  void alert(const QString& key);
  void deleteAnswered(int answer, int id);

  UserAccountList m_list;
  bool m_built = false;
  std::vector<QPointer<BaseNSButton>> m_buttons;
  std::unique_ptr<UserAccountDialog> m_userDialog;
  std::unique_ptr<UserPasswordDialog> m_passwordDialog;
  int m_editedRow = -1;
};
