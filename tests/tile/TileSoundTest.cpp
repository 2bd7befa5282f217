// Every codec the device families carry is heard: the tile's sound stream
// opens on the null sink of the test services and carries the simulated
// device's tone.
#include "../audio/AudioService.h"
#include "ProcessStateGuard.h"
#include "SimClip.h"
#include "SimDvr2Recorder.h"
#include "SimIpCamera.h"
#include "SimPcDvr.h"
#include "SimRov3Recorder.h"
#include "SoundProbe.h"
#include "TestEnvironment.h"
#include "TileAudioRouter.h"
#include "audio/AudioPlayQueue.h"
#include "audio/TileAudio.h"
#include "device/ConnectAtom.h"
#include "device/ServerBase.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using soundtest::SoundProbe;

namespace {

constexpr double kToneHz = 440;  // every simulated device's tone

// The clip file is generated once per process, and a failed attempt is remembered as an empty
// path. Each call loads the file anew, and gives an empty clip where there is no path, which SetUp
// checks for before a test begins.
sim::SimClip soundClip() {
  static const QString path = sim::SimClip::generate(testenv::binaryDir() + "/fixtures");
  return path.isEmpty() ? sim::SimClip() : sim::SimClip::load(path);
}

// A started simulated device streaming the clip and its audio; its port.
using Starter = std::function<quint16(std::unique_ptr<QObject>&)>;

// Sim has to be named by the caller, since it cannot be deduced from a lambda. The settings are
// applied before start(), so the device is up with its clip and codec from the first connection.
// If start() fails, the holder stays untouched and 0 is returned, which the test takes as no port.
template <typename Sim>
quint16 started(std::unique_ptr<QObject>& holder, const std::function<void(Sim&)>& setUp) {
  auto sim = std::make_unique<Sim>();
  setUp(*sim);
  if (!sim->start()) return 0;
  const quint16 port = sim->httpPort();
  holder = std::move(sim);
  return port;
}

struct Codec {
  const char* name;
  int outputBits;
  Starter start;
};
// Found by gtest through the type's namespace, so that a failing case is printed by its name and
// not as the raw bytes of the struct.
void PrintTo(const Codec& c, std::ostream* os) { *os << c.name; }

const Codec kCodecs[] = {
    {"IpCameraALaw", 16,
     [](auto& h) {
       return started<sim::SimIpCamera>(h, [](auto& s) {
         s.setClip(soundClip());
         s.config().autoStream = true;
       });
     }},
    {"Rov3ALaw", 16,
     [](auto& h) {
       return started<sim::SimRov3Recorder>(h, [](auto& s) {
         s.setClip(soundClip());
         s.config().autoStream = true;
       });
     }},
    {"Rov3ImaAdpcm", 16,
     [](auto& h) {
       return started<sim::SimRov3Recorder>(h, [](auto& s) {
         s.setClip(soundClip());
         s.config().autoStream = true;
         // The tag alone sets this case apart from the one before it, which runs the same recorder
         // with its default.
         s.config().audioTag = 0x11;
       });
     }},
    {"Dvr2G726", 16,
     [](auto& h) {
       return started<sim::SimDvr2Recorder>(h, [](auto& s) {
         s.setClip(soundClip());
         s.config().autoStream = true;
         s.config().audioTag = 0x45;
       });
     }},
    {"Dvr2Pcm16", 16,
     [](auto& h) {
       return started<sim::SimDvr2Recorder>(h, [](auto& s) {
         s.setClip(soundClip());
         s.config().autoStream = true;
         s.config().audioTag = 1;
       });
     }},
    {"PcDvrPcm16", 16,
     [](auto& h) {
       return started<sim::SimPcDvr>(h, [](auto& s) {
         s.data().setClip(soundClip());
         s.data().setAutoStream(true);
       });
     }},
    {"PcDvrPcm8", 8,
     [](auto& h) {
       return started<sim::SimPcDvr>(h, [](auto& s) {
         s.data().setClip(soundClip());
         s.data().setAutoStream(true);
         // The only case whose output is expected at 8 bits; the others must open the player at
         // 16, whatever the device sends.
         s.data().setAudioBits(8);
       });
     }},
};

class TileSound : public ::testing::TestWithParam<Codec> {
 protected:
  void SetUp() override {
    if (soundClip().isEmpty()) {
      if (testenv::servicesRequired()) FAIL() << "ffmpeg could not make the test clip";
      GTEST_SKIP() << "no ffmpeg";
    }
  }
  // The connection is closed while the device and the router are still alive. Objects left to
  // deleteLater are then deleted here, since no event loop runs between the tests to do it.
  void TearDown() override {
    atom.DisConnectServer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Members are destroyed from the last to the first: the tile and the atom go before the router
  // they work with, the device after its client, and the state guard last of all.
  ProcessStateGuard state{{.manualClock = false, .recordAlerts = false}};
  std::unique_ptr<QObject> device;
  soundtest::TileAudioRouter router;
  device::ConnectAtom atom{"sound"};
  Player_UI tile{{0, 0, 352, 288}, 1, QString()};
};

}  // namespace

TEST_P(TileSound, StreamOnTheNullSinkCarriesTheDeviceTone) {
  REQUIRE_SOUND_SERVER();
  const Codec& c = GetParam();
  const quint16 port = c.start(device);
  ASSERT_NE(port, 0);
  // Router and delegate are set before connecting, so that the login code awaited below cannot
  // arrive unheard.
  router.listening = &tile;
  atom.setM_pDelegate(&router);
  ASSERT_TRUE(atom.ConnectServer("127.0.0.1", port, "admin", "secret"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return router.codes.contains(2); }, 5000)) << "no login";
  tile.StartAudio();
  atom.m_Camera()->RequestLive(0x1);
  atom.m_Camera()->RequestAudio(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tile.audioUnit().IsAudioPlaying(); }, 5000))
      << "output not started after " << router.channelBlocks << " blocks";
  EXPECT_EQ(tile.audioUnit().Player()->Bits(), c.outputBits);
  // The condition stores what it finds, so the stream that ended the wait is the one recorded.
  std::optional<int> stream;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (stream = SoundProbe::StreamOnNullSink()).has_value(); }, 5000))
      << "no stream of this process on the null sink";
  const QByteArray recorded = SoundProbe::Record(*stream, 1200);
  ASSERT_GE(recorded.size(), 16 * 1000) << "the recorder gave too little";
  // A loud piece counts for 20 ms: 20 of them make the 400 ms demanded, out of at most 60 in the
  // 1.2 s recorded.
  int loud = 0;
  const double share = SoundProbe::ToneShare(recorded, kToneHz, &loud);
  EXPECT_GE(loud, 20) << "less than 400 ms of sound in 1.2 s";
  EXPECT_GT(share, 0.7) << "the sound is not the device's tone";
  // A different tone is not found: the measure tells tones apart.
  EXPECT_LT(SoundProbe::ToneShare(recorded, 2 * kToneHz + 130, nullptr), 0.1);
  tile.StopAudio();
  atom.m_Camera()->RequestAudio(0);
}

// The codec's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Codecs, TileSound, ::testing::ValuesIn(kCodecs),
                         [](const ::testing::TestParamInfo<Codec>& info) { return std::string(info.param.name); });
