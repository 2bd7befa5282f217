#pragma once

#include "device/ConnectAtomProtocol.h"

#include <QSet>
#include <QString>

class DeviceItem;
class DeviceList;
class DeviceListFile;
class HubConfigurePage;
class HubDevicePanel;
class HubInformationPage;
class HubLivePage;
class HubPageShell;
class HubPlaybackPage;

namespace device {
class ServerBase;
}

// The hub's side towards the devices' links: what is open, the connect pass,
// the reactions to the message codes with their retries, the disconnects,
// and every event a link reports routed to the open page. A page gets only
// the events of its own device: the playback and information pages those of
// the UUID they report, the configuration frame those of the current item.
// `DeviceHub` builds on it with the operator's edits of the list and the
// pages' requests and questions. Main thread only.
class DeviceLinks : public device::CONNECT_ATOM_PROTOCOL {
 public:
  explicit DeviceLinks(DeviceList& list);
  ~DeviceLinks() override;
  DeviceLinks(const DeviceLinks&) = delete;
  DeviceLinks& operator=(const DeviceLinks&) = delete;

  // What is open; null when it is not. At most one page besides the panel.
  void setDevicePanel(HubDevicePanel* panel) { m_panel = panel; }
  void setPageShell(HubPageShell* shell) { m_shell = shell; }
  void setLivePage(HubLivePage* page) { m_live = page; }
  void setPlaybackPage(HubPlaybackPage* page) { m_playback = page; }
  void setConfigurePage(HubConfigurePage* page) { m_configure = page; }
  void setInformationPage(HubInformationPage* page) { m_information = page; }
  HubPlaybackPage* playbackPage() const { return m_playback; }
  HubConfigurePage* configurePage() const { return m_configure; }
  HubInformationPage* informationPage() const { return m_information; }
  // The configuration frame's device, held by its UUID so that it can never
  // dangle; it is cleared when the device leaves the list.
  void setCurrentItem(DeviceItem* item);
  DeviceItem* m_pCurrentItem() const;

  // Connections.
  void ConnectServerList();
  void ConnectDevice(DeviceItem* item);
  void ReConnectServer(const QString& uuid);
  // The file of the list, which asks the keyring again for the passwords it
  // held back (null: such a device is only tried again later) and tells
  // whether the list started from a file it could not read.
  void setListFile(DeviceListFile* file) { m_listFile = file; }
  // The keyring answered for the device's password: a device the connect
  // pass held back for it connects now, or is tried again later while the
  // keyring still holds the password back.
  void PasswordRead(DeviceItem* item);
  void HandleMessageCode(DeviceItem* item, int code);
  // Disconnects every device; retries and attempts under way are stopped.
  void DestroyAllConnect();
  void DisConnectServer();
  void ResetAccount();
  void RefreshServerListTable();

  // CONNECT_ATOM_PROTOCOL
  void ConnectAtom_MessageCode(const QString& uuid, int code) override;
  void OnVideoFrame(const device::VideoFrame& frame) override;
  void OnVideoFormat(const device::VideoFormat& format) override;
  void OnAudioFormat(const device::AudioFormat& format) override;
  void OnAudioBlock(const device::AudioBlock& block) override;
  void ConnectAtom_ChannelColor(const QString& uuid, int channel, uint32_t color) override;
  void ConnectAtom_EnterConfigureResult(const QString& uuid, bool result) override;
  void ConnectAtom_SaveConfigureResult(const QString& uuid, bool result) override;
  void ConnectAtom_ConfigureRequestUnanswered(const QString& uuid, bool save) override;
  void ConnectAtom_ConfigureAnswerNotKnown(const QString& uuid, bool save) override;
  void ConnectAtom_ConfigureReplyArriving(const QString& uuid) override;
  void ConnectAtom_ConfigureCommand(const QString& uuid, int item, const uint8_t* data, int length, int number,
                                    int elementLength, bool end) override;
  void ConnectAtom_SearchTimeResult(const QString& uuid, int channel, int64_t start, int64_t end,
                                    bool endFlag) override;
  void ConnectAtom_SearchEventResult(const QString& uuid, int channel, int64_t start, int64_t end, int eventType,
                                     bool endFlag) override;
  void ConnectAtom_SearchFileResult(const QString& uuid, int channel, int64_t start, int64_t end, int eventType,
                                    bool endFlag) override;
  void ConnectAtom_SearchNoDataResult(const QString& uuid) override;
  void ConnectAtom_QuertyLastError(const QString& uuid, int32_t errorCode) override;
  void ConnectAtom_CheckEmailResult(const QString& uuid, bool result) override;
  void ConnectAtom_GetNetworkInformation(const QString& uuid, const uint8_t* data, int length) override;
  void ConnectAtom_OnlineClientInformation(const QString& uuid, const uint8_t* data, int length) override;
  void ConnectAtom_AlarmInfo(const QString& uuid, const QString& message) override;
  void ConnectAtom_OnTalkRequestFailed() override;
  void ConnectAtom_OnRequesetPreviewResult(const QString& uuid, bool result) override;
  void ConnectAtom_OnRequesetPtzResult(int channel, int count) override;

 protected:
  // The session of a known device, or null (unknown device or no session).
  device::ServerBase* session(const QString& uuid) const;
  device::ServerBase* session(const DeviceItem* item) const;
  void linkStateToPages(const QString& uuid, int tileState);
  static void cancelRetry(DeviceItem* item);

  DeviceList& m_list;
  HubDevicePanel* m_panel = nullptr;
  HubPageShell* m_shell = nullptr;
  HubLivePage* m_live = nullptr;
  HubPlaybackPage* m_playback = nullptr;
  HubConfigurePage* m_configure = nullptr;
  HubInformationPage* m_information = nullptr;
  QString m_currentUUID;
  // Devices the connect pass holds back until their passwords are read.
  QSet<QString> m_awaitingPassword;
  DeviceListFile* m_listFile = nullptr;

 private:
  // Whether an event of the device goes to the open page of that kind.
  HubPlaybackPage* playbackPageOf(const QString& uuid) const;
  // Hands one of the media values to the live page, and to the playback page
  // and the configuration frame when they show its device.
  template <class Media>
  void RouteMedia(void (device::MediaEvents::*take)(const Media&), const Media& media);
  HubInformationPage* informationPageOf(const QString& uuid) const;
  HubConfigurePage* configurePageOf(const QString& uuid) const;

  void failed(DeviceItem* item, int liveState, const char* logFormat, const char* sentence);
  void refused(DeviceItem* item, int liveState, const char* sentence);
  void startRetry(DeviceItem* item);
  bool holdsBack(DeviceItem* item);
  void disconnectAll();
};
