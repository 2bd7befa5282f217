/*
 * Lays out the password form in the shared panel, passes its two buttons on to the host and runs
 * the checks on what was typed. The host decides when to save: it calls check with the account
 * and, if the returned text is empty, takes newPassword. The fields exist only when an own account
 * was given, so each read of one allows for a null pointer.
 */
#include "configure/UserPasswordDialog.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/UserDialogHost.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/UserChecks.h"
#include "ui/BaseNSButton.h"
#include "ui/GlobalFunctions.h"

using configure::Account;

namespace {
// Without a frame the maximum is 0. The field limits and the final check both take their value
// from here, so they agree on the length.
uint32_t passwordMaxOf(const UserDialogHost& host) {
  ConfigureFrameInterface* frame = host.DialogFrame();
  return frame ? frame->capabilities().m_lDevicePasswordMaxLen() : 0;
}
}  // namespace

// Six row spacings make the body at least 240 high, enough for the title row and the four field
// rows below it.
UserPasswordDialog::UserPasswordDialog(QWidget* page, UserDialogHost& host, const Account* current)
    : m_host(host),
      m_panel(page, kTag, "Configure_Account_Password_Save", "Configure_Account_Password_Cancel",
              UserDialogPanel::kRowSpacing * 6) {
  // The button is the connection's context, so the connection ends with the button. The lambda
  // holds the host and not this dialog, so the host must outlive the button.
  if (BaseNSButton* save = m_panel.confirmButton())
    QObject::connect(save, &BaseNSButton::clicked, save, [&host] { host.SaveUserPassword(); });
  if (BaseNSButton* cancel = m_panel.cancelButton())
    QObject::connect(cancel, &BaseNSButton::clicked, cancel, [&host] { host.CancelUserPassword(); });
  const double w = m_panel.width();
  BaseView_UI::AddTitleLableToView({10, m_panel.rowY(0), w / 2, UserDialogPanel::kRowHeight},
                                   GlobalFunctions::GetLocalString("Configure_Account_Password_Change"), 1,
                                   m_panel.body());
  BaseView_UI::AddSperatorLineToView({10, m_panel.rowY(0) - 4, w - 20, 2}, m_panel.body());
  if (current) build(*current);
}

UserPasswordDialog::~UserPasswordDialog() {
  // Typed passwords do not outlive the dialog.
  for (BaseNSPasswordEdit* field : {m_passwordEdit.data(), m_confirmEdit.data(), m_oldPasswordEdit.data()}) {
    // A field is already null here if the page deleted the panel first.
    if (field) field->setText(QStringLiteral(""));
  }
}

void UserPasswordDialog::build(const Account& current) {
  constexpr double kRowHeight = UserDialogPanel::kRowHeight;
  BaseView_UI* body = m_panel.body();
  const double w = m_panel.width();
  const int32_t passwordMax = UserDialogPanel::lengthLimit(passwordMaxOf(m_host));
  BaseView_UI::AddLableToView({30, m_panel.rowY(1), w / 3, kRowHeight},
                              GlobalFunctions::GetLocalString("Configure_Account_Password_Username"), 1, body);
  m_nameEdit =
      BaseView_UI::AddSpecialEditToView({w / 2, m_panel.rowY(1), 200, kRowHeight}, current.name(), QString(), 1, body);
  // The name is shown for reference only; check takes the account from its caller, not from this
  // field.
  if (m_nameEdit) m_nameEdit->setEnabled(false);
  const char* const keys[3] = {"Configure_Account_Password_OldPassword", "Configure_Account_Password_NewPassword",
                               "Configure_Account_Password_Confirm"};
  // Keys and fields pair up by index, and entry i goes in row 2 + i: the old password in row 2,
  // the confirmation in row 4.
  QPointer<BaseNSPasswordEdit>* fields[3] = {&m_oldPasswordEdit, &m_passwordEdit, &m_confirmEdit};
  for (int i = 0; i < 3; ++i) {
    BaseView_UI::AddLableToView({30, m_panel.rowY(2 + i), w / 3, kRowHeight}, GlobalFunctions::GetLocalString(keys[i]),
                                1, body);
    *fields[i] = BaseView_UI::AddLimitPasswordEditToView({w / 2, m_panel.rowY(2 + i), 200, kRowHeight},
                                                         QStringLiteral(""), QString(), 1, body);
    if (*fields[i]) (*fields[i])->SetupLengthLimit(0, passwordMax);
  }
}

// A missing field counts as empty text, so the checks also run when the form was never built.
QString UserPasswordDialog::check(const Account& current) const {
  return configure::UserChecks::changePassword(current, m_oldPasswordEdit ? m_oldPasswordEdit->getText() : QString(),
                                               newPassword(), m_confirmEdit ? m_confirmEdit->getText() : QString(),
                                               passwordMaxOf(m_host));
}

QString UserPasswordDialog::newPassword() const { return m_passwordEdit ? m_passwordEdit->getText() : QString(); }
