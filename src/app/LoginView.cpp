/*
 * Shows one of two forms, create or login, and checks what is typed against the local account
 * record. The constructor reads the record and picks the form; from then on a set m_pLoginBGView
 * tells the other methods that the login form is the one shown. CreateAction and a confirmed reset
 * swap the forms, taking the old panel away before the new one is built. LoginAction is reached
 * from the login button, from Return (which clicks that button) and from the delayed automatic
 * login. An accepted login ends in a notification, not in a direct call to the main view.
 */
#include "app/LoginView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <cmath>

#include "app/AccountPassword.h"
#include "app/AccountReset.h"
#include "app/ShellLog.h"
#include "platform/AlertService.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSText.h"
#include "ui/GlobalFunctions.h"
#include "ui/PreferencesSaveAlert.h"

namespace {

// Each box is made with its tag, and CheckBoxNotify gets the tag back to tell which box changed.
constexpr int32_t kRememberTag = 1;
constexpr int32_t kAutoLoginTag = 2;
const QColor kTextColor = QColor::fromRgbF(0.24f, 0.20f, 0.17f);
const QColor kButtonTextColor = QColor::fromRgbF(0.80f, 0.78f, 0.75f);

// A check box wide enough for its whole text beside the box.
double checkBoxWidth(const QString& title) {
  constexpr double kBoxAndMargins = 2 + 25 + 4;
  // Rounded up so that a fraction of a pixel does not cut the last letter: a text measuring 80.3
  // gives 31 + 81 + 4 = 116.
  return kBoxAndMargins + std::ceil(QFontMetricsF(platform::Fonts::systemFont(1.2)).horizontalAdvance(title)) + 4;
}

}  // namespace

LoginView::LoginView(const platform::Rect& frame, bool needAutoLogin, RememberedPassword& remembered)
    : BaseView_UI(frame),
      m_remembered(remembered),
      m_bNeedAutoLogin(needAutoLogin),
      m_autoLogin([this] { LoginAction(); }) {
  AddBackgroundImage(GlobalFunctions::GetResizeImage(QStringLiteral("login_bg"), platform::ViewFrame::bounds(this)));
  // Read before the branch, since m_bCreateAccount picks the form and SetupUI fills the fields and
  // boxes from the record.
  m_account.ReadAccountConfigure();
  if (m_account.m_bCreateAccount) {
    SetupUI();
    // Comes after SetupUI, because the steps it leads to do nothing without the login panel and
    // its password field.
    readRememberedPassword();
  } else {
    SetupRegisterUI();
  }
}

// The form shows at once; the password and an automatic login follow when
// the keyring gives it. A keyring that does not give it has the operator
// told to type it, and no automatic login is tried without it.
void LoginView::readRememberedPassword() {
  // With nothing to fetch from the store, the automatic login starts at once with what SetupUI put
  // into the form.
  if (!m_account.m_bRememberInfo || !m_account.passwordInStore()) return startAutoLogin();
  // m_remembered outlives this view, so the answer may come after the view has gone; the guarded
  // pointer then drops it.
  QPointer<LoginView> self(this);
  m_remembered.read([self](const platform::CredentialStore::Lookup& found) {
    if (self) self->takeRememberedPassword(found);
  });
}

void LoginView::takeRememberedPassword(const platform::CredentialStore::Lookup& found) {
  // A reset may have replaced the login form while the answer was on its way; the field is null
  // then and the answer is dropped.
  if (!m_pUserPassword) return;
  // What the operator typed in the meantime wins over the stored password.
  if (found.result == platform::CredentialStore::LookupResult::Found && m_pUserPassword->stringValue().isEmpty()) {
    m_account.m_strPassword = found.secret;
    m_pUserPassword->setStringValue(found.secret);
    // The focus waited in the empty field; the form now starts as a filled
    // one, unless the operator is at the user name already.
    if (!m_pUserName || !m_pUserName->hasFocus()) focusFirstEmptyField();
  }
  using platform::CredentialStore;
  // Only Locked and NoAnswer count as a keyring that did not give its answer. After any other
  // result the automatic login goes ahead, and if the field is still empty LoginAction stops at
  // its empty password alert.
  if (found.result != CredentialStore::LookupResult::Locked && found.result != CredentialStore::LookupResult::NoAnswer)
    return startAutoLogin();
  // The alert stands for the keyring's whole outage, but an automatic login
  // that does not come is always explained.
  const bool autoLogin = m_account.m_bAutoLogin && m_bNeedAutoLogin;
  // tellOperatorOnce stands first so that it is called in either case; with autoLogin first, the
  // short circuit would skip it.
  if (CredentialStore::tellOperatorOnce() || autoLogin) alert("Login_Keyring_Password_Not_Read");
}

void LoginView::startAutoLogin() {
  // Needs the login form on screen, the record's own setting and the caller's wish, which a reset
  // turns off.
  if (m_pLoginBGView && m_account.m_bAutoLogin && m_bNeedAutoLogin) m_autoLogin.start(kAutoLoginDelayMilliseconds);
}

// A panel centred in the view, with the logo above it and its title on top.
BaseView_UI* LoginView::addPanel(const QString& image, const QString& titleKey) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  // Centred, then moved 40 down to leave room for the logo, as y grows upwards. In a view of 1280
  // by 800, x is (1280 - 500) / 2 = 390 and y is (800 - 330) / 2 - 40 = 195; the panel then ends
  // at 525 and the logo starts at 541.
  const platform::Rect frame{(bounds.width - kPanelWidth) / 2, (bounds.height - kPanelHeight) / 2 - 40, kPanelWidth,
                             kPanelHeight};
  auto* panel = new BaseView_UI(frame);
  panel->AddBackgroundImage(GlobalFunctions::GetResizeImage(image, platform::ViewFrame::bounds(panel)));
  auto* title =
      AddTitleLableToView({0, kPanelHeight - 60, kPanelWidth, 32}, GlobalFunctions::GetLocalString(titleKey), 0, panel);
  if (title) {
    title->setAlignment(2);
    title->setTextColor(kTextColor);
  }
  platform::ViewFrame::addSubview(this, panel);
  // The logo lies on the view and not on the panel, so it stays when the forms are swapped and is
  // made just once.
  if (!m_pLogo) {
    m_pLogo = AddImageViewToView({(bounds.width - 300) / 2, frame.maxY() + 16, 300, 80},
                                 GlobalFunctions::GetImage(QStringLiteral("login_logo_tesslow")), 0, this);
  }
  return panel;
}

BaseNSText* LoginView::addField(BaseView_UI* panel, double y, const QString& labelKey, const QString& holdKey,
                                bool secure) {
  // One row of a form: the label spans x 40 to 170 and the field 175 to 455 of the panel's 500, so
  // that rows with different y line up.
  if (auto* label = AddLableToView({40, y, 130, 26}, GlobalFunctions::GetLocalString(labelKey), 0, panel)) {
    label->setTextColor(kTextColor);
  }
  const QString hold = GlobalFunctions::GetLocalString(holdKey);
  const platform::Rect field{175, y, 280, 28};
  return secure ? AddPasswordEditToView(field, QString(), hold, 0, panel)
                : AddEditToView(field, QString(), hold, 0, panel);
}

BaseNSButton* LoginView::addButton(BaseView_UI* panel, const QString& titleKey) {
  auto image = GlobalFunctions::GetImage(QStringLiteral("login_btn_bg.png"));
  // Centred at the foot of the panel: x is 500 / 2 - 80 = 170, and the key ends at 330.
  auto* button = AddButtonToView({kPanelWidth / 2 - 80, 30, 160, 40}, GlobalFunctions::GetLocalString(titleKey), image,
                                 image, 0, panel);
  if (button) button->setTextColor(kButtonTextColor);
  return button;
}

// Runs at construction when an account exists, and again after CreateAction has made one.
// m_account must be filled by then.
void LoginView::SetupUI() {
  m_pLoginBGView = addPanel(QStringLiteral("login_input_bg"), QStringLiteral("Login_Lable_Login_Title"));
  m_pUserName = addField(m_pLoginBGView, 200, QStringLiteral("Login_Lable_UserName"),
                         QStringLiteral("Login_Text_UserName"), false);
  m_pUserPassword = addField(m_pLoginBGView, 150, QStringLiteral("Login_Lable_Password"),
                             QStringLiteral("Login_Text_Password"), true);
  const QString remember = GlobalFunctions::GetLocalString("Login_CheckBox_Remember"),
                autoLogin = GlobalFunctions::GetLocalString("Login_CheckBox_AutoLogin");
  const double rememberWidth = checkBoxWidth(remember);
  m_pRememberCheck = AddCheckBoxToView({175, 101, rememberWidth, 30}, remember, false, kRememberTag, m_pLoginBGView);
  // Placed by the measured width of the first box, so that a longer translation pushes it along
  // instead of running under it: a width of 116 puts it at 175 + 116 + 15 = 306.
  m_pAutoLoginCheck = AddCheckBoxToView({175 + rememberWidth + 15, 101, checkBoxWidth(autoLogin), 30}, autoLogin, false,
                                        kAutoLoginTag, m_pLoginBGView);
  for (BaseNSCheckBox* box : {m_pRememberCheck.data(), m_pAutoLoginCheck.data()}) {
    if (!box) continue;
    box->setDelegate(this);
    box->SetTextColor(kTextColor);
    // The boxes take the focus by Tab but not by a click, so ticking one with the mouse leaves the
    // focus in the text field.
    box->setFocusPolicy(Qt::TabFocus);
  }
  m_pLoginButton = addButton(m_pLoginBGView, QStringLiteral("Login_Button_Login"));
  if (m_pLoginButton) connect(m_pLoginButton, &BaseNSButton::clicked, this, [this] { LoginAction(); });

  // A newly built login form starts with its full number of attempts before the reset is offered.
  m_iErrorCheckCount = 0;
  if (m_account.m_bRememberInfo) {
    m_pUserName->setStringValue(m_account.m_strUserName);
    m_pUserPassword->setStringValue(m_account.m_strPassword);
    m_pRememberCheck->SetCheckState(true);
    m_pAutoLoginCheck->SetCheckState(m_account.m_bAutoLogin);
  }
  // Must follow the filling above, because the choice depends on which fields are empty.
  focusFirstEmptyField();
}

// m_pLoginBGView has to be null by now: formFields, tabOrder and keyPressEvent look at it to tell
// which form is up.
void LoginView::SetupRegisterUI() {
  m_pAccountCreateBGView = addPanel(QStringLiteral("login_create_bg"), QStringLiteral("Login_Lable_Create_Title"));
  m_pRegisterUserName = addField(m_pAccountCreateBGView, 200, QStringLiteral("Login_Lable_UserName"),
                                 QStringLiteral("Login_Text_UserName"), false);
  m_pRegisterPassword = addField(m_pAccountCreateBGView, 150, QStringLiteral("Login_Lable_Password"),
                                 QStringLiteral("Login_Text_Password"), true);
  m_pRegisterPasswordCheck = addField(m_pAccountCreateBGView, 100, QStringLiteral("Login_Lable_Check_Password"),
                                      QStringLiteral("Login_Text_Check_Password"), true);
  m_pCreateButton = addButton(m_pAccountCreateBGView, QStringLiteral("Login_Button_Create"));
  if (m_pCreateButton) connect(m_pCreateButton, &BaseNSButton::clicked, this, [this] { CreateAction(); });
  focusFirstEmptyField();
}

QList<BaseNSText*> LoginView::formFields() const {
  QList<BaseNSText*> fields;
  const auto shown = m_pLoginBGView ? QList<QPointer<BaseNSText>>{m_pUserName, m_pUserPassword}
                                    : QList<QPointer<BaseNSText>>{m_pRegisterUserName, m_pRegisterPassword,
                                                                  m_pRegisterPasswordCheck};
  // A field that has gone is left out, so callers can use every pointer in the list without
  // testing it.
  for (const QPointer<BaseNSText>& field : shown)
    if (field) fields.append(field);
  return fields;
}

// The first field still to be filled in, else the first one. Given while the
// view is hidden, the focus comes with the window's activation.
void LoginView::focusFirstEmptyField() {
  const QList<BaseNSText*> fields = formFields();
  if (fields.isEmpty()) return;
  // With a user name filled in and no password the focus goes to the password; with both filled in
  // it goes to the user name.
  auto empty = std::find_if(fields.begin(), fields.end(), [](BaseNSText* f) { return f->stringValue().isEmpty(); });
  (empty != fields.end() ? *empty : fields.front())->setFocus(Qt::OtherFocusReason);
}

void LoginView::showEvent(QShowEvent* event) {
  BaseView_UI::showEvent(event);
  // Chosen again at each show, since the fields may have been filled after the form was built.
  focusFirstEmptyField();
}

// Return in the form (a field hands it on) presses the form's key.
void LoginView::keyPressEvent(QKeyEvent* event) {
  const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  BaseNSButton* key = m_pLoginBGView ? m_pLoginButton.data() : m_pCreateButton.data();
  // Other keys, and Return while the form's key is missing or disabled, take the base class's way.
  if (!returnKey || !key || !key->isEnabled()) {
    BaseView_UI::keyPressEvent(event);
    return;
  }
  event->accept();
  // Goes through the button, so Return and a mouse click run the same action.
  key->click();
}

QList<QWidget*> LoginView::tabOrder() const {
  QList<QWidget*> order;
  for (BaseNSText* field : formFields()) order.append(field);
  const auto rest = m_pLoginBGView ? QList<QPointer<QWidget>>{m_pRememberCheck.data(), m_pAutoLoginCheck.data(),
                                                              m_pLoginButton.data()}
                                   : QList<QPointer<QWidget>>{m_pCreateButton.data()};
  for (const QPointer<QWidget>& control : rest)
    if (control) order.append(control);
  return order;
}

// Tab and Backtab go round the form's controls, never to what lies under the view.
bool LoginView::focusNextPrevChild(bool next) {
  const QList<QWidget*> order = tabOrder();
  if (order.isEmpty()) return BaseView_UI::focusNextPrevChild(next);
  const qsizetype at = order.indexOf(QApplication::focusWidget());
  const qsizetype count = order.size();
  // Adding count - 1 steps back without going negative. With five controls, Tab on the last gives
  // (4 + 1) % 5 = 0 and Backtab on the first gives (0 + 4) % 5 = 4. When the focus is on none of
  // them, Tab starts at the first and Backtab at the last.
  const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
  order[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

// Takes the member by reference and clears it, so that the checks for the shown form see the
// change at once, whenever the widget itself is deleted.
void LoginView::removePanel(QPointer<BaseView_UI>& panel) {
  if (panel) platform::ViewFrame::removeFromSuperview(panel);
  panel = nullptr;
}

// A failed write keeps the account in memory for this run; the operator is
// told, and the login goes on.
void LoginView::writeAccount() {
  // The keyring is asked only once the record has been written; after a failed write its entry
  // stays as it was.
  if (!m_account.WriteAccountConfigure()) {
    PreferencesSaveAlert::tell(AccountRecord::path(), m_account.leftInPlace());
    return;
  }
  // The callback holds no pointer to this view, because the keyring may answer after the login
  // screen has gone.
  m_remembered.keep(m_account, [] {
    if (platform::CredentialStore::tellOperatorOnce()) alert("Login_Password_Not_Remembered");
  });
}

void LoginView::alert(const char* key) { GlobalFunctions::ShowMessageAlert(GlobalFunctions::GetLocalString(key)); }

void LoginView::CreateAction() {
  if (!m_pAccountCreateBGView) return;
  const QString userName = m_pRegisterUserName->stringValue();
  const QString password = m_pRegisterPassword->stringValue();
  // The first check that fails ends the call with its alert, before anything in the record has
  // changed.
  if (userName.isEmpty()) return alert("Login_Username_Invalid");
  if (password.isEmpty()) return alert("Login_Password_Invalid");
  if (password != m_pRegisterPasswordCheck->stringValue()) return alert("Login_Password_Check_Fail");

  // The two Account members are what LoginAction compares with; m_strUserName and m_strPassword
  // are the pair that fills the login form.
  m_account.m_bCreateAccount = true;
  m_account.m_strAccountUserName = userName;
  // Kept clear only until the write below turns it into its hash.
  m_account.m_strAccountPassword = password;
  m_account.m_strUserName = userName;
  m_account.m_strPassword = password;
  writeAccount();
  removePanel(m_pAccountCreateBGView);
  SetupUI();
  // Set here because SetupUI fills the fields only while remember is on. Creating an account does
  // not log in: the operator still presses the login key.
  m_pUserName->setStringValue(userName);
  m_pUserPassword->setStringValue(password);
}

void LoginView::LoginAction() {
  // Cancelled first, so that a login by hand within the delay is not followed by the automatic
  // one.
  m_autoLogin.cancel();
  if (!m_pLoginBGView) return;
  const QString userName = m_pUserName->stringValue();
  const QString password = m_pUserPassword->stringValue();
  if (userName.isEmpty()) return alert("Login_Username_Invalid");
  if (password.isEmpty()) return alert("Login_Password_Invalid");

  // A wrong user name and a wrong password end in the same alert and count alike; empty fields
  // have returned above and do not count.
  if (userName == m_account.m_strAccountUserName &&
      AccountPassword::matches(m_account.m_strAccountPassword, password)) {
    m_account.m_strUserName = userName;
    m_account.m_strPassword = password;
    // The boxes reach the record only here, so a changed tick counts from the next accepted login
    // on.
    m_account.m_bRememberInfo = m_pRememberCheck->GetCheckState();
    m_account.m_bAutoLogin = m_pAutoLoginCheck->GetCheckState();
    // Saved before the notification goes out, after which this method does nothing more with the
    // view.
    writeAccount();
    qCInfo(lcShell) << "Local login accepted";
    platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
    return;
  }
  ++m_iErrorCheckCount;
  // With a limit of 3, the first two failures show the plain alert, and the third and each later
  // one offer the reset. Cancelling the offer does not set the count back.
  if (m_iErrorCheckCount < kResetOfferAttempts) return alert("Login_Failed");
  offerReset();
}

void LoginView::offerReset() {
  platform::AlertRequest request;
  request.message = GlobalFunctions::GetLocalString("Login_Forget_Message");
  request.defaultButton = GlobalFunctions::GetLocalString("Login_Forget_Reset");
  request.alternateButton = GlobalFunctions::GetLocalString("Login_Forget_Cancel");
  // A reset deletes the account, the device list and the layout: Return,
  // which answered each "Login failed", must not do it.
  request.destructive = true;
  // handleResult gets the answer: kAlertDefault for the reset button, kAlertAlternate for cancel.
  platform::AlertService::show(request, platform::AlertReply(this, [this](int result) { handleResult(result); }));
}

void LoginView::handleResult(int result) {
  if (result == platform::kAlertDefault) {
    qCDebug(lcShell) << "result: reset";
    AccountReset::run(m_remembered);
    qCInfo(lcShell) << "The local account, the device list and the live layout were deleted at the operator's request";
    // The copy in memory has to go as well, since LoginAction compares with it and not with the
    // stored record.
    m_account.clear();
    // Keeps a keyring answer that is still on its way from starting a login after the reset.
    m_bNeedAutoLogin = false;
    platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kResetAccount));
    // Read again instead of taken for granted: the create form comes only if the record now says
    // there is no account, else the login form stays.
    m_account.ReadAccountConfigure();
    if (!m_account.m_bCreateAccount) {
      removePanel(m_pLoginBGView);
      // Cleared by hand, so that a late keyring answer or a check box notice finds no login form
      // even if the old widgets still exist.
      m_pUserName = m_pUserPassword = nullptr;
      m_pRememberCheck = m_pAutoLoginCheck = nullptr;
      m_pLoginButton = nullptr;
      SetupRegisterUI();
    }
  } else if (result == platform::kAlertAlternate) {
    qCDebug(lcShell) << "result: cancel";
  } else {
    qCDebug(lcShell) << "result: other";
  }
}

void LoginView::CheckBoxNotify(int32_t tag) {
  if (!m_pRememberCheck || !m_pAutoLoginCheck) return;
  // Automatic login needs the remembered password, so ticking it ticks remember, and unticking
  // remember unticks it. Each rule acts on one direction only, so a notice caused by SetCheckState
  // here changes nothing further.
  if (tag == kAutoLoginTag && m_pAutoLoginCheck->GetCheckState()) m_pRememberCheck->SetCheckState(true);
  if (tag == kRememberTag && !m_pRememberCheck->GetCheckState()) m_pAutoLoginCheck->SetCheckState(false);
}
