/*
 * Checks a clip against its source by decoding both. ExpectClipPlays() compares the frame count,
 * the leading key frame and an ffmpeg checksum; ExpectClipPresents() runs that first, then
 * compares GStreamer's pictures byte by byte with the fixture's YUV.
 */
#include "ClipJudge.h"

#include "GstreamerPictures.h"
#include "MediaTools.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString WriteStream(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

}  // namespace

void ExpectClipPlays(const QString& clip, const QString& dir, const QByteArray& source, int frames) {
  EXPECT_EQ(mediatools::DecodedFrameCount(clip), frames);
  EXPECT_TRUE(mediatools::FirstPacketIsKey(clip));
  const QString sourcePath = WriteStream(dir + "/source.h264", source);
  ASSERT_FALSE(sourcePath.isEmpty());
  const QString expected = mediatools::DecodedMd5(sourcePath, "h264");
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(mediatools::DecodedMd5(clip), expected);
}

void ExpectClipPresents(const QString& clip, const QString& dir, const Part& part) {
  SCOPED_TRACE(clip.toStdString());
  // A failed ASSERT in there returns only from that function, so the GStreamer checks below still
  // run.
  ExpectClipPlays(clip, dir, part.f->Stream(part.first, part.last), int(part.Count()));
  const gstreamer::Presented shown = gstreamer::Present(clip, part.f->width, part.f->height);
  EXPECT_EQ(shown.error, QString());
  EXPECT_EQ(shown.pictures, int(part.Count())) << "pictures GStreamer presents";
  const qsizetype bytes = part.f->PictureBytes();
  for (int k = 0; k < shown.pictures && k < int(part.Count()); ++k) {
    // Clip picture k is fixture picture first + k: with first 25, k 2 reads picture 27.
    const QByteArray expected = part.f->yuv.mid(qsizetype(part.first + size_t(k)) * bytes, bytes);
    if (shown.yuv.mid(qsizetype(k) * bytes, bytes) != expected) {
      ADD_FAILURE() << "GStreamer's picture " << k << " of the clip is not picture " << part.first + size_t(k)
                    << " of the source";
      // One mismatch is enough; a single missing picture could otherwise report every later one
      // too.
      break;
    }
  }
}
