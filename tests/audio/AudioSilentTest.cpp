// A process that finds no sound server: the units report failure, nothing
// hangs, and sound that cannot play is not claimed: listening and talk stay
// off, and the operator is told once for each time they were asked for.
#include "ProcessStateGuard.h"
#include "MediaValues.h"
#include "TestEnvironment.h"
#include "audio/AudioRecordUnit.h"
#include "audio/TileAudio.h"
#include "platform/RecordingAlertPresenter.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
// Before the application object exists, so Qt never sees a server.
const bool kNoServer = [] {
  // The path names no existing socket, so connecting fails even on a machine where a sound server
  // runs.
  qputenv("PULSE_SERVER", "unix:/nonexistent/cms-no-sound-server");
  return true;
}();

using Failure = audio::TileAudio::Failure;

// Twenty of these blocks are 12800 bytes, 800 ms at 16000 bytes a second, well past the 200 ms at
// which a working output starts.
void FeedBlocks(audio::TileAudio& tile, int count) {
  const QByteArray block(640, 1);
  for (int i = 0; i < count; ++i) tile.OnAudioBlock(block);
}

}  // namespace

TEST(AudioSilent, ListeningDoesNotSwitchOnAndAFormatHeaderTellsOnce) {
  // Using the constant ties the test to the initialiser that set the environment variable.
  ASSERT_TRUE(kNoServer);
  std::vector<Failure> told;
  audio::TileAudio tile(nullptr, [&](Failure f) { told.push_back(f); });
  // StartAudio() reports failure by its return value and leaves the callback alone. A format
  // header comes from the stream, with no caller to read a result, so that path uses the callback.
  EXPECT_FALSE(tile.StartAudio()) << "no output device: listening is refused";
  EXPECT_FALSE(tile.GetAudioState());
  EXPECT_TRUE(told.empty()) << "a refusal is the caller's to tell";

  tile.OnAudioFormat(16000);
  EXPECT_FALSE(tile.HasAudioOutput());
  EXPECT_FALSE(tile.GetAudioState()) << "listening is not claimed without an output";
  FeedBlocks(tile, 20);
  EXPECT_FALSE(tile.IsAudioPlaying());
  EXPECT_EQ(tile.QueuedFrames(), 0) << "blocks are dropped, not piled up";
  EXPECT_EQ(told, std::vector<Failure>{Failure::Output}) << "told once for the header, not per block";
  tile.StopAudio();
}

TEST(AudioSilent, TalkCaptureGoesOffAtOnceAndTellsEachAttempt) {
  int blocks = 0;
  audio::AudioRecordUnit unit([&](const uint8_t*, int) { ++blocks; });
  unit.SetTalkAudioType(7);
  EXPECT_FALSE(unit.SetAudioRecoderParams(8000, 8, 1));
  // Starting must fail as well after the set-up was refused, rather than run without an input.
  EXPECT_FALSE(unit.PlayAudioRecoder());

  std::vector<Failure> told;
  audio::TileAudio tile([&](const uint8_t*, int) { ++blocks; }, [&](Failure f) { told.push_back(f); });
  tile.StartTalk(7);
  EXPECT_FALSE(tile.GetTalkState()) << "no microphone, no talk";
  EXPECT_EQ(tile.Recorder(), nullptr);
  QTest::qWait(100);
  EXPECT_EQ(blocks, 0);
  // StartTalk() is a toggle: with talk on, the second call would end it. As the failed first call
  // left talk off, this one tries again and adds a second Capture failure.
  tile.StartTalk(7);
  EXPECT_FALSE(tile.GetTalkState()) << "the next press is a new attempt, not a release";
  EXPECT_EQ(told, (std::vector<Failure>{Failure::Capture, Failure::Capture}));
}

namespace {

// Collects the tags of the tiles that report a failed output, in order and with repeats, so that
// two attempts show as two entries.
class RecordingTileHolder : public PLAYERMESSAGE {
 public:
  std::vector<int32_t> failedTags;
  void AudioOutputFailed(int32_t tag) override { failedTags.push_back(tag); }
};

// One way of asking a tile for sound. The message is a key into the strings table, not the text
// shown.
struct SilentTileCase {
  const char* name;
  std::function<void(Player_UI&)> ask;
  const char* message;
  bool holderTold;  // the holder hears of it (to stop the device's audio)
};

// GoogleTest finds this by its name and prints the case's name in failure output instead of the
// raw bytes of the struct.
void PrintTo(const SilentTileCase& c, std::ostream* os) { *os << c.name; }

// Only the format header case reaches the holder; with the audio key and talk the tile tells just
// the operator.
const SilentTileCase kSilentTileCases[] = {
    {"AudioKey", [](Player_UI& t) { t.StartAudio(); }, "MediaPlayer_Audio_Failed", false},
    {"FormatHeader", [](Player_UI& t) { t.OnAudioFormat(mediatest::ByteRateFormat(0, 16000)); }, "MediaPlayer_Audio_Failed",
     true},
    {"Talk", [](Player_UI& t) { t.StartTalk(7); }, "MediaPlayer_Talk_Failed", false},
};

class AudioSilentTile : public ::testing::TestWithParam<SilentTileCase> {
 protected:
  QStringList Texts() const {
    QStringList out;
    for (const auto& a : alerts->shown()) out << a.message;
    return out;
  }
  // Declared before alerts, which is initialised from it.
  ProcessStateGuard state{{.manualClock = false}};
  platform::RecordingAlertPresenter* alerts = state.alerts();
};

}  // namespace

// The tile shows no "Audio" mark and no talk where the sound cannot play,
// and the operator reads why, once each time it was asked for.
TEST_P(AudioSilentTile, NothingIsClaimedAndTheOperatorIsTold) {
  const SilentTileCase& c = GetParam();
  RecordingTileHolder holder;
  // The 5 is the tag that the holder gets back in AudioOutputFailed().
  Player_UI tile({0, 0, 352, 288}, 5, QString());
  tile.setDelegate(&holder);
  tile.SetPlayerChannel(0, "Hall");
  tile.SetPlayerUUID("77");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    c.ask(tile);
    // Runs pending events first, so an alert or state change that goes through the event loop is
    // counted in this attempt.
    QCoreApplication::processEvents();
    EXPECT_FALSE(tile.GetAudioState());
    EXPECT_FALSE(tile.GetTalkState());
    EXPECT_FALSE(tile.stateLabel()->stringValue().contains(GlobalFunctions::GetLocalString("MediaPlayer_Audio")))
        << tile.stateLabel()->stringValue().toStdString();
    const QString message = GlobalFunctions::GetLocalString(c.message);
    // Guards the next check: a lookup that merely returned its key would otherwise pass as a
    // message.
    EXPECT_NE(message, QString::fromLatin1(c.message)) << "the message is in the strings table";
    // The list grows over the attempts: one text after the first, the same text twice after the
    // second.
    EXPECT_EQ(Texts(), QStringList(attempt, message)) << "attempt " << attempt;
    // Closes the alert so that the second attempt does not start with the first one still showing.
    if (alerts->isShowing()) alerts->answer(platform::kAlertDefault);
  }
  EXPECT_EQ(holder.failedTags, c.holderTold ? (std::vector<int32_t>{5, 5}) : std::vector<int32_t>{});
  tile.UpdatePlayerState(0);
  // Detaches the holder before the tile is destroyed, so nothing the tile does while closing
  // reaches it.
  tile.setDelegate(nullptr);
}

// The case name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Asked, AudioSilentTile, ::testing::ValuesIn(kSilentTileCases),
                         [](const auto& info) { return std::string(info.param.name); });
