// Decoding generated streams: pictures, sizes, the key-frame gate, restarts,
// snapshots and bad input.
#include "EngineProbe.h"
#include "FlatYuv.h"
#include "H264Fixture.h"
#include "TestEnvironment.h"
#include "ThreadNames.h"
#include "media/BitmapHeader.h"
#include "media/CVideoFormatConvert.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

using namespace tile;

namespace {

constexpr int64_t kDecodeBase = 10'000'000;
constexpr int64_t kDecodeStep = 40'000;

// What the tile must show for a picture: the tables applied to the YUV that
// ffmpeg decoded from the same stream.
QByteArray ExpectedBitmap(const H264Fixture& f, size_t index) {
  QByteArray out(media::BitmapHeader::kSize + qsizetype(f.width) * f.height * 3, 0);
  auto* dst = reinterpret_cast<uint8_t*>(out.data());
  media::BitmapHeader::Write(dst, f.width, f.height);
  media::CVideoFormatConvert convert;
  convert.InitTables();
  const uint8_t* y = f.Picture(index);
  const uint8_t* u = y + qsizetype(f.width) * f.height;
  const uint8_t* v = u + qsizetype(f.width) * f.height / 4;
  convert.Yuv420ToRgb24(y, f.width, u, f.width / 2, v, f.width / 2, dst + media::BitmapHeader::kSize, f.width, f.height);
  return out;
}

// The same picture as the screen is to show it at 1:1: upright 32-bit.
QImage ExpectedShown(const H264Fixture& f, size_t index) {
  const QByteArray bitmap = ExpectedBitmap(f, index);
  const QImage bottomUp(reinterpret_cast<const uchar*>(bitmap.constData()) + media::BitmapHeader::kSize, f.width,
                        f.height, qsizetype(f.width) * 3, QImage::Format_BGR888);
  return bottomUp.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
}

// Frames arrive about as fast as they are shown, as from a device; a flood
// beyond the queue's bound is a case of its own.
void WaitForRoom(DecodeEngine& engine) {
  for (int i = 0; i < 5000 && engine.QueuedFrames() > 10; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Feed(DecodeEngine& engine, const H264Fixture& f, size_t first, size_t last) {
  for (size_t i = first; i <= last && i < f.units.size(); ++i) {
    WaitForRoom(engine);
    const AccessUnit& u = f.units[i];
    engine.OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>(u.bytes.constData()), static_cast<int>(u.bytes.size()),
                       kDecodeBase + int64_t(i) * kDecodeStep, u.key, static_cast<int32_t>(i)));
  }
}

// Approximate BT.601 of one pixel, independent of the tables.
QColor Bt601(const H264Fixture& f, int x, int row) {
  const uint8_t* y = f.Picture(0);
  const uint8_t* u = y + qsizetype(f.width) * f.height;
  const uint8_t* v = u + qsizetype(f.width) * f.height / 4;
  const double Y = 1.164 * (y[row * f.width + x] - 16);
  const double U = u[(row / 2) * (f.width / 2) + x / 2] - 128;
  const double V = v[(row / 2) * (f.width / 2) + x / 2] - 128;
  auto clamp = [](double c) { return std::clamp(static_cast<int>(c), 0, 255); };
  return QColor(clamp(Y + 1.596 * V), clamp(Y - 0.392 * U - 0.813 * V), clamp(Y + 2.017 * U));
}

bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

}  // namespace

TEST(EngineDecode, PicturesAreTheDecodedYuvConvertedByTheTables) {
  for (const auto& [name, w, h] : {std::tuple{"cif", 352, 288}, std::tuple{"d1", 704, 576}, std::tuple{"odd", 350, 286}}) {
    const H264Fixture f = H264Fixture::Load(name, w, h);
    ASSERT_GE(f.units.size(), 10u) << name;
    ASSERT_EQ(f.yuv.size(), f.PictureBytes() * qsizetype(f.units.size())) << name;
    EngineRig rig;
    auto& probe = rig.probe;
    auto& engine = rig.engine;
    // No format header: the first key frame starts a decoder for 400 x 400.
    Feed(engine, f, 0, f.units.size() - 1);
    ASSERT_TRUE(probe.WaitFor([&] { return probe.pictures.size() == f.units.size(); }, 20000)) << name;
    ASSERT_TRUE(probe.WaitFor([&] { return probe.timeStamps.size() == f.units.size(); })) << "one report per picture";
    EXPECT_EQ(engine.VideoWidth(), w);
    EXPECT_EQ(engine.VideoHeight(), h);
    for (size_t i = 0; i < f.units.size(); ++i) {
      const EngineProbe::Shown& s = probe.pictures[i];
      EXPECT_EQ(s.timeStamp, kDecodeBase + int64_t(i) * kDecodeStep);
      EXPECT_EQ(s.at - probe.pictures[0].at, int64_t(i) * kDecodeStep) << "paced 40 ms apart";
      ASSERT_EQ(s.picture.width, w);
      ASSERT_EQ(s.picture.image.size(), QSize(w, h)) << "no view size given: the picture's own";
      ASSERT_TRUE(s.picture.image == ExpectedShown(f, i)) << name << " picture " << i;
    }
  }
}

TEST(EngineDecode, KeyFrameGateAndRestartByFormatHeader) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  ASSERT_TRUE(f.units[0].key && f.units[25].key && !f.units[1].key);
  EngineRig rig;
  auto& probe = rig.probe;
  auto& engine = rig.engine;
  Feed(engine, f, 1, 5);  // P-frames before any key frame
  EXPECT_FALSE(engine.IsDecoding());
  EXPECT_TRUE(engine.WaitingForKeyFrame());
  Feed(engine, f, 0, 9);
  ASSERT_TRUE(probe.WaitFor([&] { return probe.pictures.size() == 10; }));
  const uint64_t before = engine.Generation();
  engine.OnVideoFormat(device::VideoFormat(0, 704, 576));  // another picture size: the decoder restarts on its thread
  EXPECT_EQ(engine.Generation(), before) << "the pictures before the format are still the stream's";
  Feed(engine, f, 10, 20);  // not decoded: no P-frame reaches the new decoder
  Feed(engine, f, 25, 27);
  ASSERT_TRUE(probe.WaitFor([&] { return probe.pictures.size() == 13; }));
  EXPECT_EQ(probe.pictures[10].timeStamp, kDecodeBase + 25 * kDecodeStep);
  EXPECT_EQ(probe.pictures[10].at, probe.pictures[9].at) << "the first frame after a restart is shown at once";
  EXPECT_TRUE(probe.pictures[12].picture.image == ExpectedShown(f, 27));
  EXPECT_EQ(engine.StreamDrops().restart, 11u) << "the frames the new decoder could not take are counted";
}

// A device that sends its unchanged format before every frame: the decoder
// goes on, every picture is shown.
TEST(EngineDecode, AFormatLikeTheOneDecodedChangesNothing) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  EngineRig rig;
  auto& probe = rig.probe;
  auto& engine = rig.engine;
  engine.OnVideoFormat(device::VideoFormat(0, 352, 288));
  const uint64_t generation = engine.Generation();
  for (size_t i = 0; i < 30; ++i) {
    engine.OnVideoFormat(device::VideoFormat(0, 352, 288));
    Feed(engine, f, i, i);
  }
  ASSERT_TRUE(probe.WaitFor([&] { return probe.pictures.size() == 30; }));
  EXPECT_EQ(engine.Generation(), generation);
  EXPECT_EQ(engine.StreamDrops().restart, 0u);
  EXPECT_TRUE(probe.pictures[29].picture.image == ExpectedShown(f, 29));
}

// The caller of a new format (the device's frame report, on the main
// thread) never waits for the decode thread, even one that is busy.
TEST(EngineDecode, AChangedFormatNeverWaitsForTheDecodeThread) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  EngineRig rig;
  auto& probe = rig.probe;
  auto& engine = rig.engine;
  std::mutex hold;
  std::condition_variable held;
  bool busy = false, release = false;
  probe.afterFeedback = [&](size_t) {  // the decode thread, busy until released
    std::unique_lock<std::mutex> lock(hold);
    busy = true;
    held.notify_all();
    held.wait(lock, [&] { return release; });
  };
  Feed(engine, f, 0, 0);
  {
    std::unique_lock<std::mutex> lock(hold);
    ASSERT_TRUE(held.wait_for(lock, std::chrono::seconds(10), [&] { return busy; }));
  }
  std::atomic<bool> returned{false};
  std::thread watchdog([&] {  // lets a waiting caller go after a while, so a failure ends
    for (int i = 0; i < 100 && !returned.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard<std::mutex> lock(hold);
    release = true;
    held.notify_all();
  });
  engine.OnVideoFormat(device::VideoFormat(0, 704, 576));
  for (int width : {352, 704, 352}) engine.OnVideoFormat(device::VideoFormat(0, width, 288));
  bool beforeRelease = false;
  {
    std::lock_guard<std::mutex> lock(hold);
    beforeRelease = !release;
  }
  returned = true;
  watchdog.join();
  EXPECT_TRUE(beforeRelease) << "the format waited for the decode thread";
  Feed(engine, f, 25, 26);
  ASSERT_TRUE(probe.WaitFor([&] { return probe.pictures.size() == 3; }));
  EXPECT_TRUE(probe.pictures[2].picture.image == ExpectedShown(f, 26));
}

TEST(EngineDecode, BadInputDoesNotStopTheStream) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  EngineRig rig;
  auto& probe = rig.probe;
  auto& engine = rig.engine;
  for (const auto& [w, h] : {std::pair<int, int>{0, 0}, {-352, 288}, {100000, 288}, {352, 9000}, {15, 15}}) {
    engine.OnVideoFormat(device::VideoFormat(0, w, h));
    EXPECT_EQ(engine.VideoWidth(), DecodeEngine::kDefaultSide);
  }
  engine.OnVideoFormat(device::VideoFormat(0, 350, 286));  // not a multiple of 4: accepted (by the decode thread, in turn)
  for (int i = 0; i < 5000 && engine.VideoWidth() != 350; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(engine.VideoWidth(), 350);
  Feed(engine, f, 0, 2);
  std::mt19937 rng(7);
  std::vector<QByteArray> junk = {QByteArray(), QByteArray(1, 0), QByteArray::fromHex("000001"),
                                  QByteArray::fromHex("00000001"), QByteArray(5000, 'x'),
                                  QByteArray::fromHex("0000000165"), QByteArray::fromHex("000000016588")};
  for (int i = 0; i < 20; ++i) {
    QByteArray r(1 + rng() % 3000, 0);
    for (auto& c : r) c = static_cast<char>(rng());
    if (i % 2) r.prepend(QByteArray::fromHex("0000000141"));
    junk.push_back(r);
  }
  int64_t ts = kDecodeBase + 3 * kDecodeStep;
  for (const QByteArray& j : junk)
    engine.OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>(j.constData()), static_cast<int>(j.size()), ts += 1, false, 1));
  engine.OnVideoFrame(device::VideoFrame::Make(0, nullptr, 100, ts, true, 1));
  engine.OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>("x"), -5, ts, true, 1));
  // Timestamps that go backwards and jump.
  for (size_t i = 25; i < 30; ++i) {
    const AccessUnit& u = f.units[i];
    engine.OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>(u.bytes.constData()), static_cast<int>(u.bytes.size()),
                       i % 2 ? 1 : int64_t(1) << 60, u.key, 0));
  }
  // Index 0 reports: frame 0 and the five good frames at the end.
  ASSERT_TRUE(probe.WaitFor([&] { return probe.feedback.size() == 6; }, 10000)) << probe.FeedbackCount();
  EXPECT_EQ(engine.VideoWidth(), 352) << "the real size follows from the pictures";
  EXPECT_TRUE(probe.pictures.back().picture.image == ExpectedShown(f, 29));
}

TEST(EngineDecode, SnapshotIsAnUprightBitmapAndWaitsForAPicture) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  const QString folder = testenv::scratchDir("snap") + "/CAPTURE/123/";
  EngineRig rig;
  auto& probe = rig.probe;
  auto& engine = rig.engine;
  engine.CaptureBitmap(folder, 2);
  EXPECT_TRUE(engine.CaptureArmed());
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "nothing written without a picture";
  Feed(engine, f, 0, 0);
  ASSERT_TRUE(probe.WaitFor([&] { return probe.pictures.size() == 1; }));
  ASSERT_TRUE(probe.WaitFor([&] { return !engine.CaptureArmed(); }));
  ASSERT_TRUE(SnapshotWriter::WaitUntilWritten(std::chrono::seconds(20)));
  const QString path = engine.LastSnapshotPath();
  ASSERT_TRUE(path.startsWith(folder + "Cam3_")) << path.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes == ExpectedBitmap(f, 0)) << "the file is the bitmap image as converted";
  QImage image;
  ASSERT_TRUE(image.loadFromData(bytes)) << "a picture the image loader reads";
  ASSERT_EQ(image.size(), QSize(352, 288));
  EXPECT_TRUE(Near(image.pixelColor(10, 10), Bt601(f, 10, 10))) << "top row on top";
  EXPECT_TRUE(Near(image.pixelColor(340, 280), Bt601(f, 340, 280))) << "bottom row at the bottom";

  // A second snapshot within the same second takes the next free name.
  engine.CaptureBitmap(folder, 2);
  Feed(engine, f, 1, 1);
  ASSERT_TRUE(probe.WaitFor([&] { return probe.pictures.size() == 2; }));
  ASSERT_TRUE(probe.WaitFor([&] { return !engine.CaptureArmed(); }));
  ASSERT_TRUE(SnapshotWriter::WaitUntilWritten(std::chrono::seconds(20)));
  EXPECT_NE(engine.LastSnapshotPath(), path);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST(EngineDecode, AStalledScreenHoldsAtMostThePoolOfPictures) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  std::mutex lock;
  std::vector<TilePicture> held;  // a screen that never lets go; outlives the engine
  EngineRig rig;
  auto& probe = rig.probe;
  auto& engine = rig.engine;
  DecodeEngine::Sinks sinks = probe.Sinks(&engine);
  size_t indexes = 0;
  sinks.handOff = [&] {
    DecodeEngine::HandOff h;
    engine.TakeHandOff(h);
    std::lock_guard<std::mutex> g(lock);
    if (h.picture.IsValid()) held.push_back(std::move(h.picture));
    for (const TileReport& r : h.reports)
      if (r.kind == TileReport::Kind::Index) ++indexes;
  };
  engine.SetSinks(sinks);
  Feed(engine, f, 0, 23);
  const auto reported = [&] {
    std::lock_guard<std::mutex> g(lock);
    return indexes;
  };
  for (int i = 0; i < 5000 && reported() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(reported(), 4u) << "indexes 0, 6, 12, 18";
  const DecodeEngine::Drops drops = engine.StreamDrops();
  engine.ReleaseThread();  // before the pictures it fills go away
  EXPECT_EQ(held.size(), size_t(PictureConverter::kPoolSize));
  EXPECT_GT(drops.pool, 0u) << "the pictures without a buffer are counted";
  EXPECT_EQ(drops.handOff, 0u) << "every hand-off was taken";
}

// A screen that never takes its hand-off: each newer picture replaces the
// one waiting, and each replaced one is counted.
TEST(EngineDecode, PicturesTheScreenDidNotTakeAreCounted) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  EngineRig rig;
  auto& engine = rig.engine;
  DecodeEngine::Sinks sinks = rig.probe.Sinks(&engine);
  sinks.handOff = [] {};
  engine.SetSinks(sinks);
  const int64_t last = kDecodeBase + 9 * kDecodeStep;
  Feed(engine, f, 0, 9);
  for (int i = 0; i < 5000 && engine.LastFrameTimeStamp() != last; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(engine.LastFrameTimeStamp(), last);
  // The last frame's stamp is taken before its picture is decoded and handed
  // over: wait for that hand-off too.
  for (int i = 0; i < 5000 && engine.StreamDrops().handOff < 9u; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const DecodeEngine::Drops drops = engine.StreamDrops();
  EXPECT_EQ(drops.handOff, 9u) << "ten pictures, the last one still waits";
  EXPECT_EQ(drops.pool, 0u) << "replaced pictures go back to the pool";
  engine.ReleaseThread();
}

// For a view showing about as many pixels as the picture has or more, the
// engine hands over the decoded planes themselves (the view converts them
// as it paints): they are the decoded picture, and a screen that holds them
// holds at most the pool.
TEST(EngineDecode, ALargeViewGetsTheDecodedPlanes) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  std::mutex lock;
  std::vector<QImage> converted;
  std::vector<TilePicture> held;
  bool holding = false;
  EngineRig rig;
  auto& engine = rig.engine;
  DecodeEngine::Sinks sinks = rig.probe.Sinks(&engine);
  sinks.handOff = [&] {
    DecodeEngine::HandOff h;
    engine.TakeHandOff(h);
    if (!h.picture.IsValid()) return;
    std::lock_guard<std::mutex> g(lock);
    if (holding) {
      held.push_back(std::move(h.picture));
      return;
    }
    if (!h.picture.image.isNull() || h.picture.planar.IsNull()) {
      converted.emplace_back();
      return;
    }
    const YuvPicture planes = h.picture.planar.Planes();
    QImage image(planes.width, planes.height, QImage::Format_RGB32);
    media::CVideoFormatConvert convert;
    convert.InitTables();
    convert.Yuv420ToArgb32(planes.planes[0], planes.strides[0], planes.planes[1], planes.strides[1], planes.planes[2],
                           planes.strides[2], planes.width, planes.height, reinterpret_cast<uint32_t*>(image.bits()),
                           int32_t(image.bytesPerLine() / 4), planes.width, planes.height);
    converted.push_back(image);
  };
  engine.SetSinks(sinks);
  engine.SetViewSize({250, 203});  // half the picture's pixels
  Feed(engine, f, 0, 9);
  const auto count = [&] {
    std::lock_guard<std::mutex> g(lock);
    return converted.size();
  };
  for (int i = 0; i < 5000 && count() < 10; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(count(), 10u);
  for (size_t i = 0; i < converted.size(); ++i) EXPECT_TRUE(converted[i] == ExpectedShown(f, i)) << "picture " << i;

  {
    std::lock_guard<std::mutex> g(lock);
    holding = true;
  }
  engine.SetViewSize({1280, 1000});
  Feed(engine, f, 10, 29);
  const auto heldCount = [&] {
    std::lock_guard<std::mutex> g(lock);
    return held.size();
  };
  for (int i = 0; i < 3000 && engine.QueuedFrames() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  engine.ReleaseThread();
  EXPECT_EQ(heldCount(), size_t(PictureConverter::kPoolSize)) << "the pool, and no more";
  EXPECT_GT(engine.Converter().Skipped(), 0u);
  held.clear();  // the engine's pool lets go of the buffers after the screen
}

// Each picture goes to the most recently used buffer nobody holds, so a
// screen that shows one picture while the next is made cycles two buffers.
TEST(PictureConverterPool, AScreenThatKeepsUpCyclesTwoBuffers) {
  const FlatYuv yuv(32, 16, 128);
  const YuvPicture& p = yuv.picture;
  PictureConverter converter;
  converter.InitTables();
  QImage shown = converter.ConvertShown(p, {});
  const uchar* first = shown.constBits();
  shown = QImage();  // the screen lets go before the next picture is made
  shown = converter.ConvertShown(p, {});
  EXPECT_EQ(shown.constBits(), first) << "the buffer let go is written again at once";
  std::vector<const uchar*> used;
  for (int i = 0; i < 6; ++i) {
    QImage next = converter.ConvertShown(p, {});  // made while the screen still shows the last one
    ASSERT_FALSE(next.isNull());
    EXPECT_NE(next.constBits(), shown.constBits());
    used.push_back(next.constBits());
    shown = std::move(next);
  }
  for (size_t i = 2; i < used.size(); ++i) EXPECT_EQ(used[i], used[i - 2]) << "picture " << i;
}

// The decoder alone: a picture limit refuses larger streams, and a flush
// drops what it held so that decoding starts again at the next key frame of
// the same stream.
TEST(H264DecoderAlone, APictureLimitRefusesLargerStreamsAndAFlushStartsAgain) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  ASSERT_GE(f.units.size(), 3u);
  auto decodeAll = [&](H264Decoder& decoder) {
    int pictures = 0;
    for (const AccessUnit& unit : f.units) {
      decoder.Decode(reinterpret_cast<const uint8_t*>(unit.bytes.constData()), int(unit.bytes.size()),
                     [&](const YuvPicture& p) { pictures += p.width == 352 && p.height == 288; });
    }
    return pictures;
  };
  const struct {
    int64_t limit;
    bool decodes;
  } cases[] = {{0, true}, {640 * 480, true}, {320 * 240, false}};
  for (const auto& c : cases) {
    H264Decoder decoder;
    ASSERT_TRUE(decoder.Open(c.limit)) << c.limit;
    EXPECT_EQ(decodeAll(decoder), c.decodes ? int(f.units.size()) : 0) << c.limit;
  }
  H264Decoder decoder;
  ASSERT_TRUE(decoder.Open());
  EXPECT_EQ(decodeAll(decoder), int(f.units.size()));
  decoder.Flush();
  EXPECT_TRUE(decoder.IsOpen());
  EXPECT_EQ(decodeAll(decoder), int(f.units.size()));
}

// The decode thread is named for its channel, the recorder's writer thread
// for what it does.
TEST(EngineDecode, TheEngineThreadsCarryTheirNames) {
  const H264Fixture f = H264Fixture::Load("cif", 352, 288);
  const QString dir = testenv::scratchDir("threadnames");
  EngineRig rig;
  auto& engine = rig.engine;
  for (size_t i = 0; i < 3; ++i) {
    const AccessUnit& u = f.units[i];
    engine.OnVideoFrame(device::VideoFrame::Make(2, reinterpret_cast<const uint8_t*>(u.bytes.constData()), static_cast<int>(u.bytes.size()),
                       kDecodeBase + int64_t(i) * kDecodeStep, u.key, static_cast<int32_t>(i)));
  }
  ASSERT_TRUE(rig.probe.WaitFor([&] { return rig.probe.pictures.size() == 3; }));
  EXPECT_TRUE(threadNames().contains("decode CH3")) << threadNames().join(", ").toStdString();
  engine.Recorder().OpenClipAt(dir + "/clip.mp4", 352, 288);
  engine.Recorder().WaitUntilWritten();
  EXPECT_TRUE(threadNames().contains("clip writer")) << threadNames().join(", ").toStdString();
  engine.Recorder().CloseMP4File();
  engine.ReleaseThread();
}
