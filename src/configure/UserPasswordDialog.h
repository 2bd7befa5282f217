#pragma once

#include <QPointer>
#include <QString>

#include "configure/UserDialogPanel.h"
#include "configure/records/Account.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPasswordEdit.h"

class UserDialogHost;
class QWidget;

// The users page's dialog in which the operator changes the password of
// their own account (tag 1001): the name, shown, then the old password and
// the new one twice. Without an own account it shows its title alone.
class UserPasswordDialog {
 public:
  static constexpr int kTag = 1001;

  // current: the operator's own account, or none.
  UserPasswordDialog(QWidget* page, UserDialogHost& host, const configure::Account* current);
  ~UserPasswordDialog();

  // The alert key of the first failed check of the fields against the
  // account, or an empty text; then newPassword() is the one to keep.
  QString check(const configure::Account& current) const;
  QString newPassword() const;

  BaseView_UI* panel() const { return m_panel.panel(); }
  BaseNSLimitText* nameEdit() const { return m_nameEdit; }
  BaseNSPasswordEdit* oldPasswordEdit() const { return m_oldPasswordEdit; }
  BaseNSPasswordEdit* passwordEdit() const { return m_passwordEdit; }
  BaseNSPasswordEdit* confirmEdit() const { return m_confirmEdit; }

 private:
  void build(const configure::Account& current);

  UserDialogHost& m_host;
  UserDialogPanel m_panel;
  QPointer<BaseNSLimitText> m_nameEdit;
  QPointer<BaseNSPasswordEdit> m_oldPasswordEdit;
  QPointer<BaseNSPasswordEdit> m_passwordEdit;
  QPointer<BaseNSPasswordEdit> m_confirmEdit;
};
