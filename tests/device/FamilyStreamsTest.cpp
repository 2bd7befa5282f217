// The simulated devices' looping streams (as the simulator program serves
// them) reach the main view's side: H.264 clip frames with audio, for each
// family.
#include "FamilyTestSupport.h"
#include "SimClip.h"
#include "SimDvr2Recorder.h"
#include "SimIpCamera.h"
#include "SimPcDvr.h"
#include "SimRov3Recorder.h"
#include "TestEnvironment.h"
#include "device/ConnectAtom.h"
#include "device/ServerBase.h"
#include "platform/LocalSettings.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

using linktest::spinUntil;

namespace {

// The static path makes the generator run once per process, while load() runs on each call. A
// failed generation leaves the path empty and gives an empty clip, which SetUp turns into a skip
// or a failure.
sim::SimClip clip() {
  static const QString path = sim::SimClip::generate(testenv::binaryDir() + "/fixtures");
  return path.isEmpty() ? sim::SimClip() : sim::SimClip::load(path);
}

// A clip whose picture size is not a whole number of macroblocks (its
// parameter set crops it).
sim::SimClip croppedClip() {
  // H.264 macroblocks are 16 pixels wide and high: 200 / 16 = 12.5 and 120 / 16 = 7.5. The coded
  // picture is therefore 208x128, and a reader that ignored the cropping would report that size
  // instead of 200x120.
  static const QString path = sim::SimClip::generate(testenv::binaryDir() + "/fixtures", 50, 200, 120);
  return path.isEmpty() ? sim::SimClip() : sim::SimClip::load(path);
}

// Logs in, asks for channel 1 with its audio and waits for frames and sound.
void streamFrom(quint16 httpPort, familytest::Events& events, device::ConnectAtom& atom) {
  // A failed ASSERT returns from this helper alone, so the checks a test makes after calling it
  // still run.
  atom.setM_pDelegate(&events);
  ASSERT_TRUE(atom.ConnectServer("127.0.0.1", httpPort, "admin", "secret"));
  // Code 2 marks the login as done; the requests below go to the session and have to wait for it.
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(2); }));
  // The two calls number channels differently. RequestLive takes a bit mask, so 0x1 is channel 0;
  // RequestAudio counts from 1, so 1 is channel 0 as well.
  atom.m_Camera()->RequestLive(0x1);
  atom.m_Camera()->RequestAudio(1);
  // Both amounts belong to one wait, so a device that sends pictures but no sound fails here, and
  // the message shows how far each got.
  ASSERT_TRUE(spinUntil([&] { return events.videoFrames.size() >= 8 && events.pcm.size() >= 1280; }, 8000))
      << events.videoFrames.size() << " frames, " << events.pcm.size() << " audio bytes";
  // The first frame of the clip is a key frame and carries its start code.
  EXPECT_TRUE(events.videoFrames.front().startsWith(QByteArray("\0\0\0\1", 4)));
  atom.m_Camera()->RequestLive(0);
  atom.DisConnectServer();
  // Runs the pending deferred deletions now, while the caller's simulator and events still exist.
  linktest::flushDeferredDeletes();
}

// Members are destroyed in reverse order: atom goes before events, to which it holds a delegate
// pointer, and the process state guard goes last.
class FamilyStreams : public ::testing::Test {
 protected:
  // A skip or fatal failure in SetUp keeps the test body from running. A missing clip is a failure
  // where the environment demands its services and a skip elsewhere.
  void SetUp() override {
    if (!clip().isEmpty()) return;
    if (testenv::servicesRequired()) FAIL() << "ffmpeg could not make the test clip";
    GTEST_SKIP() << "no ffmpeg";
  }
  ProcessStateGuard state{linktest::kLinkState};
  familytest::Events events;
  device::ConnectAtom atom{"stream"};
};

}  // namespace

// Leaves audioTag at the simulator's default, unlike the per-channel test further down, which sets
// it to 1.
TEST_F(FamilyStreams, Dvr2RecorderInPiecesWithG726) {
  sim::SimDvr2Recorder sim;
  sim.setClip(clip());
  sim.config().autoStream = true;
  sim.config().pieceSize = 700;
  ASSERT_TRUE(sim.start());
  streamFrom(sim.httpPort(), events, atom);
}

// streamFrom gets past its wait for code 2 only if the login succeeds with these encryption
// settings, so the picture check at the end also depends on the masked login.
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
  // A clip that could not be made has width 0 and stops the test here, rather than as an
  // unexplained time-out while streaming.
  ASSERT_EQ(croppedClip().width(), 200);
  ASSERT_EQ(croppedClip().height(), 120);
  sim::SimIpCamera sim;
  sim.setClip(croppedClip());
  sim.config().autoStream = true;
  ASSERT_TRUE(sim.start());
  streamFrom(sim.httpPort(), events, atom);
  // Equality, not contains: the format must be announced exactly once, with the cropped size.
  EXPECT_EQ(events.media.filter("video format"), QStringList{"video format 0 200x120"});
}

TEST_F(FamilyStreams, Rov3RecorderAnnouncesItsClipForEveryChannelItStarts) {
  ASSERT_EQ(croppedClip().width(), 200);
  sim::SimRov3Recorder sim;
  sim.setClip(croppedClip());
  sim.config().autoStream = true;
  ASSERT_TRUE(sim.start());
  atom.setM_pDelegate(&events);
  ASSERT_TRUE(atom.ConnectServer("127.0.0.1", sim.httpPort(), "admin", "secret"));
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(2); }));
  // The number followed by " len" counts frame lines alone: "video format 2 ..." does not match,
  // nor does channel 10 when channel 1 is asked for.
  const auto framesOn = [&](int channel) {
    return events.media.filter(QRegularExpression(QString("^video %1 len").arg(channel))).size();
  };
  const auto seen = [&] { return events.media.mid(0, 6).join(", ").toStdString(); };
  atom.m_Camera()->RequestLive(0x1);
  ASSERT_TRUE(spinUntil([&] { return framesOn(0) >= 3; })) << seen();
  // A channel added to the running stream starts with its format too.
  atom.m_Camera()->RequestLive(0x4);
  ASSERT_TRUE(spinUntil([&] { return framesOn(2) >= 3; })) << seen();
  // The whole list is compared in order, so starting channel 2 must not announce channel 0 a
  // second time.
  EXPECT_EQ(events.media.filter("video format"), (QStringList{"video format 0 200x120", "video format 2 200x120"}));
  // indexOf with a regular expression has to match the whole string, hence the trailing ".*",
  // whereas filter() accepts a partial match. A missing format would give -1 and pass this
  // comparison, so the list check above is needed with it.
  EXPECT_LT(events.media.indexOf("video format 2 200x120"), events.media.indexOf(QRegularExpression("^video 2 len.*")));
  atom.m_Camera()->RequestLive(0);
  atom.DisConnectServer();
  linktest::flushDeferredDeletes();
}

TEST_F(FamilyStreams, PcDvrOverItsDataLink) {
  sim::SimPcDvr sim;
  // This simulator streams over a separate data link, so clip and streaming are set on data()
  // rather than on the simulator itself.
  sim.data().setClip(clip());
  sim.data().setAutoStream(true);
  ASSERT_TRUE(sim.start());
  streamFrom(sim.httpPort(), events, atom);
  EXPECT_TRUE(events.media.contains(QString("video format 0 %1x%2").arg(clip().width()).arg(clip().height())));
  // Lets the loop handle the closing of the data link while sim is still alive. This is a wait,
  // not a check.
  linktest::spinUntil([&] { return sim.data().openCount() == 0; });
  linktest::spinFor(20);
  linktest::flushDeferredDeletes();
}

// Follows channels 0 and 3 through one session: start, late audio, key frame request, then
// cancelling one after the other. The steps build on each other, since later waits count frames
// and packets gathered since the login.
TEST_F(FamilyStreams, Dvr2RecorderStreamsEachChannelAsItIsAsked) {
  sim::SimDvr2Recorder sim;
  sim.setClip(croppedClip());
  // Shows that an empty clip reports width 0, which gives the next two checks their meaning.
  ASSERT_EQ(sim::SimClip().width(), 0);
  ASSERT_EQ(croppedClip().width(), 200);
  ASSERT_EQ(croppedClip().height(), 120);
  sim.config().autoStream = true;
  sim.config().audioTag = 1;
  ASSERT_TRUE(sim.start());
  atom.setM_pDelegate(&events);
  ASSERT_TRUE(atom.ConnectServer("127.0.0.1", sim.httpPort(), "admin", "secret"));
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(2); }));
  device::ServerBase* session = atom.m_Camera();
  const auto framesOn = [&](int channel) {
    return static_cast<int>(std::count_if(events.media.begin(), events.media.end(), [&](const QString& line) {
      return line.startsWith(QString("video %1 len").arg(channel));
    }));
  };
  // Each channel gets the clip's own format when it starts, also one added
  // by a later change.
  session->RequestLive(0x1);
  ASSERT_TRUE(spinUntil([&] { return framesOn(0) >= 3; }));
  session->RequestLive(0x8);
  ASSERT_TRUE(spinUntil([&] { return framesOn(3) >= 3; }));
  EXPECT_EQ(events.media.filter("video format"), (QStringList{"video format 0 200x120", "video format 3 200x120"}));
  EXPECT_LT(events.media.indexOf("video format 3 200x120"), events.media.indexOf(QRegularExpression("^video 3 len.*")));
  // Audio switched on later: its format, then audio on that channel only.
  session->RequestAudio(4);
  // RequestAudio(4) counts from 1 and so means channel 3, the one that mask 0x8 started.
  ASSERT_TRUE(spinUntil([&] { return events.audioChannels.size() >= 3; }));
  // 16 bits are 2 bytes a sample, so 16000 bytes a second carry 8000 samples.
  EXPECT_EQ(events.media.filter("audio format"), QStringList{"audio format 3 tag 1 avg 16000 bits 16"});
  // Parentheses matter: they build a list as long as the recorded one, filled with 3. Braces would
  // build a list of two elements.
  EXPECT_EQ(events.audioChannels, QList<int>(events.audioChannels.size(), 3));
  // A key-frame request: the next frame of that channel is a key frame.
  session->RequestLive(0x8);
  // Asking again for a channel that is already live has to reach the recorder as command 0x204.
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x204).isEmpty(); }));
  ASSERT_TRUE(spinUntil([&] {
    return std::any_of(sim.sentFrames().begin(), sim.sentFrames().end(),
                       [](const auto& f) { return f.channel == 3 && f.keyRequests == 1; });
  }));
  // The result can be dereferenced without comparing it with end(), because the wait above has
  // already seen a matching frame.
  const auto after = std::find_if(sim.sentFrames().begin(), sim.sentFrames().end(),
                                  [](const auto& f) { return f.channel == 3 && f.keyRequests == 1; });
  EXPECT_TRUE(after->key);
  // Channel 0 cancelled: only channel 3 goes on.
  session->CancelLive(~uint32_t{0x1});
  // CancelLive takes the mask of channels to keep: 0x9 & ~0x1 leaves 0x8, and a mask of 0 leaves
  // none.
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0x8; }));
  const int channel0 = framesOn(0);
  const int channel3 = framesOn(3);
  // Three more frames on channel 3 show that the stream kept running, so an unchanged count on
  // channel 0 means it was stopped and not merely slow.
  ASSERT_TRUE(spinUntil([&] { return framesOn(3) >= channel3 + 3; }));
  EXPECT_EQ(framesOn(0), channel0);
  // The last channel cancelled: the recorder stops it too.
  session->CancelLive(0);
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x203).isEmpty(); }));
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0; }));
  // Counted at the sender once its mask is 0, so frames still on their way to the client cannot
  // disturb the comparison.
  const auto sent = sim.sentFrames().size();
  linktest::spinFor(200);
  EXPECT_EQ(sim.sentFrames().size(), sent) << "channel 3 still streams";
  atom.DisConnectServer();
  linktest::flushDeferredDeletes();
}
