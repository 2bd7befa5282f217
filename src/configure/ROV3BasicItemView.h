#pragma once

#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSSwitch.h"
#include "ui/COMBOBOXNOTIFY.h"

#include <QPointer>

#include <cstdint>
#include <vector>

#include "configure/ConfigureItemBaseView.h"
#include "configure/records/BasicChoices.h"
#include "configure/records/BasicSettings.h"
#include "platform/AlertService.h"

class BaseView_UI;

// The basic settings page: the recorder's name and ID, video standard,
// password check, system time on screen, online clients, video output,
// screen saver, date and hour format and time zone, saved as one block. A
// change of the video standard is confirmed first.
class ROV3BasicItemView : public ConfigureItemBaseView, public COMBOBOXNOTIFY {
  Q_OBJECT
 public:
  // The combos, by the tag each tells its picks with.
  enum Combo : int { VideoFormat = 1, MaxClients, VideoOutput, ScreenSaver, DateFormat, HourFormat, TimeZone, kCombos };
  static constexpr double kMinContentHeight = 560;

  explicit ROV3BasicItemView(const platform::Rect& frame);
  ~ROV3BasicItemView() override;

  void QueryConfigureItem(bool defaults) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number) override;
  void SetupUI() override;
  void UpdateUI() override;
  void DefaultResponse() override;
  // A changed video standard is asked first; the block follows once agreed.
  PageSaveBlock SaveBlock() override;
  PageSaveBlock EditedBlock() override { return m_content ? block() : PageSaveBlock::unwritable(); }
  // The video standards, the online clients and the video outputs offered.
  std::vector<int> neededCapabilities() const override { return {0xFC0F, 0xFC13, 0xFC17}; }
  void DoCloseWork() override;
  void ComboBoxNotify(int32_t tag) override;

  BaseNSLimitText* m_pDeviceName() const { return m_name; }
  BaseNSLimitText* m_pDeviceID() const { return m_id; }
  BaseNSComboBox* combo(Combo which) const;
  BaseNSSwitch* m_pPasswordCheck() const { return m_passwordCheck; }
  BaseNSSwitch* m_pShowSystemTime() const { return m_systemTime; }
  const configure::BasicSettings& settings() const { return m_settings; }
  uint32_t m_lOldVideoFormat() const { return m_oldVideoFormat; }
  uint32_t m_lOldResolution() const { return m_oldResolution; }

 private:
  struct Choice {
    QPointer<BaseNSComboBox> combo;
    std::vector<configure::BasicChoice> entries;
    // The device's value, sent back until the operator picks an entry when
    // no entry carries it.
    uint32_t held = 0;
    bool picked = false;
  };

  double rowY(int row) const;
  void labelRow(int row, const char* key);
  void titleRow(int row, const char* key);
  BaseNSComboBox* comboRow(int row, const char* key, Combo which, double width, bool upwards);
  void showValues();
  void setChoice(Combo which, uint32_t value);
  uint32_t choiceValue(Combo which) const;
  // The block of the controls' values, or the page's refusal.
  PageSaveBlock block();
  bool withdrawConfirmation();
  void refilled();
  Choice& choice(Combo which) { return m_choices[static_cast<size_t>(which)]; }
  const Choice& choice(Combo which) const { return m_choices[static_cast<size_t>(which)]; }

  configure::BasicSettings m_settings;
  uint32_t m_oldVideoFormat = 0;
  uint32_t m_oldResolution = 0;
  // The open question whether the video standard may change; 0 when none is open.
  platform::AlertService::Ticket m_confirmation = 0;
  // The operator agreed to the change of the video standard just now.
  bool m_standardAgreed = false;
  QPointer<BaseView_UI> m_content;
  QPointer<BaseNSLimitText> m_name;
  QPointer<BaseNSLimitText> m_id;
  QPointer<BaseNSSwitch> m_passwordCheck;
  QPointer<BaseNSSwitch> m_systemTime;
  std::vector<Choice> m_choices = std::vector<Choice>(kCombos);
};
