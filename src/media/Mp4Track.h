#pragma once

#include "Mp4ArrayProperty.h"
#include "Mp4Atom.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace media {

class Mp4File;

// One "trak" seen as a sequence of samples. Writing collects samples into
// chunks inside "mdat" and keeps the sample tables of the atom tree up to
// date; reading locates a sample by number. All table data lives in the tree.
class Mp4Track
{
public:
    Mp4Track() = default;
    ~Mp4Track() = default;
    Mp4Track(const Mp4Track&) = delete;
    Mp4Track& operator=(const Mp4Track&) = delete;
    Mp4Track& operator=(Mp4Track&&) = default;

    void SetTrakAtom(Mp4AtomPtr trak);
    void BindTables();

    void SetTimeScale(uint32_t scale);
    uint32_t GetTimeScale() const;
    uint32_t GetTrackId() const;
    std::string GetHandlerType() const;
    uint32_t GetSampleCount() const;
    uint64_t GetDuration() const;
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    Mp4AtomPtr GetAvcConfig() const;
    const Mp4AtomPtr& Trak() const { return m_trak; }
    void SetSamplesPerChunk(uint32_t samples) { m_samplesPerChunk = samples; }

    // 0, -1 (no file or data, or no memory), or the error of writing a full
    // chunk (-15), after which the chunk's samples that did not reach the
    // file whole are taken out of the tables.
    int32_t WriteSample(Mp4File* file, const uint8_t* bytes, uint32_t size, uint64_t duration, bool sync);
    // Writes the last chunk, gives the last sample the duration of the one
    // before it (a lone sample loneSampleDuration) and sets the table counts;
    // 0, -1 for missing tables, or the error of the last chunk.
    int32_t FinishWrite(Mp4File* file, uint64_t loneSampleDuration);
    // Replaces the durations of the samples (one each, in track units) after
    // FinishWrite: "stts", the media and the track duration.
    void SetDurations(const std::vector<uint64_t>& durations);
    // Bytes of the chunk being collected, not yet in the file.
    uint64_t PendingChunkBytes() const { return m_chunk.size(); }
    // At least the size of this "trak" once finished, with up to moreSamples
    // further samples; the decoder configuration's parameter sets excluded.
    uint64_t IndexBytesBound(uint32_t moreSamples) const;

    // Bytes read into buffer (at most *size); *size becomes the full sample
    // size. -1 for sample 0, no file or no size.
    int32_t ReadSample(Mp4File* file, uint32_t sampleId, uint8_t* buffer, uint32_t* size, uint64_t* startTime,
                       uint64_t* duration, bool* sync);
    // The first sync sample after the given one; 0 when there is none.
    uint32_t NextSyncSample(uint32_t after) const;

    void Close();

private:
    int32_t WriteChunk(Mp4File* file, uint32_t firstSample);
    uint32_t WholeSamplesIn(uint32_t firstSample, uint64_t bytes) const;
    void RecordDuration(uint64_t duration);
    void RecordLastDuration(uint64_t loneSampleDuration);
    void RecordChunkRun(uint32_t chunk, uint32_t samples);
    void DropSamplesFrom(uint32_t firstSample);
    void TruncateDurations(uint32_t keep);
    uint64_t SumOfDurations() const;
    void AddToDurations(uint64_t duration);
    void BuildFirstSamples();
    uint32_t SampleSize(uint32_t sampleId) const;
    bool SampleOffset(uint32_t sampleId, uint64_t* offset);
    void SampleTimes(uint32_t sampleId, uint64_t* startTime, uint64_t* duration);
    bool IsSyncSample(uint32_t sampleId);

    uint32_t m_chunkCount = 0;
    uint32_t m_nextSampleId = 1;
    uint32_t m_fixedSampleSize = 0;
    std::vector<uint8_t> m_chunk;
    uint32_t m_samplesInChunk = 0;
    uint32_t m_keptInShortChunk = 0;  // of the last chunk written short
    uint64_t m_chunkDuration = 0;
    uint32_t m_samplesPerChunk = 25;
    uint64_t m_chunkDurationLimit = 0;

    Mp4AtomPtr m_trak;
    Mp4PropertyPtr m_handlerType, m_trackId, m_timeScale, m_trackDuration, m_mediaDuration;
    Mp4ArrayPropertyPtr m_sampleSizes, m_chunkOffsets, m_syncSamples;
    Mp4ArrayPropertyPtr m_sttsCounts, m_sttsDeltas;
    Mp4ArrayPropertyPtr m_firstChunks, m_samplesPerChunkColumn, m_descriptionIndexes;
    std::vector<uint32_t> m_firstSamples;

    // Read cursors, so that reading samples in order costs no table walks.
    struct SampleCursor
    {
        uint32_t sample = 0;
        uint64_t offset = 0;
        uint32_t chunk = 0;
    } m_offsetCursor;
    struct TimeCursor
    {
        uint32_t entry = 0;
        uint64_t firstSample = 1;
        uint64_t elapsed = 0;
    } m_timeCursor;
    uint32_t m_syncCursor = 0;
};

using Mp4TrackPtr = std::shared_ptr<Mp4Track>;

}  // namespace media
