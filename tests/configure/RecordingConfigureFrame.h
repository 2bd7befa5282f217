#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "configure/ConfigureFrameInterface.h"
#include "configure/ConfigureItemBaseView.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/PtzLists.h"
#include "ui/GlobalFunctions.h"

// A stand-in for the configuration frame in page tests: it records every
// query and save a page makes and answers the questions with what the test
// put in. Feed replies straight into the page's hooks (or through
// TakeReplyItem and TakeReplyEnd, as the frame does).
class RecordingConfigureFrame : public ConfigureFrameInterface {
 public:
  struct Query {
    QList<int> items;
    bool defaults = false;
  };

  QList<Query> queries;
  QList<QByteArray> saves;
  int saveFailures = 0;
  int saveKeys = 0;

  QString uuid = QStringLiteral("frame-device");
  MainViewInterface* mainView = nullptr;
  long videoChannels = 4;
  long audioChannels = 4;
  long alarmCount = 2;
  bool needShowFrameResource = true;
  bool hdChip = false;
  bool nvr = false;
  uint32_t productType = 0;
  configure::DeviceCapabilities caps;
  configure::PtzLists ptz;

  void QuertyConfigureItem(const QList<int>& items, bool defaults) override {
    if (!items.isEmpty()) queries.append({items, defaults});
  }
  bool SaveConfigureItem(const uint8_t* data, int length) override {
    saves.append(QByteArray(reinterpret_cast<const char*>(data), length));
    return true;
  }
  // As the frame's judge does before a page builds its block: the shown
  // sub-page must be built from its latest query's reply; a refusal is
  // told on the page.
  bool SaveKeyPressed(ConfigureItemBaseView& page) override {
    ++saveKeys;
    if (page.builtFromReply()) return true;
    ++saveFailures;
    page.UpdateInformation(GlobalFunctions::GetLocalString(QStringLiteral("Configure_Save_Failed")));
    return false;
  }
  void SaveConfigureFailed() override { ++saveFailures; }
  QString m_strDeviceUUID() const override { return uuid; }
  MainViewInterface* m_Parent() const override { return mainView; }
  long m_lVideoChannelCount() const override { return videoChannels; }
  long m_lAudioChannelCount() const override { return audioChannels; }
  long m_lAlarmCount() const override { return alarmCount; }
  bool m_bNeedShowFrameResource() const override { return needShowFrameResource; }
  bool m_bHDChipDevice() const override { return hdChip; }
  bool m_bNVRDevice() const override { return nvr; }
  uint32_t GetProductType() const override { return productType; }
  const configure::DeviceCapabilities& capabilities() const override { return caps; }
  configure::PtzLists& ptzLists() override { return ptz; }
};
