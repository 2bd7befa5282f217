#pragma once

#include "Mp4Movie.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace media {

// Reads a recording back as a stream of Annex B NAL units, one per call, each
// behind a 00 00 00 01 start code; the parameter sets of the decoder
// configuration come before the units of every sync sample, so a decoder can
// start at any of them. The file is untrusted: damaged samples and units are
// skipped to the next sync sample with a log line.
class Mp4Reader
{
public:
    // What the three-argument read assumes the caller's buffer holds.
    static constexpr uint32_t kNaluBufferSize = 300003;

    Mp4Reader() = default;
    virtual ~Mp4Reader();
    Mp4Reader(const Mp4Reader&) = delete;
    Mp4Reader& operator=(const Mp4Reader&) = delete;

    // 0, or -1 for every failure (already open, cannot open, tree unreadable).
    virtual int32_t Open(const char* path);
    virtual void Close();

    // The size the writer was given, from the first video track's header.
    uint32_t GetVideoWidth() const;
    uint32_t GetVideoHeight() const;
    // Movie duration (milliseconds for our recordings).
    uint64_t GetDuration() const;
    uint32_t GetSampleCount(bool video) const;

    // One unit into buffer; false at the end of the track. time is the
    // sample's decode time in track units.
    bool ReadVideoNalu(uint8_t* buffer, uint32_t* length, uint64_t* time);
    bool ReadVideoNalu(uint8_t* buffer, uint32_t capacity, uint32_t* length, uint64_t* time);

    const Mp4AtomPtr& Root() const { return m_movie.root; }

    // Samples larger than this are taken as damage.
    static constexpr uint32_t kMaxSampleSize = 64u << 20;

private:
    Mp4TrackPtr FirstVideoTrack() const;
    bool LoadSample();
    bool SkipToNextSync(uint32_t sample, const char* why);
    void EndSample();
    // 1 with the next set to hand out, 0 when none is left, -1 for a set too large.
    int32_t NextParameterSet(const uint8_t** set, uint32_t* setLength, uint32_t capacity);
    bool Emit(const uint8_t* unit, uint32_t unitLength, uint8_t* buffer, uint32_t* length, uint64_t* time);

    std::vector<uint8_t> m_sample;
    uint32_t m_sampleSize = 0;
    uint32_t m_samplePosition = 0;
    uint64_t m_sampleStartTime = 0;
    uint32_t m_naluCounter = 0;
    uint32_t m_parameterSetIndex = 0;
    bool m_sampleIsSync = false;
    bool m_inParameterSets = false;
    uint32_t m_nextVideoSample = 1;
    int32_t m_videoTrackIndex = -1;
    int32_t m_audioTrackIndex = -1;
    Mp4Movie m_movie;
};

}  // namespace media
