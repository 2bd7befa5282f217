#pragma once

#include <QString>

#include <cstdint>

// One channel row of the device tree: the device's name when the row was
// made, the channel title and the 0-based channel number.
class ChannelInfo {
 public:
  ChannelInfo() = default;
  ChannelInfo(const QString& deviceName, const QString& channelName, int32_t channel)
      : m_pDeviceName_(deviceName), m_pChannelName_(channelName), m_ChannelID_(channel) {}

  const QString& m_pDeviceName() const { return m_pDeviceName_; }
  const QString& m_pChannelName() const { return m_pChannelName_; }
  int32_t m_ChannelID() const { return m_ChannelID_; }
  void setM_pDeviceName(const QString& name) { m_pDeviceName_ = name; }
  void setM_pChannelName(const QString& name) { m_pChannelName_ = name; }
  void setM_ChannelID(int32_t channel) { m_ChannelID_ = channel; }

 private:
  QString m_pDeviceName_;
  QString m_pChannelName_;
  int32_t m_ChannelID_ = 0;
};
