#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MediaFixtures.h"
#include "TestEnvironment.h"
#include "playback/records/LocalClipReader.h"

using playback::LocalClipReader;

namespace {

struct ReadBack {
  int frames = 0;
  int keys = 0;
  bool firstIsKey = false;
  bool stampsRise = true;
  int64_t firstStamp = -1;
  int64_t lastStamp = -1;
  QByteArray stream;
};

ReadBack readAll(LocalClipReader& reader) {
  ReadBack back;
  for (int guard = 0; guard < 1'000'000 && !reader.ended(); ++guard) {
    const auto frame = reader.ReadStep();
    if (!frame) continue;
    if (back.frames == 0) {
      back.firstIsKey = frame->key;
      back.firstStamp = frame->timeStampMicros;
    } else if (frame->timeStampMicros <= back.lastStamp) {
      back.stampsRise = false;
    }
    back.keys += frame->key ? 1 : 0;
    back.lastStamp = frame->timeStampMicros;
    back.stream += frame->data;
    ++back.frames;
  }
  return back;
}

uint32_t Load32(const mediatest::Bytes& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

void Store32(mediatest::Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// The offset of the first box of this type among the boxes in [begin, end).
size_t FindBox(const mediatest::Bytes& b, size_t begin, size_t end, const char* type) {
  for (size_t at = begin; at + 8 <= end && Load32(b, at) >= 8;) {
    if (std::equal(type, type + 4, b.begin() + long(at) + 4)) return at;
    at += Load32(b, at);
  }
  return std::string::npos;
}

// A clip as the writer wrote it before its last sample had a duration: the
// last "stts" entry of delta 0, the durations without the last sample's.
// The clip's "moov" follows its samples, so no chunk offset moves.
mediatest::Bytes AsWrittenBefore(mediatest::Bytes b) {
  std::vector<size_t> path;  // moov trak mdia minf stbl
  size_t begin = 0, end = b.size();
  for (const char* type : {"moov", "trak", "mdia", "minf", "stbl"}) {
    const size_t at = FindBox(b, begin, end, type);
    if (at == std::string::npos) return {};
    path.push_back(at);
    begin = at + 8;
    end = at + Load32(b, at);
  }
  const size_t stts = FindBox(b, begin, end, "stts");
  if (stts == std::string::npos) return {};
  const uint32_t entries = Load32(b, stts + 12);
  if (entries == 0) return {};
  const size_t last = stts + 16 + 8 * size_t(entries - 1);
  const uint32_t count = Load32(b, last), delta = Load32(b, last + 4);
  if (count > 1) {
    // (n, d) becomes (n - 1, d), (1, 0): one entry more in every box around it.
    Store32(b, last, count - 1);
    const mediatest::Bytes zero = {0, 0, 0, 1, 0, 0, 0, 0};
    b.insert(b.begin() + long(last) + 8, zero.begin(), zero.end());
    Store32(b, stts + 12, entries + 1);
    for (size_t at : path) Store32(b, at, Load32(b, at) + 8);
    Store32(b, stts, Load32(b, stts) + 8);
  } else {
    Store32(b, last + 4, 0);
  }
  const size_t moov = path[0], trak = path[1], mdia = path[2];
  const size_t mvhd = FindBox(b, moov + 8, moov + Load32(b, moov), "mvhd");
  const size_t tkhd = FindBox(b, trak + 8, trak + Load32(b, trak), "tkhd");
  const size_t mdhd = FindBox(b, mdia + 8, mdia + Load32(b, mdia), "mdhd");
  for (size_t at : {mvhd + 24, tkhd + 28, mdhd + 24}) Store32(b, at, Load32(b, at) - delta);
  return b;
}

// The local playback plays clips written now and those written before the
// last sample had a duration alike: every sample comes back as one frame.
TEST(LocalClipReader, EverySampleOfAClipComesBackAsOneFrame) {
  MEDIA_REQUIRE_TOOL("ffmpeg");
  const mediatest::StreamShape& shape = mediatest::Streams().back();
  const std::string stream = mediatest::StreamPath(shape);
  const std::string dir = mediatest::ScratchDir("local-clip-reader");
  const std::string clip = dir + "/1709634600.mp4";
  const mediatest::ClipInfo info = mediatest::WriteClip(stream, clip, shape.width, shape.height);
  ASSERT_GT(info.samples, 10);
  ASSERT_GT(info.syncSamples, 0);
  const std::string before = dir + "/1709634601.mp4";
  const mediatest::Bytes old = AsWrittenBefore(mediatest::ReadFile(clip));
  ASSERT_FALSE(old.empty());
  mediatest::WriteFile(before, old);
  media::Mp4Reader probe;
  ASSERT_EQ(probe.Open(before.c_str()), 0);
  ASSERT_EQ(probe.GetDuration(), 40u * (info.samples - 1)) << "the old clip's last sample has no duration";

  for (const std::string& path : {clip, before}) {
    SCOPED_TRACE(path);
    LocalClipReader reader;
    ASSERT_TRUE(reader.Open(QString::fromStdString(path)));
    EXPECT_EQ(reader.sampleCount(), static_cast<uint32_t>(info.samples));
    EXPECT_EQ(reader.width(), static_cast<uint32_t>(shape.width));
    EXPECT_EQ(reader.timing().framesPerSecond, 40u) << "40 pictures in 1.56 s or 1.6 s";
    const ReadBack back = readAll(reader);
    EXPECT_EQ(back.frames, info.samples);
    EXPECT_TRUE(back.firstIsKey);
    EXPECT_EQ(back.keys, 1);
    EXPECT_EQ(back.firstStamp, 0);
    EXPECT_EQ(back.lastStamp, int64_t{40'000} * (info.samples - 1));
    EXPECT_TRUE(back.stampsRise);
    EXPECT_FALSE(reader.ReadStep());

    // Decoded, the frames give the pictures of the source stream: none lost at
    // the start, in the middle or at the end.
    const std::string joined = dir + "/joined.h264";
    mediatest::WriteFile(joined, mediatest::Bytes(back.stream.begin(), back.stream.end()));
    const std::string want = mediatest::FfmpegMd5(stream);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(mediatest::FfmpegMd5(joined), want);
  }
}

TEST(LocalClipReader, DamagedEmptyAndMissingClipsEndQuietly) {
  const QString dir = testenv::scratchDir("local-clip-bad");
  auto write = [&](const char* name, const QByteArray& bytes) {
    QFile f(dir + "/" + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return dir + "/" + name;
  };
  const QString cases[] = {
      write("empty.mp4", {}),
      write("junk.mp4", QByteArray(5000, 'x')),
      write("short-box.mp4", QByteArray::fromHex("0000000866747970")),
      dir + "/missing.mp4",
      dir,  // a folder
  };
  for (const QString& path : cases) {
    SCOPED_TRACE(path.toStdString());
    LocalClipReader reader;
    if (!reader.Open(path)) {
      EXPECT_FALSE(reader.ReadStep());
      continue;
    }
    const ReadBack back = readAll(reader);
    EXPECT_TRUE(reader.ended());
    EXPECT_EQ(back.frames, 0);
  }
}

}  // namespace
