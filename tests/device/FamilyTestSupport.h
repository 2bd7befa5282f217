/*
 * Turns what a connection reports into lines of text that tests can compare, and connects to a
 * simulated device in one of two ways. connectSession builds the family's session directly and
 * hands it to the caller, while LinkFixture goes through a ConnectAtom and the simulator's web
 * port. In the fixture, SetUp starts the device and attaches the recorder before a test calls
 * login(), and session() is of use after that.
 */
#pragma once

#include "LinkTestSupport.h"
#include "ProcessStateGuard.h"
#include "SimDvr2Recorder.h"
#include "SimIpCamera.h"
#include "SimPackets.h"
#include "SimPcDvr.h"
#include "SimRov3Recorder.h"
#include "TestPackets.h"
#include "device/ConnectAtom.h"
#include "device/Family.h"
#include "device/ServerBase.h"
#include "device/SessionFactory.h"
#include "platform/Localizable.h"
#include "platform/TextFormat.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <type_traits>

namespace familytest {

// The connection object's events with channels, lengths and formats, as the
// main view would receive them.
class Events : public linktest::AtomRecorder {
 public:
  // Pictures, sound and formats share one list in order of arrival, so a test can check that a
  // format came before the first frame.
  QStringList media;
  QList<int> audioChannels;

  void OnVideoFormat(const device::VideoFormat& f) override {
    media << QString("video format %1 %2x%3").arg(f.Channel()).arg(f.Width()).arg(f.Height());
  }
  // Without the call to the base class, what AtomRecorder itself records of a frame would be lost;
  // the audio handlers do the same.
  void OnVideoFrame(const device::VideoFrame& f) override {
    AtomRecorder::OnVideoFrame(f);
    media << QString("video %1 len %2 ts %3 key %4 index %5")
                 .arg(f.Channel()).arg(f.Length()).arg(f.TimeStamp()).arg(linktest::yes(f.IsKey())).arg(f.Index());
  }
  void OnAudioFormat(const device::AudioFormat& format) override {
    AtomRecorder::OnAudioFormat(format);
    const device::tWAVEFORMATEX& f = format.Descriptor();
    media << QString("audio format %1 tag %2 avg %3 bits %4").arg(format.Channel()).arg(f.wFormatTag).arg(f.nAvgBytesPerSec).arg(f.wBitsPerSample);
  }
  void OnAudioBlock(const device::AudioBlock& b) override {
    AtomRecorder::OnAudioBlock(b);
    audioChannels << b.Channel();
    media << QString("audio %1 len %2 ts %3").arg(b.Channel()).arg(b.Length()).arg(b.TimeStamp());
  }
};

using testpackets::hex;
using testpackets::words;

inline QString alarm(const char* key, int channel) {
  return platform::TextFormat::fill(platform::Localizable::text(QString::fromLatin1(key)), {channel});
}

// Byte i is i * 31 + seed cut to 8 bits: with seed 5 the bytes begin 5, 36, 67, and byte 9 is 284
// - 256 = 28. As 31 is odd, 256 neighbouring bytes all differ, which exposes shifted or lost data.
inline QByteArray patterned(int n, int seed) {
  QByteArray b(n, '\0');
  for (int i = 0; i < n; ++i) b[i] = static_cast<char>((i * 31 + seed) & 0xFF);
  return b;
}

inline QByteArray pcmBytes(const std::vector<int16_t>& pcm) {
  // Copies the samples, 2 bytes each in the machine's byte order, so the result outlives the
  // vector.
  return QByteArray(reinterpret_cast<const char*>(pcm.data()), static_cast<qsizetype>(pcm.size() * 2));
}

// A connection object and the events it forwards, against one simulated
// device found by port discovery.
// The session of the simulator's family, connected to it straight away (no
// discovery), so that nothing of the connection has run yet when it returns.
template <typename Sim>
inline std::unique_ptr<device::ServerBase> connectSession(Sim& sim, linktest::SessionRecorder& events) {
  // The defaults suit the Rov3 recorder: one port for everything and no command port.
  int type = device::Family::kRov3, dataPort = sim.port(), cmdPort = 0;
  if constexpr (std::is_same_v<Sim, sim::SimDvr2Recorder>) type = device::Family::kDvr2;
  if constexpr (std::is_same_v<Sim, sim::SimIpCamera>) type = device::Family::kIpCamera;
  // This family has two ports, and port() is the command one. The branch is dropped for other
  // simulators, so they need no dataPort().
  if constexpr (std::is_same_v<Sim, sim::SimPcDvr>) {
    type = device::Family::kPcDvr;
    dataPort = sim.dataPort();
    cmdPort = sim.port();
  }
  std::unique_ptr<device::ServerBase> session(device::SessionFactory::create(type));
  // Attached before connecting so that no event is missed. The recorder must outlive the session,
  // or the caller must clear the delegate first.
  session->setDelegate(&events);
  const bool started = session->ConnectServer("127.0.0.1", dataPort, cmdPort, "admin", "secret",
                                              type == device::Family::kPcDvr);
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(started);
  return session;
}

// Session has to be the class that Sim's family really creates, since session() casts to it
// unchecked.
template <typename Sim, typename Session>
class LinkFixture : public ::testing::Test {
 protected:
  explicit LinkFixture(const QString& uuid = QStringLiteral("device-1")) : atom(uuid) {}
  void SetUp() override {
    ASSERT_TRUE(sim.start());
    atom.setM_pDelegate(&events);
  }
  // Disconnects while sim and events are still alive; it also runs after a failed test body.
  void TearDown() override {
    atom.DisConnectServer();
    linktest::flushDeferredDeletes();
  }
  void connectAtom(const QString& user = "admin", const QString& password = "secret") {
    ASSERT_TRUE(atom.ConnectServer("127.0.0.1", sim.httpPort(), user, password));
  }
  void login(const QString& user = "admin") {
    connectAtom(user);
    ASSERT_TRUE(linktest::spinUntil([&] { return events.codes.contains(2); })) << "codes " << events.codes.size();
  }
  Session* session() { return static_cast<Session*>(atom.m_Camera()); }
  // The requests with the 24-byte packet head the device received after the
  // login, heartbeats left out.
  QList<QByteArray> requests() {
    QList<QByteArray> found;
    for (const QByteArray& p : sim.packets()) {
      // The size test comes first, so the command is never read from a packet too short to hold
      // the head.
      if (p.size() >= 24 && sim::SimPackets::command(p) != 0x101) found << p;
    }
    return found;
  }
  bool requestCount(int n) {
    // Collects the requests afresh on each pass and accepts more than n, so a test that needs an
    // exact number must compare it itself.
    return linktest::spinUntil([&] { return requests().size() >= n; });
  }

  // The order matters on destruction: atom goes first, then the events it reports to, the device,
  // and the state guard last.
  ProcessStateGuard state{linktest::kLinkState};
  Sim sim;
  Events events;
  device::ConnectAtom atom;
};

}  // namespace familytest
