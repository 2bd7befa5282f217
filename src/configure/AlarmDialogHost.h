#pragma once

class COMBOBOXNOTIFY;
class ConfigureFrameInterface;

// What the alarm page gives the area, trigger and other-alarm dialogs it
// opens: the frame (counts, device, PTZ lists and the main view), the owner
// their combo boxes report to, and the page's own operations behind the
// dialogs' buttons. The page keeps the buffers the dialogs edit.
class AlarmDialogHost {
 public:
  virtual ~AlarmDialogHost() = default;

  virtual ConfigureFrameInterface* DialogFrame() const = 0;
  virtual COMBOBOXNOTIFY* DialogComboOwner() = 0;

  virtual void SaveArea() {}
  virtual void CancelArea() {}
  virtual void SaveTrigger() {}
  virtual void CancelTrigger() {}
  virtual void SaveOtherAlarmTrigger() {}
  virtual void CancelOtherAlarmTrigger() {}
};
