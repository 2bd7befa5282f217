#pragma once

#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/CHECKBOXNOTIFY.h"

#include <QPointer>

#include <array>

#include "configure/ConfigureItemBaseView.h"
#include "configure/records/LiveSettings.h"

class BaseView_UI;

// The live settings page: each channel's name and whether the recorder shows
// it on the live picture, for channels 0 to 31, with a row that applies one
// show-name choice to every channel.
class ROV3LiveItemView : public ConfigureItemBaseView, public CHECKBOXNOTIFY {
  Q_OBJECT
 public:
  static constexpr int kChannelBoxTag = 1000;
  static constexpr int kChooseAllTag = 2000;
  static constexpr int kShowNameAllTag = 2001;
  static constexpr double kRowSpacing = 36;

  explicit ROV3LiveItemView(const platform::Rect& frame);
  ~ROV3LiveItemView() override;

  void QueryConfigureItem(bool defaults) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number) override;
  void SetupUI() override;
  void UpdateUI() override;
  void DefaultResponse() override;
  PageSaveBlock SaveBlock() override;
  void DoCloseWork() override;
  void CheckBoxNotify(int32_t tag) override;
  void CreateUI();

  // The channels the page shows: the device's, at most 32.
  int channelCount() const;
  BaseNSCheckBox* m_pShowNameCheck(int channel) const;
  BaseNSLimitText* m_pNameEdit(int channel) const;
  BaseNSCheckBox* m_pChooseAllCheck() const { return m_chooseAll; }
  BaseNSCheckBox* m_pShowNameAllCheck() const { return m_showNameAll; }
  const configure::LiveSettings& settings() const { return m_settings; }

 private:
  configure::LiveSettings m_settings;
  QPointer<BaseView_UI> m_content;
  std::array<QPointer<BaseNSCheckBox>, configure::LiveSettings::kMaxChannels> m_showName;
  std::array<QPointer<BaseNSLimitText>, configure::LiveSettings::kMaxChannels> m_nameEdit;
  QPointer<BaseNSCheckBox> m_chooseAll;
  QPointer<BaseNSCheckBox> m_showNameAll;
};
