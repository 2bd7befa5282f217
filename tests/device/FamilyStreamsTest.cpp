// The simulated devices' looping streams (as the simulator program serves
// them) reach the main view's side: H.264 clip frames with audio, for each
// family.
#include "FamilyTestSupport.h"
#include "SimClip.h"
#include "SimDvr2Recorder.h"
#include "SimIpCamera.h"
#include "SimPcDvr.h"
#include "TestEnvironment.h"
#include "device/ConnectAtom.h"
#include "device/ServerBase.h"
#include "platform/LocalSettings.h"

#include <gtest/gtest.h>

using linktest::spinUntil;

namespace {

sim::SimClip clip() {
  static const QString path = sim::SimClip::generate(QStringLiteral(CMS_TEST_BINARY_DIR) + "/fixtures");
  return path.isEmpty() ? sim::SimClip() : sim::SimClip::load(path);
}

// A picture size that is no whole number of macroblocks: the stream crops it.
sim::SimClip croppedClip() {
  static const QString path = sim::SimClip::generate(QStringLiteral(CMS_TEST_BINARY_DIR) + "/fixtures", 25, 200, 120);
  return path.isEmpty() ? sim::SimClip() : sim::SimClip::load(path);
}

// Logs in, asks for channel 1 with its audio and waits for frames and sound.
void streamFrom(quint16 httpPort, familytest::Events& events, device::ConnectAtom& atom) {
  atom.setM_pDelegate(&events);
  ASSERT_TRUE(atom.ConnectServer("127.0.0.1", httpPort, "admin", "secret"));
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(2); }));
  atom.m_Camera()->RequestLive(0x1);
  atom.m_Camera()->RequestAudio(1);
  ASSERT_TRUE(spinUntil([&] { return events.videoFrames.size() >= 8 && events.pcm.size() >= 1280; }, 8000))
      << events.videoFrames.size() << " frames, " << events.pcm.size() << " audio bytes";
  // The first frame of the clip is a key frame and carries its start code.
  EXPECT_TRUE(events.videoFrames.front().startsWith(QByteArray("\0\0\0\1", 4)));
  atom.m_Camera()->RequestLive(0);
  atom.DisConnectServer();
  linktest::flushDeferredDeletes();
}

class FamilyStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::LocalSettings::ResetToStartingValues();
    if (!clip().isEmpty()) return;
    if (testenv::servicesRequired()) FAIL() << "ffmpeg could not make the test clip";
    GTEST_SKIP() << "no ffmpeg";
  }
  familytest::Events events;
  device::ConnectAtom atom{"stream"};
};

}  // namespace

TEST_F(FamilyStreams, Dvr2RecorderInPiecesWithG726) {
  sim::SimDvr2Recorder sim;
  sim.setClip(clip());
  sim.config().autoStream = true;
  sim.config().pieceSize = 700;
  ASSERT_TRUE(sim.start());
  streamFrom(sim.httpPort(), events, atom);
}

TEST_F(FamilyStreams, IpCameraWithMaskedLogin) {
  sim::SimIpCamera sim;
  sim.setClip(clip());
  sim.config().autoStream = true;
  sim.config().pieceSize = 900;
  sim.config().encryptType = 1;
  sim.config().encryptParam = 0xA1B2C3D4;
  ASSERT_TRUE(sim.start());
  streamFrom(sim.httpPort(), events, atom);
  EXPECT_TRUE(events.media.contains("video format 0 160x96")) << events.media.mid(0, 3).join(", ").toStdString();
}

TEST_F(FamilyStreams, IpCameraAnnouncesTheSizeOfItsClip) {
  ASSERT_EQ(croppedClip().width(), 200);
  ASSERT_EQ(croppedClip().height(), 120);
  sim::SimIpCamera sim;
  sim.setClip(croppedClip());
  sim.config().autoStream = true;
  ASSERT_TRUE(sim.start());
  streamFrom(sim.httpPort(), events, atom);
  EXPECT_EQ(events.media.filter("video format"), QStringList{"video format 0 200x120"});
}

TEST_F(FamilyStreams, PcDvrOverItsDataLink) {
  sim::SimPcDvr sim;
  sim.data().setClip(clip());
  sim.data().setAutoStream(true);
  ASSERT_TRUE(sim.start());
  streamFrom(sim.httpPort(), events, atom);
  linktest::spinUntil([&] { return sim.data().openCount() == 0; });
  linktest::spinFor(20);
  linktest::flushDeferredDeletes();
}
