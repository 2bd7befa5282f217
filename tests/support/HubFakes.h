/*
 * Turns the calls a hub makes on its views into plain text lines, so that a test can compare a
 * whole sequence, order included, with the strings it expects. The traffic also runs the other
 * way: a test sets fields such as playing, device or dragAccepted, and the fake answers from them.
 * The live, playback and configuration fakes have two layers, a base for the control calls and a
 * derived class that adds the media calls and can be created. Media lines hold numbers read from
 * the event, not its bytes, so a damaged payload does not show in them.
 */
#pragma once

// Pages, panel and shell that write down what the hub tells them.
#include "devices/DeviceItem.h"
#include "pages/HubConfigurePage.h"
#include "pages/HubDevicePanel.h"
#include "pages/HubInformationPage.h"
#include "pages/HubLivePage.h"
#include "pages/HubPageShell.h"
#include "pages/HubPlaybackPage.h"
#include "platform/PlistValue.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace hubtest {

inline QString yes(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// A device list file's entry for a device on 127.0.0.1, its password left to the keyring.
inline platform::PlistValue loopbackEntry(const QString& name, int port, const QString& uuid) {
  platform::PlistValue a = platform::PlistValue::array();
  for (const QString& s : {name, QStringLiteral("127.0.0.1"), QString::number(port), QStringLiteral("admin"), QString(),
                           uuid})
    a.append(platform::PlistValue::string(s));
  return a;
}

// The live page's calls but the media (which keep it abstract).
class FakeLivePageCalls : public HubLivePage {
 public:
  // Nothing here clears the list, so a test that looks at one step clears it first or remembers
  // its length.
  QStringList calls;
  // The same numbers as in the "state" lines, without device or channel: with several channels at
  // work, only calls tells whose state it was.
  QList<int> states;  // OnChannelState values in order
  // Filled by the test. The text must match what IsDevicePlaying builds, so channel 0 of device u1
  // is "u1/0", with no padding.
  QSet<QString> playing;  // "uuid/channel"
  bool dragAccepted = true;

  // The colour is written in base 16 without prefix or leading zeros: 0x00ff00 becomes "ff00".
  void OnChannelColor(const QString& uuid, int ch, uint32_t c) override {
    calls << QString("colour %1 %2 %3").arg(uuid).arg(ch).arg(c, 0, 16);
  }
  void UpdateAlarmInfo(const QString& text) override { calls << "alarm " + text; }
  void showPtzView(int ch, int n) override { calls << QString("ptz %1 %2").arg(ch).arg(n); }
  void OnTalkRequestFailed() override { calls << "talk refused"; }
  void OnChannelState(const QString& uuid, int ch, int state) override {
    states << state;
    calls << QString("state %1 %2 %3").arg(uuid).arg(ch).arg(state);
  }
  void UpdatePlayerChannel(const QString& uuid, int ch, int state) override {
    calls << QString("tiles %1 %2 %3").arg(uuid).arg(ch).arg(state);
  }
  void PlayPageChannel(const QString& uuid) override { calls << "play page " + uuid; }
  void UpdateDeviceName(const QString& uuid, const QString& name, int state) override {
    calls << QString("name %1 %2 %3").arg(uuid, name).arg(state);
  }
  void PlayChannel(const QString& uuid, int ch, const QString& mac, int type, const QString& name) override {
    calls << QString("play %1 %2 %3 %4 %5").arg(uuid).arg(ch).arg(mac).arg(type).arg(name);
  }
  // The line is written before the answer, so a refused drag is recorded too. The unnamed
  // arguments are dropped and cannot be checked through calls.
  bool PlayDragChannel(const QString& uuid, int ch, const QString&, int, const platform::Point& p,
                       const QString&) override {
    calls << QString("drag %1 %2 %3,%4").arg(uuid).arg(ch).arg(p.x).arg(p.y);
    return dragAccepted;
  }
  bool IsDevicePlaying(const QString& uuid, int ch) override { return playing.contains(QString("%1/%2").arg(uuid).arg(ch)); }
  // A fixed answer. Questions such as this one and IsDevicePlaying leave no line in calls.
  bool GetDwellState() override { return true; }
  void SaveModeAndChannelToFile() override { calls << "save layout"; }
};

class FakeLivePage : public FakeLivePageCalls {
 public:
  // Counts along with the "video" lines, so a test can wait for frames without searching calls.
  int frames = 0;

  void OnVideoFrame(const device::VideoFrame& f) override {
    ++frames;
    calls << QString("video %1 %2 %3 %4 %5 %6")
                 .arg(f.Device()).arg(f.Channel()).arg(f.Length()).arg(f.TimeStamp()).arg(yes(f.IsKey())).arg(f.Index());
  }
  void OnVideoFormat(const device::VideoFormat& f) override {
    calls << QString("video format %1 %2 %3").arg(f.Device()).arg(f.Channel()).arg(f.Width());
  }
  void OnAudioFormat(const device::AudioFormat& f) override {
    calls << QString("audio format %1 %2 %3").arg(f.Device()).arg(f.Channel()).arg(f.AverageBytesPerSecond());
  }
  void OnAudioBlock(const device::AudioBlock& b) override {
    calls << QString("audio %1 %2 %3 %4").arg(b.Device()).arg(b.Channel()).arg(b.Length()).arg(b.TimeStamp());
  }
};

// The playback page's calls but the media (which keep it abstract).
class FakePlaybackPageCalls : public HubPlaybackPage {
 public:
  QStringList calls;
  // Set by the test and handed back by PageDeviceUUID; empty until then.
  QString device;  // the device the page shows
  QString PageDeviceUUID() const override { return device; }
  // Times go in as the plain numbers received: channel 0 from 100 to 200, the last result, reads
  // "time 0 100 200 true". The event and file lines put the type before the closing flag.
  void SearchTimeResult(int ch, int64_t s, int64_t e, bool last) override {
    calls << QString("time %1 %2 %3 %4").arg(ch).arg(s).arg(e).arg(yes(last));
  }
  void SearchEventResult(int ch, int64_t s, int64_t e, int t, bool last) override {
    calls << QString("event %1 %2 %3 %4 %5").arg(ch).arg(s).arg(e).arg(t).arg(yes(last));
  }
  void SearchFileResult(int ch, int64_t s, int64_t e, int t, bool last) override {
    calls << QString("file %1 %2 %3 %4 %5").arg(ch).arg(s).arg(e).arg(t).arg(yes(last));
  }
  void SearchNoDataResult() override { calls << "no data"; }
  void OnQuertyLastError(int32_t code) override { calls << QString("last error %1").arg(code); }
  // Written as "link", where the live page's call of the same name writes "tiles" and the
  // configuration page's writes "state".
  void UpdatePlayerChannel(int state) override { calls << QString("link %1").arg(state); }
};

class FakePlaybackPage : public FakePlaybackPageCalls {
 public:
  void OnVideoFrame(const device::VideoFrame& f) override {
    calls << QString("video %1 %2 %3 %4").arg(f.Device()).arg(f.Channel()).arg(f.Length()).arg(f.Index());
  }
  void OnVideoFormat(const device::VideoFormat& f) override {
    calls << QString("video format %1 %2").arg(f.Device()).arg(f.Channel());
  }
  void OnAudioFormat(const device::AudioFormat& f) override {
    calls << QString("audio format %1 %2").arg(f.Device()).arg(f.Channel());
  }
  void OnAudioBlock(const device::AudioBlock& b) override {
    calls << QString("audio %1 %2 %3 %4").arg(b.Device()).arg(b.Channel()).arg(b.Length()).arg(b.TimeStamp());
  }
};

// The configuration frame's calls but the media (which keep it abstract).
class FakeConfigurePageCalls : public HubConfigurePage {
 public:
  QStringList calls;
  // Only the item is in base 16: item 0x1f with length 16, n 1 and end set reads "item 1f 16 1
  // true".
  void OnConfigureCommand(int item, const uint8_t*, int len, int n, int, bool end) override {
    calls << QString("item %1 %2 %3 %4").arg(item, 0, 16).arg(len).arg(n).arg(yes(end));
  }
  void OnEnterConfigureResult(bool r) override { calls << "enter " + yes(r); }
  void OnSaveConfigureResult(bool r) override { calls << "save " + yes(r); }
  // The flag here is the argument save, not an outcome as in the "enter" and "save" lines above.
  void OnConfigureRequestUnanswered(bool save) override { calls << "unanswered " + yes(save); }
  void OnConfigureAnswerNotKnown(bool save) override { calls << "not known " + yes(save); }
  void OnConfigureReplyArriving() override { calls << "reply arriving"; }
  void OnCheckEmailResult(bool r) override { calls << "email " + yes(r); }
  void OnRequesetPreviewResult(bool r) override { calls << "preview " + yes(r); }
  void UpdatePlayerChannel(const QString& uuid, int state) override { calls << QString("state %1 %2").arg(uuid).arg(state); }
};

class FakeConfigurePage : public FakeConfigurePageCalls {
 public:
  void OnVideoFrame(const device::VideoFrame& f) override {
    calls << QString("video %1 %2").arg(f.Channel()).arg(f.Length());
  }
  void OnVideoFormat(const device::VideoFormat& f) override { calls << QString("video format %1").arg(f.Channel()); }
  void OnAudioFormat(const device::AudioFormat& f) override { calls << QString("audio format %1").arg(f.Channel()); }
  void OnAudioBlock(const device::AudioBlock& b) override {
    calls << QString("audio %1 %2").arg(b.Channel()).arg(b.Length());
  }
};

class FakeInformationPage : public HubInformationPage {
 public:
  QStringList calls;
  QString device;  // the device the page shows
  QString PageDeviceUUID() const override { return device; }
  void OnGetNetworkInformation(const uint8_t*, int len) override { calls << QString("network %1").arg(len); }
  void OnGetOnlineClientInformation(const uint8_t*, int len) override { calls << QString("users %1").arg(len); }
};

// Keeps counts only, so the order of a refresh and a reload cannot be read from it.
class FakePanel : public HubDevicePanel {
 public:
  int refreshes = 0;
  int reloads = 0;
  void RefreshServerListTable() override { ++refreshes; }
  void ReloadData() override { ++reloads; }
};

class FakeShell : public HubPageShell {
 public:
  QStringList calls;
  // A null item is allowed and reads "setup none 3" for op 3. ShowDeviceOnPage reads the name
  // without that check and must be given an item.
  void SetupOpenPage(DeviceItem* item, int op) override {
    calls << QString("setup %1 %2").arg(item ? item->m_strDeviceName() : QString("none")).arg(op);
  }
  void ShowDeviceOnPage(DeviceItem* item) override { calls << "show " + item->m_strDeviceName(); }
  // Shifts by a fixed, uneven amount, so that a converted point differs from the raw one in both
  // directions: (150, 30) becomes (50, 20).
  platform::Point LivePagePoint(const platform::Point& p) override { return {p.x - 100, p.y - 10}; }
  void ShowPageProgress() override { calls << "progress on"; }
  void HidePageProgress() override { calls << "progress off"; }
};

}  // namespace hubtest
