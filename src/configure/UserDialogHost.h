#pragma once

class BaseUISwitchDelegate;
class COMBOBOXNOTIFY;
class ConfigureFrameInterface;

// What the users page gives the account and password dialogs it opens: the
// frame (counts, lengths, device kind), the owners the group selector and
// the MAC switch report to, and the page's operations behind the dialogs'
// buttons. The page keeps the accounts the dialogs edit.
class UserDialogHost {
 public:
  virtual ~UserDialogHost() = default;

  virtual ConfigureFrameInterface* DialogFrame() const = 0;
  virtual COMBOBOXNOTIFY* DialogComboOwner() = 0;
  virtual BaseUISwitchDelegate* DialogSwitchOwner() = 0;

  virtual void SaveUserResponse(bool editing) = 0;
  virtual void CancelUserResponse() = 0;
  virtual void SaveUserPassword() = 0;
  virtual void CancelUserPassword() = 0;
};
