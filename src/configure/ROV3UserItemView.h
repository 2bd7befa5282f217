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

#include <array>
#include <vector>

#include "configure/ConfigureItemBaseView.h"
#include "configure/records/Account.h"
#include "configure/records/UserRights.h"

class BaseView_UI;
class QStandardItemModel;

// The users page: the recorder's accounts (item 278) in a table; an
// administrator adds, deletes and edits accounts, every user changes the
// password of their own account; Save writes the whole table of 64 slots.
// Passwords never reach the table, a log line or a hover text.
class ROV3UserItemView : public ConfigureItemBaseView, public COMBOBOXNOTIFY, public BaseUISwitchDelegate {
  Q_OBJECT
 public:
  static constexpr int kUserDialogTag = 1000;
  static constexpr int kPasswordDialogTag = 1001;

  explicit ROV3UserItemView(const platform::Rect& frame);
  ~ROV3UserItemView() override;

  void QueryConfigureItem(bool defaults) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number) override;
  void SetupUI() override;
  void DefaultResponse() override;
  void SaveResponse() override;
  void DoCloseWork() override;

  void AddUserResponse();
  void DeleteUserResponse();
  void SetupUserResponse();
  void ChangeUserPasswordResponse();
  void SaveUserResponse(bool editing);
  void CancelUserResponse();
  void SaveUserPassword();
  void CancelUserPassword();
  void ComboBoxNotify(int32_t tag) override;
  void BaseUISwitchDelegate_StateChange() override;

  // For tests and the dialogs.
  const std::vector<configure::Account>& accounts() const { return m_accounts; }
  int currentAccount() const;
  NewTableView* m_pUserTable() const { return m_table; }
  QString cellText(int row, int column) const;
  BaseNSButton* pageButton(int index) const;
  BaseView_UI* m_pBaseView() const { return m_dialog; }
  BaseNSLimitText* m_pUserNameEdit() const { return m_nameEdit; }
  BaseNSPasswordEdit* m_pUserPasswordEdit() const { return m_passwordEdit; }
  BaseNSPasswordEdit* m_pConfirmUserPasswordEdit() const { return m_confirmEdit; }
  BaseNSPasswordEdit* m_pOldUserPasswordEdit() const { return m_oldPasswordEdit; }
  BaseNSComboBox* m_pUserTypeCombo() const { return m_groupCombo; }
  BaseNSSwitch* m_pBindingMacSwitch() const { return m_bindMac; }
  BaseUIMacEdit* m_pMacEdit() const { return m_macEdit; }
  BaseNSCheckBox* generalBox(configure::UserRights::General which) const;
  BaseNSCheckBox* channelRightBox(configure::UserRights::ChannelRight which) const;
  BaseNSCheckBox* channelBox(configure::UserRights::ChannelRight which, int channel) const;

 private:
  void reloadTable();
  void InitUserUI(bool editing);
  void InitPasswordUI();
  BaseView_UI* openDialog(int tag, const char* saveKey, const char* cancelKey, double bodyHeight);
  void closeDialog();
  void alert(const QString& key);
  void deleteAnswered(int answer, int id);
  int gridChannels() const;
  long channelCount() const;
  bool nvr() const;
  configure::UserRights::Form formFromBoxes() const;
  void showForm(const configure::UserRights::Form& form);

  std::vector<configure::Account> m_accounts;
  // The latest reply of item 278 listed at least one account.
  bool m_tableRead = false;
  // A number per listed account, so that an answer given later finds the
  // account it was asked about.
  std::vector<int> m_ids;
  int m_nextId = 1;
  bool m_built = false;
  QPointer<NewTableView> m_table;
  QPointer<QStandardItemModel> m_model;
  std::vector<QPointer<BaseNSButton>> m_buttons;

  QPointer<BaseView_UI> m_dialog;
  QPointer<BaseView_UI> m_dialogBody;
  int m_editedRow = -1;
  QPointer<BaseNSLimitText> m_nameEdit;
  QPointer<BaseNSPasswordEdit> m_passwordEdit;
  QPointer<BaseNSPasswordEdit> m_confirmEdit;
  QPointer<BaseNSPasswordEdit> m_oldPasswordEdit;
  QPointer<BaseNSComboBox> m_groupCombo;
  QPointer<BaseNSSwitch> m_bindMac;
  QPointer<BaseUIMacEdit> m_macEdit;
  std::array<QPointer<BaseNSCheckBox>, configure::UserRights::kGeneralCount> m_general;
  std::array<QPointer<BaseNSCheckBox>, configure::UserRights::kChannelRightCount> m_channelRight;
  std::array<std::array<QPointer<BaseNSCheckBox>, configure::UserRights::kGridChannels>,
             configure::UserRights::kChannelRightCount>
      m_channels;
};
