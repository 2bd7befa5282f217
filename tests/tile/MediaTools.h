#pragma once

#include <QByteArray>
#include <QSize>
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
// The picture size ffprobe reports for the video stream (empty on failure).
QSize ProbedSize(const QString& path);
// The sizes the clip's track header ("tkhd") and sample entry ("avc1") give,
// as the client's own reader sees them.
QSize TrackHeaderSize(const QString& path);
QSize SampleEntrySize(const QString& path);
// What ffprobe, decoding every frame, says at warning level and above (empty
// when it has nothing to say); "ffprobe failed" when it cannot run.
QString ProbeWarnings(const QString& path);
// The presentation times ffprobe gives the video packets, in file order (ms).
QList<qint64> PacketPresentationTimes(const QString& path);
// Their decode times, in file order (ms).
QList<qint64> PacketDecodeTimes(const QString& path);
// The creation time ffprobe reads from the file (seconds since 1970, -1 when none).
qint64 CreationTime(const QString& path);
// How long ffprobe says the video stream lasts (ms, -1 on failure).
qint64 ProbedDurationMs(const QString& path);
// The byte offsets of the packets of a raw H.264 stream, in the order
// ffprobe's decoder shows their pictures.
QList<qint64> ShownPacketOffsets(const QString& rawStream);

}  // namespace mediatools
