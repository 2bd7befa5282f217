#pragma once

#include "Mp4Movie.h"
#include "PictureOrder.h"
#include "SampleTimes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace media {

class Mp4SizeTableProperty;

// Turns a stream of Annex B H.264 NAL units into an MP4 recording of one
// video track: parameter sets go to the decoder configuration, the other
// units of one picture become one sample with 4-byte length prefixes, and
// Finish writes the movie header after the last chunk. The samples'
// durations are set at Finish from the timestamps they were written with
// (SampleTimes): decode times rise strictly whatever the device clock did,
// and the last sample lasts as long as the one before it.
// Where the pictures are shown in another order than they are decoded (B
// pictures), the track gets composition offsets ("ctts") from their picture
// order counts, and an edit list that begins the presentation with the
// picture shown first.
class Mp4Writer
{
public:
    Mp4Writer() = default;
    virtual ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    // 0, -10 when a file is open, -11 when the file cannot be created. The
    // recording's creation time is createdAt (seconds since 1970), or now
    // where it is negative. With newFile a file already at path is left as
    // it is (-18), else it is replaced.
    int32_t Open(const char* path, int64_t createdAt = -1, bool newFile = false);
    // The new track's id (1 for the first), 0 without an open file.
    // sampleDuration is the stream's frame interval in the track's time scale
    // (0 when not known: 40 ms): the duration of a recording's only sample.
    // Every other last sample lasts as long as the sample before it.
    uint32_t AddVideoTrack(int32_t timeScale, uint64_t sampleDuration, uint16_t width, uint16_t height);
    // "ftyp" and the header of "mdat", and room on the disk for finishing the
    // recording. 0, -12 without a file, or a write error (-15 also when there
    // is no room).
    int32_t WriteHeader();
    // One NAL unit with its start code. The unit's length without the start
    // code, 0 when nothing was taken, or a negative error when a sample could
    // not be written to the file (that sample is dropped). Every sample is
    // taken only with room on the disk for it and for the index after it;
    // once a sample finds none, the recording takes no further samples.
    int32_t WriteVideo(const uint8_t* data, uint32_t length, uint64_t timestamp, int32_t sync, bool endOfSample,
                       uint32_t timeScale);
    // The next sample follows frames the recording lost (a hole): the sample
    // before it lasts until its timestamp, however long that is (up to
    // kLongestHoleMicros), so the pictures after the hole keep their time.
    void MarkHole();
    // Completes the tables and writes "moov" (into the room kept for it), then
    // gives back the room left over. 0, -1 without a file, or the first write
    // error (the file then holds consistent tables for what it got).
    int32_t Finish();
    void Close();

    bool IsOpen() const { return m_movie.file != nullptr; }
    // A sample found no room on the disk.
    bool IsFull() const { return m_full; }
    // The system's error (errno) of the last disk call of the recording that
    // failed, its open included; 0 when none did.
    int SystemError() const { return m_movie.file ? m_movie.file->Error() : m_movie.openError; }
    // Samples of the video track so far.
    uint32_t SampleCount() const;
    // At least the size of "moov" once finished, with up to moreSamples
    // further samples.
    uint64_t IndexBytesBound(uint32_t moreSamples) const;
    // The tree, for tests.
    const Mp4AtomPtr& Root() const { return m_movie.root; }

    // A hole longer than this is a clock that was set, not lost frames.
    static constexpr int64_t kLongestHoleMicros = 600'000'000;

private:
    Mp4TrackPtr AddTrack(const char* handlerType, uint32_t timeScale);
    Mp4TrackPtr VideoTrack() const;
    int32_t TakeParameterSet(int32_t type, const uint8_t* unit, uint32_t length, const uint8_t* nalu,
                             uint32_t naluLength);
    bool AppendUnit(const uint8_t* unit, uint32_t length);
    int32_t WritePendingSample(uint64_t timestamp, uint32_t timeScale);
    bool KeepRoom(uint32_t sampleBytes);
    bool GiveBackRoom();
    Mp4SizeTableProperty* ParameterSets(const char* entries) const;
    // The steps that are frame intervals, in track units.
    SampleTimes::StepBounds FrameSteps() const;
    void SetDurations();
    // Lets the sample before each hole last the hole.
    void StretchOverHoles(std::vector<uint64_t>& durations) const;
    void AddCompositionOffsets();
    void AddEditList(const Mp4Track& track, uint64_t firstShown);

    std::vector<uint8_t> m_sample;  // capacity kept across samples and recordings
    uint32_t m_used = 0;
    bool m_sampleIsSync = true;
    uint32_t m_syncSamplesWritten = 0;
    int32_t m_videoTrackIndex = -1;
    bool m_full = false;
    // The timestamps of the samples written, in track units, from 0 for the
    // first; none before it. They give the durations at Finish; the
    // durations given while writing keep the index's size known.
    std::vector<int64_t> m_stamps;
    uint64_t m_lastTimestamp = 0;  // of the last sample written, as given
    uint64_t m_lastDuration = 0;
    uint64_t m_loneSampleDuration = 0;
    bool m_holeNext = false;
    std::vector<size_t> m_holes;  // indexes of the samples that follow a hole
    PictureOrder m_order;
    uint64_t m_created1904 = 0;  // the creation time, seconds since 1904
    Mp4Movie m_movie;
};

}  // namespace media
