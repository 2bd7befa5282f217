#pragma once

#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSSwitch.h"

#include <QPointer>

#include "configure/ConfigureItemBaseView.h"


// The local settings page: the client's own settings (clip size, reserved
// disk space, live dwell interval, audio alarm, reconnect interval), read
// from the settings store when the page is built and written back to
// Configure.plist on Save. It exchanges nothing with a device.
class DVRLocalItemView : public ConfigureItemBaseView {
  Q_OBJECT
 public:
  static constexpr double kRowSpacing = 40;

  explicit DVRLocalItemView(const platform::Rect& frame);
  ~DVRLocalItemView() override;

  void SetupUI() override;
  void DefaultResponse() override;
  // The Save key writes the local settings itself; nothing goes to a device.
  void SaveResponse() override;

  BaseNSComboBox* m_pRecordClipSize() const { return m_clipSize; }
  BaseNSLimitText* m_pReserveDiskSize() const { return m_reserveSize; }
  BaseNSSwitch* m_pRememberDisplayMode() const { return m_remember; }
  BaseNSComboBox* m_pDefaultDisplayMode() const { return m_dwell; }
  BaseNSSwitch* m_pAudioAlarm() const { return m_audioAlarm; }
  BaseNSSwitch* m_pAutoConnect() const { return m_autoConnect; }
  BaseNSComboBox* m_pAutoConnectTime() const { return m_autoConnectTime; }

 private:
  double rowY(int row) const;
  void titleRow(int row, const QString& key);
  QWidget* labelRow(int row, const QString& key);
  BaseNSComboBox* comboRow(int row, const QString& key, std::initializer_list<int> values, const char* format,
                           int current);
  BaseNSSwitch* switchRow(int row, const QString& key, bool on, bool hidden);

  QPointer<BaseNSComboBox> m_clipSize;
  QPointer<BaseNSLimitText> m_reserveSize;
  QPointer<BaseNSSwitch> m_remember;
  QPointer<BaseNSComboBox> m_dwell;
  QPointer<BaseNSSwitch> m_audioAlarm;
  QPointer<BaseNSSwitch> m_autoConnect;
  QPointer<BaseNSComboBox> m_autoConnectTime;
};
