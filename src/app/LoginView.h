#pragma once

#include <QPointer>

#include "app/AccountRecord.h"
#include "app/RememberedPassword.h"
#include "platform/DelayedCall.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSText.h"
#include "ui/BaseView_UI.h"
#include "ui/CHECKBOXNOTIFY.h"

// The login view over the whole window: the create screen while no local
// account exists, else the login screen with remember and automatic login.
// A correct login posts the show-live notification; from the third wrong
// attempt on, a reset of the account is offered. The shown form answers the
// keyboard: its first empty field has the focus, Tab goes round its fields,
// the login form's check boxes and the form's key in that order, each marked
// while it has the focus, Space ticks a box or presses the key, and Return
// presses the key (log in, create). The remembered password comes from the
// keyring when it answers (remembered, which outlives the view), and the
// login never waits for the keyring to keep it. Main thread only.
class LoginView : public BaseView_UI, public CHECKBOXNOTIFY {
  Q_OBJECT
 public:
  static constexpr int kPanelWidth = 500;
  static constexpr int kPanelHeight = 330;
  static constexpr int64_t kAutoLoginDelayMilliseconds = 100;
  static constexpr int kResetOfferAttempts = 3;

  LoginView(const platform::Rect& frame, bool needAutoLogin, RememberedPassword& remembered);

  void LoginAction();
  void CreateAction();
  // The answer to the reset offer (1 reset, 0 cancel).
  void handleResult(int result);
  void CheckBoxNotify(int32_t tag) override;

  // The screens' parts, for the main view and tests.
  const AccountRecord& account() const { return m_account; }
  int32_t errorCheckCount() const { return m_iErrorCheckCount; }
  bool needAutoLogin() const { return m_bNeedAutoLogin; }
  bool autoLoginPending() const { return m_autoLogin.isPending(); }
  BaseView_UI* loginPanel() const { return m_pLoginBGView; }
  BaseView_UI* createPanel() const { return m_pAccountCreateBGView; }
  BaseNSText* userNameField() const { return m_pUserName; }
  BaseNSText* passwordField() const { return m_pUserPassword; }
  BaseNSText* registerUserNameField() const { return m_pRegisterUserName; }
  BaseNSText* registerPasswordField() const { return m_pRegisterPassword; }
  BaseNSText* registerPasswordCheckField() const { return m_pRegisterPasswordCheck; }
  BaseNSCheckBox* rememberCheck() const { return m_pRememberCheck; }
  BaseNSCheckBox* autoLoginCheck() const { return m_pAutoLoginCheck; }
  BaseNSButton* loginButton() const { return m_pLoginButton; }
  BaseNSButton* createButton() const { return m_pCreateButton; }
  // The text fields of the shown form, top to bottom.
  QList<BaseNSText*> formFields() const;
  // What Tab goes round: the fields, then the check boxes, then the key.
  QList<QWidget*> tabOrder() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void focusFirstEmptyField();
  void SetupUI();
  void SetupRegisterUI();
  BaseView_UI* addPanel(const QString& image, const QString& titleKey);
  BaseNSText* addField(BaseView_UI* panel, double y, const QString& labelKey, const QString& holdKey, bool secure);
  BaseNSButton* addButton(BaseView_UI* panel, const QString& titleKey);
  void removePanel(QPointer<BaseView_UI>& panel);
  void offerReset();
  static void alert(const char* key);
  void writeAccount();
  void readRememberedPassword();
  void takeRememberedPassword(const platform::CredentialStore::Lookup& found);
  void startAutoLogin();

  AccountRecord m_account;
  RememberedPassword& m_remembered;
  QPointer<platform::ImageView> m_pLogo;
  QPointer<BaseView_UI> m_pLoginBGView;
  QPointer<BaseView_UI> m_pAccountCreateBGView;
  QPointer<BaseNSText> m_pRegisterUserName;
  QPointer<BaseNSText> m_pRegisterPassword;
  QPointer<BaseNSText> m_pRegisterPasswordCheck;
  QPointer<BaseNSText> m_pUserName;
  QPointer<BaseNSText> m_pUserPassword;
  QPointer<BaseNSCheckBox> m_pRememberCheck;
  QPointer<BaseNSCheckBox> m_pAutoLoginCheck;
  QPointer<BaseNSButton> m_pLoginButton;
  QPointer<BaseNSButton> m_pCreateButton;
  bool m_bNeedAutoLogin = false;
  int32_t m_iErrorCheckCount = 0;
  platform::DelayedCall m_autoLogin;
};
