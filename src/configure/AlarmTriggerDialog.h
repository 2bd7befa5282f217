#pragma once

#include <QPointer>

#include <array>

#include "configure/records/AlarmTriggerForm.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseSkinBgView.h"

class AlarmDialogHost;

// The trigger dialog: what one alarm source (or every sensor at once) sets
// off — buzzer, full-screen channel, e-mail, alarm outputs, recorded
// channels and per channel a PTZ action. It edits only the page's shared
// trigger arrays; OK stores the form, Cancel leaves them as they were. The
// PTZ type combos (tags 2200 + channel) report to the page.
class AlarmTriggerDialog : public BaseSkinBgView {
  Q_OBJECT
 public:
  static constexpr int kTypeComboTag = 2200;
  static constexpr int kSlots = configure::AlarmTriggerForm::kSlots;
  static constexpr double kLineHeight = 40;

  AlarmTriggerDialog(const platform::Rect& frame, AlarmDialogHost& host, configure::AlarmTriggerArrays& arrays,
                     const configure::AlarmTriggerForm::Scope& scope);
  ~AlarmTriggerDialog() override;

  // Channel c's PTZ type changed: its number chooser takes that type's items.
  void TypeChanged(int channel);
  // OK: the controls' values go into the trigger arrays (nothing once the
  // type combos were detached).
  void Store();
  // The type combos stop reporting and are removed (the sub-page detaches).
  void DetachTypeCombos();

  // The form as the controls show it now.
  configure::AlarmTriggerForm CurrentForm() const;
  const configure::AlarmTriggerForm::Scope& scope() const { return m_scope; }

  int m_iTriggerChannel() const { return m_scope.source; }
  BaseNSSwitch* m_pTiggerBuzz() const { return m_buzz; }
  BaseNSSwitch* m_pTiggerEmail() const { return m_email; }
  BaseNSComboBox* m_pTiggerFullscreen() const { return m_fullscreen; }
  BaseNSCheckBox* m_pTiggerAlarmOut(int k) const;
  BaseNSCheckBox* m_pTiggerRecord(int k) const;
  BaseNSComboBox* m_pTiggerTypeCombo(int c) const;
  BaseNSComboBox* m_pTiggerNoCombo(int c) const;
  BaseNSButton* okButton() const { return m_okButton; }
  BaseNSButton* cancelButton() const { return m_cancelButton; }

 private:
  void buildBand();
  int lineCount() const;
  void buildBody(const configure::AlarmTriggerForm& form);
  void buildBoxes(BaseView_UI* body, int& line, int count, uint64_t checked,
                  std::array<QPointer<BaseNSCheckBox>, kSlots>& boxes);
  void buildPtzTable(BaseView_UI* body, int& line, const configure::AlarmTriggerForm& form);
  void fillNumbers(int channel, int type, int selected);
  std::vector<int> presetValues(int channel) const;
  std::vector<int> cruiseValues(int channel) const;

  AlarmDialogHost& m_host;
  configure::AlarmTriggerArrays& m_arrays;
  configure::AlarmTriggerForm::Scope m_scope;
  double m_bodyTop = 0;
  bool m_detached = false;
  QPointer<BaseNSButton> m_okButton;
  QPointer<BaseNSButton> m_cancelButton;
  QPointer<BaseNSSwitch> m_buzz;
  QPointer<BaseNSSwitch> m_email;
  QPointer<BaseNSComboBox> m_fullscreen;
  std::array<QPointer<BaseNSCheckBox>, kSlots> m_outputs;
  std::array<QPointer<BaseNSCheckBox>, kSlots> m_records;
  std::array<QPointer<BaseNSComboBox>, kSlots> m_types;
  std::array<QPointer<BaseNSComboBox>, kSlots> m_numbers;
};
