// Recording through the decode engine: clips start at a key frame, hold
// every frame once, and play back to the same pictures as the source.
#include "ClipJudge.h"
#include "ClipsFinished.h"
#include "EngineProbe.h"
#include "FileSizeLimit.h"
#include "GstreamerPictures.h"
#include "H264Fixture.h"
#include "LogCapture.h"
#include "MediaTools.h"
#include "StallingDisk.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace tile;

namespace {

constexpr int64_t kRecordingBase = 10'000'000;
constexpr int64_t kRecordingStep = 40'000;

void FeedPaced(DecodeEngine& engine, EngineProbe& probe, const H264Fixture& f, size_t first, size_t last) {
  for (size_t i = first; i <= last; ++i) {
    const AccessUnit& u = f.units[i];
    engine.OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>(u.bytes.constData()), static_cast<int>(u.bytes.size()),
                       kRecordingBase + int64_t(i) * kRecordingStep, u.key, 0));
    // One at a time, so a clip opened between two calls sits between two frames.
    ASSERT_TRUE(probe.WaitFor([&] { return probe.feedback.size() == i + 1; }));
  }
}

struct Piece {
  QByteArray bytes;
  bool key;
  bool rollOverAfter = false;  // the clip size check finds the clip grown too large here
};

// A clip written straight through a recorder from the given frames, 40 ms
// apart, or with the device's timestamps (us) where given.
// The recording is opened at the given picture size, as a tile opens it at
// the size of the picture it shows.
QString RecordPieces(const QString& dir, const std::vector<Piece>& pieces, QSize size = QSize(352, 288),
                     const std::vector<int64_t>& stamps = {}) {
  TileRecorder recorder;
  const QString clip = dir + "/clip.mp4";
  recorder.OpenClipAt(clip, size.width(), size.height());
  int64_t ts = kRecordingBase;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    ts = i < stamps.size() ? stamps[i] : ts + kRecordingStep;
    auto frame = device::CFrame::init(reinterpret_cast<const uint8_t*>(p.bytes.constData()),
                                      static_cast<int>(p.bytes.size()), 0, p.key, ts, 1, 0);
    recorder.OnFrame(std::move(frame));
    if (p.rollOverAfter) recorder.RollOver();
  }
  recorder.CloseMP4File();
  EXPECT_TRUE(ClipsFinished());
  return clip;
}

// The clips a recording opened at dir/clip.mp4 left behind, in the order
// they were written: that one, then the ones it went on in.
QStringList ClipsOf(const QString& dir) {
  QStringList clips{dir + "/clip.mp4"};
  for (const QString& name : QDir(dir).entryList({"*.mp4"}, QDir::Files, QDir::Name))
    if (name != "clip.mp4") clips << dir + "/" + name;
  return clips;
}

}  // namespace

TEST(Recording, ClipStartedInTheMiddleOfAGopPlaysTheSourceFrames) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  ASSERT_TRUE(f.units[25].key && !f.units[33].key);
  const QString dir = testenv::scratchDir("rec");
  EngineRig rig;
  auto& probe = rig.probe;
  auto& engine = rig.engine;
  FeedPaced(engine, probe, f, 0, 33);
  EXPECT_EQ(engine.Recorder().PreRecordCount(), 9u) << "frames 25..33 since the last key frame";
  const QString clip = dir + "/RECORD/123/0/1700000000.mp4";
  engine.Recorder().OpenClipAt(clip, engine.VideoWidth(), engine.VideoHeight());
  EXPECT_TRUE(engine.Recorder().IsRecording());
  FeedPaced(engine, probe, f, 34, 44);
  engine.Recorder().CloseMP4File();
  EXPECT_FALSE(engine.Recorder().IsRecording());
  engine.Recorder().WaitUntilWritten();

  ExpectClipPlays(clip, dir, f.Stream(25, 44), 20);  // frames 25..44, each once
}

TEST(Recording, LeadingNonKeyFramesAreNotWritten) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  const QString dir = testenv::scratchDir("recgate");
  std::vector<Piece> pieces;  // the clip opens in the middle of a group of pictures
  for (size_t i = 20; i <= 30; ++i) pieces.push_back({f.units[i].bytes, f.units[i].key});
  ExpectClipPlays(RecordPieces(dir, pieces), dir, f.Stream(25, 30), 6);  // frames 25..30 only
}

void FeedAt(DecodeEngine& engine, const H264Fixture& f, size_t unit, int64_t timeStamp) {
  const AccessUnit& u = f.units[unit];
  engine.OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>(u.bytes.constData()),
                                               static_cast<int>(u.bytes.size()), timeStamp, u.key, 0));
}

// A format header in the middle of a group of pictures, the stream's own or
// another picture size, restarts at most the decoder: the clip holds every
// frame the device sent.
TEST(Recording, AFormatHeaderWhileRecordingLosesNoFrame) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  for (const QSize format : {QSize(352, 288), QSize(704, 576)}) {
    SCOPED_TRACE(format.width());
    const QString dir = testenv::scratchDir("recformat");
    EngineRig rig;
    auto& probe = rig.probe;
    auto& engine = rig.engine;
    FeedPaced(engine, probe, f, 0, 4);
    const QString clip = dir + "/clip.mp4";
    engine.Recorder().OpenClipAt(clip, 352, 288);
    FeedPaced(engine, probe, f, 5, 9);
    engine.OnVideoFormat(device::VideoFormat(0, format.width(), format.height()));
    EXPECT_TRUE(engine.Recorder().IsRecording());
    for (size_t i = 10; i <= 29; ++i) FeedAt(engine, f, i, kRecordingBase + int64_t(i) * kRecordingStep);
    engine.Recorder().CloseMP4File();
    ASSERT_TRUE(ClipsFinished());
    ExpectClipPlays(clip, dir, f.Stream(0, 29), 30);
  }
}

// Decoding stalls under a recording until the decode queue overflows and
// drops its frames up to a key frame: the clip, fed as the frames come in,
// holds every frame the device sent, each at its own time.
TEST(Recording, ARecordingKeepsEveryFrameWhenDecodingFallsBehind) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  ASSERT_EQ(f.units.size(), 60u);
  const QString dir = testenv::scratchDir("recbehind");
  EngineRig rig(1);  // every wait of the decode thread hangs: it falls behind from its second frame on
  auto& engine = rig.engine;
  const QString clip = dir + "/clip.mp4";
  engine.Recorder().OpenClipAt(clip, 352, 288);
  constexpr size_t kLoops = 3;  // 7.2 s of frames, past the queue's 2 s
  QByteArray source;
  for (size_t loop = 0; loop < kLoops; ++loop) {
    for (size_t i = 0; i < f.units.size(); ++i)
      FeedAt(engine, f, i, kRecordingBase + int64_t(loop * f.units.size() + i) * kRecordingStep);
    source += f.Stream(0, f.units.size() - 1);
  }
  EXPECT_GT(engine.StreamDrops().queue, 0u) << "the decode queue dropped frames";
  engine.Recorder().CloseMP4File();
  ASSERT_TRUE(ClipsFinished());
  engine.ReleaseThread();
  const int frames = int(kLoops * f.units.size());
  ExpectClipPlays(clip, dir, source, frames);
  const QList<qint64> decoded = mediatools::PacketDecodeTimes(clip);
  ASSERT_EQ(decoded.size(), frames);
  for (qsizetype i = 0; i < decoded.size(); ++i)
    EXPECT_EQ(decoded[i] - decoded[0], i * kRecordingStep / 1000) << "packet " << i << " at its own time";
}

// Frames lost on the way to the clip (a disk that fell behind): the picture
// before the hole lasts until the frame after it, which keeps its time.
TEST(Recording, ThePictureBeforeAHoleLastsTheHole) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  const QString dir = testenv::scratchDir("rechole");
  const QString clip = dir + "/clip.mp4";
  constexpr int64_t kHole = 3'000'000;
  {
    ClipWriter writer;
    ASSERT_EQ(writer.Open(clip, 352, 288), ClipWriter::Opened::Yes);
    for (size_t i = 0; i < 60; ++i) {
      const AccessUnit& u = f.units[i];
      const int64_t ts = kRecordingBase + int64_t(i) * kRecordingStep + (i >= 25 ? kHole : 0);
      auto frame = device::CFrame::init(reinterpret_cast<const uint8_t*>(u.bytes.constData()),
                                        static_cast<int>(u.bytes.size()), 0, u.key, ts, 1, 0);
      ASSERT_TRUE(writer.WriteFrame(*frame, i == 25));
    }
    ASSERT_TRUE(writer.Finish());
  }
  const QList<qint64> decoded = mediatools::PacketDecodeTimes(clip);
  ASSERT_EQ(decoded.size(), 60);
  EXPECT_EQ(decoded[25] - decoded[24], (kHole + kRecordingStep) / 1000);
  for (qsizetype i = 26; i < decoded.size(); ++i) EXPECT_EQ(decoded[i] - decoded[i - 1], kRecordingStep / 1000) << i;
  EXPECT_EQ(mediatools::ProbeWarnings(clip), QString());
}

TEST(Recording, WriterFailureIsReportedOnceAndTheClipStaysPlayable) {
  const H264Fixture f = H264Fixture::Load("d1", 704, 576);
  const QString dir = testenv::scratchDir("recfail");
  EngineRig rig;
  auto& probe = rig.probe;
  auto& engine = rig.engine;
  FeedPaced(engine, probe, f, 0, 0);
  // A device in the clip's place: no room can be kept for it, so no clip.
  if (QFile::exists("/dev/full")) {
    engine.Recorder().OpenClipAt("/dev/full", 704, 576);
    engine.Recorder().WaitUntilWritten();
    EXPECT_TRUE(engine.Recorder().TakeWriteFailure()) << "told as a failure";
    EXPECT_TRUE(QFile::exists("/dev/full"));
  }
  // Files of this process may not grow past 96 KB: the clip ends there.
  constexpr qint64 kLimit = 96 * 1024;
  FileSizeLimit limit(kLimit);
  ASSERT_TRUE(limit.ok());
  const QString clip = dir + "/clip.mp4";
  engine.Recorder().OpenClipAt(clip, 704, 576);
  FeedPaced(engine, probe, f, 1, f.units.size() - 1);
  engine.Recorder().CloseMP4File();
  ASSERT_TRUE(ClipsFinished());
  limit.Lift();
  EXPECT_EQ(probe.recordFailures.load(), 1);
  const int samples = mediatools::SampleCount(clip);
  EXPECT_GT(samples, 0);
  EXPECT_LT(samples, 29) << "the limit cut the clip short";
  EXPECT_EQ(mediatools::DecodedFrameCount(clip), samples);
  EXPECT_LE(QFileInfo(clip).size(), kLimit);
}

TEST(Recording, AFrameHoldingTwoPicturesBecomesTwoSamples) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  const QString dir = testenv::scratchDir("rectwo");
  const std::vector<Piece> pieces = {
      {f.units[25].bytes, true}, {f.units[26].bytes + f.units[27].bytes, false}, {f.units[28].bytes, false}};
  ExpectClipPlays(RecordPieces(dir, pieces), dir, f.Stream(25, 28), 4);
}

// Every key frame was lost on the way (too large for the link): the
// recording never got a picture, and leaves no file behind.
TEST(Recording, ARecordingWithoutAKeyFrameLeavesNoFile) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  const QString dir = testenv::scratchDir("recnokey");
  std::vector<Piece> pieces;
  for (size_t i = 0; i < f.units.size(); ++i)
    if (!f.units[i].key) pieces.push_back({f.units[i].bytes, false});
  const QString clip = RecordPieces(dir, pieces);
  ASSERT_FALSE(clip.isEmpty()) << "the clip was opened";
  EXPECT_FALSE(QFileInfo::exists(clip));
  EXPECT_EQ(QDir(dir).entryList({"*.mp4"}, QDir::Files), QStringList());
}

// The disk does not answer when the clip is opened (a frozen file system):
// the caller never waits for it, the frames wait in the writer's queue, and
// once the disk answers the clip holds every frame from the key frame before
// the opening on, created at the second its name gives however late that is.
TEST(Recording, AClipOpenedOnAStalledDiskHoldsEveryFrameOnceTheDiskAnswers) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  const QString dir = testenv::scratchDir("recstall");
  const QString folder = dir + "/RECORD/123/0/";
  TileRecorder recorder;
  int64_t ts = kRecordingBase;
  auto feed = [&](size_t first, size_t last) {
    for (size_t i = first; i <= last; ++i) {
      const AccessUnit& u = f.units[i];
      recorder.OnFrame(device::CFrame::init(reinterpret_cast<const uint8_t*>(u.bytes.constData()),
                                            static_cast<int>(u.bytes.size()), 0, u.key, ts += kRecordingStep, 1, 0));
    }
  };
  feed(0, 27);
  StallingDisk disk;
  disk.Stall();
  recorder.OpenClipIn(folder, 352, 288, 1700000000, true);
  feed(28, 59);
  EXPECT_EQ(disk.MainThreadCalls(), 0);
  for (int i = 0; i < 2000 && disk.HeldCalls() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(disk.HeldCalls(), 0) << "the writer waits for the disk";
  disk.Answer();
  recorder.CloseMP4File();
  ASSERT_TRUE(ClipsFinished());
  EXPECT_EQ(disk.HeldTooLong(), 0);
  const QString clip = folder + "1700000000.mp4";
  ExpectClipPlays(clip, dir, f.Stream(25, 59), 35);
  EXPECT_EQ(mediatools::CreationTime(clip), 1700000000);
}

// The record folder is removed under a recording: the 5-second check finds
// the clip's file gone, that clip ends, and the recording goes on in a new
// clip in the folder made again, from the last key frame on; it says so
// once.
TEST(Recording, AClipWhoseFileIsGoneGoesOnInANewClip) {
  GSTREAMER_REQUIRED();
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  const QString dir = testenv::scratchDir("recgone");
  const QString folder = dir + "/RECORD/123/0";
  LogCapture log;
  TileRecorder recorder;
  recorder.OpenClipAt(folder + "/clip.mp4", 352, 288);
  int64_t ts = kRecordingBase;
  auto feed = [&](size_t first, size_t last) {
    for (size_t i = first; i <= last; ++i) {
      const AccessUnit& u = f.units[i];
      auto frame = device::CFrame::init(reinterpret_cast<const uint8_t*>(u.bytes.constData()),
                                        static_cast<int>(u.bytes.size()), 0, u.key, ts += kRecordingStep, 1, 0);
      recorder.OnFrame(std::move(frame));
    }
  };
  auto check = [&] {
    recorder.CheckDisk(folder, nullptr);
    recorder.WaitUntilWritten();
  };
  feed(0, 34);
  check();  // the file is there
  ASSERT_TRUE(QDir(dir + "/RECORD").removeRecursively());
  check();
  check();  // once for the clip
  feed(35, 59);
  recorder.CloseMP4File();
  ASSERT_TRUE(ClipsFinished());

  const QStringList clips = QDir(folder).entryList({"*.mp4"}, QDir::Files);
  ASSERT_EQ(clips.size(), 1) << clips.join(' ').toStdString();
  ExpectClipPresents(folder + "/" + clips[0], dir, {&f, 25, 59});
  EXPECT_EQ(log.lines().filter("is gone").size(), 1) << log.lines().join('\n').toStdString();
  EXPECT_EQ(log.lines().filter("is gone").value(0).contains(folder + "/clip.mp4"), true);
}

// Each roll's log line names the clip that passed the clip size.
TEST(Recording, TheRollLogNamesTheClipThatRolled) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  const QString dir = testenv::scratchDir("recrolllog");
  std::vector<Piece> pieces;
  for (size_t i = 0; i < f.units.size(); ++i) pieces.push_back({f.units[i].bytes, f.units[i].key, i == 3 || i == 30});
  LogCapture log;
  ASSERT_FALSE(RecordPieces(dir, pieces).isEmpty());
  const QStringList clips = ClipsOf(dir);
  ASSERT_EQ(clips.size(), 3);
  const QStringList rolls = log.lines().filter("passed the clip size");
  ASSERT_EQ(rolls.size(), 2) << log.lines().join('\n').toStdString();
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(rolls[k].contains(clips[k])) << rolls[k].toStdString();
}

// A stream that changes its resolution, each part opening with its own SPS,
// PPS and IDR: the clip ends at each change and the next begins at the key
// frame, each with its own size and configuration; a key frame that repeats
// the clip's own sets goes on in the same clip.
TEST(Recording, AResolutionChangeEndsTheClipAndTheNextBeginsAtItsKeyFrame) {
  const H264Fixture d1 = H264Fixture::Load("d1", 704, 576);
  const H264Fixture cif = H264Fixture::Load("cif", 352, 288);
  ASSERT_TRUE(d1.units.size() >= 25 && cif.units[25].key);
  const std::vector<Part> parts = {{&d1, 0, 24}, {&cif, 0, 49}, {&d1, 0, 24}};
  std::vector<Piece> pieces;
  for (const Part& part : parts)
    for (size_t i = part.first; i <= part.last; ++i) pieces.push_back({part.f->units[i].bytes, part.f->units[i].key});
  const QString dir = testenv::scratchDir("recsize");
  ASSERT_FALSE(RecordPieces(dir, pieces, QSize(d1.width, d1.height)).isEmpty());

  const QStringList clips = ClipsOf(dir);
  ASSERT_EQ(clips.size(), int(parts.size())) << clips.join(' ').toStdString();
  for (size_t k = 0; k < parts.size(); ++k) {
    SCOPED_TRACE(clips[int(k)].toStdString());
    const Part& part = parts[k];
    const QSize size(part.f->width, part.f->height);
    EXPECT_EQ(mediatools::ProbedSize(clips[int(k)]), size);
    EXPECT_EQ(mediatools::TrackHeaderSize(clips[int(k)]), size);
    EXPECT_EQ(mediatools::SampleEntrySize(clips[int(k)]), size);
    EXPECT_EQ(mediatools::ProbeWarnings(clips[int(k)]), QString());
    ExpectClipPresents(clips[int(k)], dir, part);
  }
}

// Clips as the desktop's players show them: every picture recorded is
// presented once, the last one and those shown after later decoded B
// pictures included, and a recording that goes on in a new clip when it
// passed the clip size does so at a key frame, the old clip ending with the
// picture before it.
struct ShownCase {
  const char* name;
  const char* fixture;
  std::vector<size_t> rollOverAfter;  // frames after which the clip is found too large
  std::vector<std::pair<size_t, size_t>> clips;  // the pictures each clip presents
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class RecordingShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(RecordingShown, EveryPictureIsPresentedOnceAcrossTheClips) {
  GSTREAMER_REQUIRED();
  const ShownCase& c = GetParam();
  const H264Fixture f = H264Fixture::Load(c.fixture, 352, 288);
  ASSERT_EQ(f.units.size(), 60u);
  for (size_t i = 0; i < f.units.size(); ++i) ASSERT_EQ(f.units[i].key, i % 25 == 0) << i;
  std::vector<Piece> pieces;
  for (size_t i = 0; i < f.units.size(); ++i) {
    const bool roll = std::find(c.rollOverAfter.begin(), c.rollOverAfter.end(), i) != c.rollOverAfter.end();
    pieces.push_back({f.units[i].bytes, f.units[i].key, roll});
  }
  const QString dir = testenv::scratchDir("recshown");
  ASSERT_FALSE(RecordPieces(dir, pieces).isEmpty());
  const QStringList clips = ClipsOf(dir);
  ASSERT_EQ(clips.size(), int(c.clips.size())) << clips.join(' ').toStdString();
  for (size_t k = 0; k < c.clips.size(); ++k)
    ExpectClipPresents(clips[int(k)], dir, {&f, c.clips[k].first, c.clips[k].second});
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, RecordingShown,
    ::testing::Values(ShownCase{"one_clip", "cif", {}, {{0, 59}}},
                      ShownCase{"one_clip_with_B_pictures", "high", {}, {{0, 59}}},
                      ShownCase{"rolled_over_by_size", "cif", {30}, {{0, 49}, {50, 59}}},
                      ShownCase{"rolled_over_twice", "cif", {3, 30}, {{0, 24}, {25, 49}, {50, 59}}},
                      ShownCase{"rolled_over_by_size_with_B_pictures", "high", {10}, {{0, 24}, {25, 59}}}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// A device clock that misbehaves under a recording: the clip's decode times
// rise strictly, its presentation times are a reordering of them, and it
// lasts as long as its pictures; GStreamer and ffmpeg present every picture
// once, in order, and ffprobe has nothing to warn of.
struct ClockCase {
  const char* name;
  const char* fixture;
  // The timestamp the device gives picture i (us); shown: the rank of each
  // picture in the order it is shown.
  int64_t (*stamp)(size_t i, const std::vector<size_t>& shown);
  qint64 lastsMs;  // the clip, as ffprobe gives it
  bool stampsKept = false;  // each picture is decoded at its own timestamp
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

constexpr int64_t kSecond = 1'000'000;

// The rank at which ffprobe's decoder shows each unit's picture.
std::vector<size_t> ShownRanks(const H264Fixture& f, const QString& dir) {
  const QString raw = dir + "/source-order.h264";
  QFile file(raw);
  const QByteArray stream = f.Stream(0, f.units.size() - 1);
  if (!file.open(QIODevice::WriteOnly) || file.write(stream) != stream.size()) return {};
  file.close();
  const QList<qint64> shown = mediatools::ShownPacketOffsets(raw);
  std::vector<size_t> ranks(f.units.size(), f.units.size());
  qint64 offset = 0;
  for (size_t i = 0; i < f.units.size(); ++i) {
    const qsizetype rank = shown.indexOf(offset);
    if (rank >= 0) ranks[i] = size_t(rank);
    offset += f.units[i].bytes.size();
  }
  return ranks;
}

class RecordingUnderAClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(RecordingUnderAClock, TheClipLastsAsLongAsItsPictures) {
  GSTREAMER_REQUIRED();
  const ClockCase& c = GetParam();
  const H264Fixture f = H264Fixture::Load(c.fixture, 352, 288);
  ASSERT_EQ(f.units.size(), 60u);
  const QString dir = testenv::scratchDir("recclock");
  const std::vector<size_t> shown = ShownRanks(f, dir);
  ASSERT_EQ(shown.size(), f.units.size());
  for (size_t rank : shown) ASSERT_LT(rank, f.units.size()) << "every unit's picture is shown";
  std::vector<Piece> pieces;
  std::vector<int64_t> stamps;
  for (size_t i = 0; i < f.units.size(); ++i) {
    stamps.push_back(c.stamp(i, shown));
    pieces.push_back({f.units[i].bytes, f.units[i].key});
  }
  const QString clip = RecordPieces(dir, pieces, QSize(352, 288), stamps);
  ASSERT_FALSE(clip.isEmpty());
  ASSERT_EQ(ClipsOf(dir).size(), 1);

  ExpectClipPresents(clip, dir, {&f, 0, 59});
  EXPECT_EQ(mediatools::ProbeWarnings(clip), QString());
  EXPECT_EQ(mediatools::ProbedDurationMs(clip), c.lastsMs);
  const QList<qint64> decoded = mediatools::PacketDecodeTimes(clip);
  QList<qint64> presented = mediatools::PacketPresentationTimes(clip);
  ASSERT_EQ(decoded.size(), 60);
  ASSERT_EQ(presented.size(), 60);
  for (qsizetype i = 1; i < decoded.size(); ++i) {
    EXPECT_LT(decoded[i - 1], decoded[i]) << "decode times rise strictly, at packet " << i;
    if (c.stampsKept) {
      EXPECT_EQ(decoded[i] - decoded[0], (stamps[size_t(i)] - stamps[0]) / 1000) << i;
    }
  }
  std::sort(presented.begin(), presented.end());
  for (qsizetype i = 0; i < presented.size(); ++i)
    EXPECT_EQ(presented[i] - presented[0], decoded[i] - decoded[0]) << "presented as decoded, reordered, at " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, RecordingUnderAClock,
    ::testing::Values(
        ClockCase{"steps_forward_an_hour", "cif",
                  [](size_t i, const std::vector<size_t>&) {
                    return kRecordingBase + int64_t(i) * kRecordingStep + (i >= 30 ? 3600 * kSecond : 0);
                  },
                  2400},
        ClockCase{"steps_back_two_seconds", "cif",
                  [](size_t i, const std::vector<size_t>&) {
                    return kRecordingBase + int64_t(i) * kRecordingStep - (i >= 30 ? 2 * kSecond : 0);
                  },
                  2400},
        ClockCase{"repeats_a_stamp", "cif",
                  [](size_t i, const std::vector<size_t>&) {
                    return kRecordingBase + int64_t(i >= 30 ? i - 1 : i) * kRecordingStep;
                  },
                  2400},
        ClockCase{"starts_at_zero", "cif",
                  [](size_t i, const std::vector<size_t>&) { return int64_t(i) * kRecordingStep; }, 2400},
        ClockCase{"B_pictures_stamped_with_presentation_times", "high",
                  [](size_t i, const std::vector<size_t>& shown) {
                    return kRecordingBase + int64_t(shown[i]) * kRecordingStep;
                  },
                  2400},
        ClockCase{"B_pictures_stamped_in_decode_order", "high",
                  [](size_t i, const std::vector<size_t>&) { return kRecordingBase + int64_t(i) * kRecordingStep; },
                  2400},
        // Groups of 25 from picture 0 on: the clock is set back five pictures into the second.
        ClockCase{"B_pictures_in_decode_order_step_back_two_seconds_in_a_group", "high",
                  [](size_t i, const std::vector<size_t>&) {
                    return kRecordingBase + int64_t(i) * kRecordingStep - (i >= 30 ? 2 * kSecond : 0);
                  },
                  2400},
        ClockCase{"B_pictures_in_decode_order_step_back_half_a_second_in_a_group", "high",
                  [](size_t i, const std::vector<size_t>&) {
                    return kRecordingBase + int64_t(i) * kRecordingStep - (i >= 30 ? kSecond / 2 : 0);
                  },
                  2400},
        ClockCase{"milliseconds_in_the_microsecond_field", "cif",
                  [](size_t i, const std::vector<size_t>&) {
                    return (kRecordingBase + int64_t(i) * kRecordingStep) / 1000;
                  },
                  2400},
        // 20, 60, 100, 40, 80 ms in turn, the last picture as long as the one before.
        ClockCase{"variable_intervals_stay_as_sent", "cif",
                  [](size_t i, const std::vector<size_t>&) {
                    constexpr int64_t kIntervalsMs[] = {20, 60, 100, 40, 80};
                    int64_t t = kRecordingBase;
                    for (size_t k = 0; k < i; ++k) t += kIntervalsMs[k % 5] * 1000;
                    return t;
                  },
                  3560, true}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });
