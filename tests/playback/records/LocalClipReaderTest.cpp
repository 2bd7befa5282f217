#include <QFile>
#include <gtest/gtest.h>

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

TEST(LocalClipReader, EverySampleOfAClipComesBackAsOneFrame) {
  MEDIA_REQUIRE_TOOL("ffmpeg");
  const mediatest::StreamShape& shape = mediatest::Streams().back();
  const std::string stream = mediatest::StreamPath(shape);
  const std::string dir = mediatest::ScratchDir("local-clip-reader");
  const std::string clip = dir + "/1709634600.mp4";
  const mediatest::ClipInfo info = mediatest::WriteClip(stream, clip, shape.width, shape.height);
  ASSERT_GT(info.samples, 10);
  ASSERT_GT(info.syncSamples, 0);

  LocalClipReader reader;
  ASSERT_TRUE(reader.Open(QString::fromStdString(clip)));
  EXPECT_EQ(reader.sampleCount(), static_cast<uint32_t>(info.samples));
  EXPECT_EQ(reader.width(), static_cast<uint32_t>(shape.width));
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
