#pragma once

#include <QPointer>
#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "configure/UserDialogPanel.h"
#include "configure/records/Account.h"
#include "configure/records/UserRights.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPasswordEdit.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseUIMacEdit.h"

class UserDialogHost;
class QWidget;

// The users page's dialog that adds an account or edits one (tag 1000):
// name, and when adding the password twice, group, MAC binding, the general
// rights and the channel rights with their grids. Saving runs the checks of
// an added account and gives the account to keep; an edit keeps the
// account's name and password.
class UserAccountDialog {
 public:
  static constexpr int kTag = 1000;

  // Lays the dialog over page; editing the given account, or adding one
  // when there is none.
  UserAccountDialog(QWidget* page, UserDialogHost& host, const configure::Account* edited);
  ~UserAccountDialog();

  bool editing() const { return m_editing; }
  // The account to keep, or none with the alert key of the first failed
  // check in refusal. listed: the accounts the new one joins; from: the
  // account being edited.
  std::optional<configure::Account> accountToSave(const std::vector<configure::Account>& listed,
                                                  const configure::Account* from, QString* refusal) const;
  // The group selector changed: its rights preset over the boxes.
  void applyGroupPreset();
  // The MAC switch changed: the address follows it.
  void bindMacChanged();

  BaseView_UI* panel() const { return m_panel.panel(); }
  BaseNSLimitText* nameEdit() const { return m_nameEdit; }
  BaseNSPasswordEdit* passwordEdit() const { return m_passwordEdit; }
  BaseNSPasswordEdit* confirmEdit() const { return m_confirmEdit; }
  BaseNSComboBox* groupCombo() const { return m_groupCombo; }
  BaseNSSwitch* bindMacSwitch() const { return m_bindMac; }
  BaseUIMacEdit* macEdit() const { return m_macEdit; }
  BaseNSCheckBox* generalBox(configure::UserRights::General which) const;
  BaseNSCheckBox* channelRightBox(configure::UserRights::ChannelRight which) const;
  BaseNSCheckBox* channelBox(configure::UserRights::ChannelRight which, int channel) const;

 private:
  static double bodyHeight(bool editing, int channels);
  void build(const configure::Account* edited);
  void show(const configure::Account& account);
  configure::UserRights::Form formFromBoxes() const;
  void showForm(const configure::UserRights::Form& form);
  bool nvr() const;
  long channelCount() const;
  int gridChannels() const;

  UserDialogHost& m_host;
  const bool m_editing;
  UserDialogPanel m_panel;
  QPointer<BaseNSLimitText> m_nameEdit;
  QPointer<BaseNSPasswordEdit> m_passwordEdit;
  QPointer<BaseNSPasswordEdit> m_confirmEdit;
  QPointer<BaseNSComboBox> m_groupCombo;
  QPointer<BaseNSSwitch> m_bindMac;
  QPointer<BaseUIMacEdit> m_macEdit;
  std::array<QPointer<BaseNSCheckBox>, configure::UserRights::kGeneralCount> m_general;
  std::array<QPointer<BaseNSCheckBox>, configure::UserRights::kChannelRightCount> m_channelRight;
  std::array<std::array<QPointer<BaseNSCheckBox>, configure::UserRights::kGridChannels>,
             configure::UserRights::kChannelRightCount>
      m_channels;
};
