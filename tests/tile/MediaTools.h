#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The ffmpeg tools as judges of what the tile writes.
namespace mediatools {

// Number of video frames ffprobe decodes from the file (-1 on failure).
int DecodedFrameCount(const QString& path);
// md5 of the frames ffmpeg decodes (yuv420p), or empty on failure.
QString DecodedMd5(const QString& path, const QString& inputFormat = {});
// Samples of the clip's video track as the client's own reader sees them (-1
// when it cannot be opened).
int SampleCount(const QString& path);
// Whether the first video packet of the file is marked as a key frame.
bool FirstPacketIsKey(const QString& path);

}  // namespace mediatools
