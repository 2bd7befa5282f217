/*
 * Keeps the sample tables of one trak and turns them into file positions, times and sync flags.
 * BindTables looks the columns up once, and writing and reading both work through those pointers.
 * WriteSample gathers samples in m_chunk and WriteChunk moves a full chunk to the file;
 * DropSamplesFrom cuts the tables back when the file took less, and FinishWrite must come last to
 * write the remaining chunk and set the counts. ReadSample resolves a sample number, with cursors
 * that spare a forward pass from searching the tables anew.
 */
#include "Mp4Track.h"

#include "Mp4Error.h"
#include "Mp4File.h"
#include "MediaLog.h"

#include <algorithm>
#include <new>

namespace media {
namespace {

constexpr const char* kStbl = "mdia.minf.stbl.";

Mp4ArrayPropertyPtr Column(const Mp4AtomPtr& trak, const char* table, const char* column)
{
    return trak->FindTableColumn((std::string(kStbl) + table).c_str(), column);
}

}  // namespace

// Has to come before other use: until then the columns are null, and the getters answer 0 or an
// empty string.
void Mp4Track::SetTrakAtom(Mp4AtomPtr trak)
{
    m_trak = std::move(trak);
    BindTables();
}

void Mp4Track::BindTables()
{
    if (!m_trak)
        return;
    m_handlerType = m_trak->FindProperty("mdia.hdlr.handlerType");
    m_trackId = m_trak->FindProperty("tkhd.trackId");
    m_timeScale = m_trak->FindProperty("mdia.mdhd.timeScale");
    m_trackDuration = m_trak->FindProperty("tkhd.duration");
    m_mediaDuration = m_trak->FindProperty("mdia.mdhd.duration");
    m_sampleSizes = Column(m_trak, "stsz.entries", "sampleSize");
    m_chunkOffsets = Column(m_trak, "stco.entries", "chunkOffset");
    m_syncSamples = Column(m_trak, "stss.entries", "sampleNumber");
    m_sttsCounts = Column(m_trak, "stts.entries", "sampleCount");
    m_sttsDeltas = Column(m_trak, "stts.entries", "sampleDelta");
    m_firstChunks = Column(m_trak, "stsc.entries", "firstChunk");
    m_samplesPerChunkColumn = Column(m_trak, "stsc.entries", "samplesPerChunk");
    m_descriptionIndexes = Column(m_trak, "stsc.entries", "sampleDescriptionIndex");
    // The time scale is units per second, so this is one second; it decides when a chunk is full
    // in a track without a samplesPerChunk column.
    m_chunkDurationLimit = m_timeScale ? m_timeScale->GetValue() : 0;
    m_samplesPerChunk = 25;
    // New chunks are numbered on from those already in the table.
    m_chunkCount = m_chunkOffsets ? m_chunkOffsets->Size() : 0;
    // The cursors hold positions in the old tables, so they start over with the new ones.
    m_offsetCursor = SampleCursor();
    m_timeCursor = TimeCursor();
    m_syncCursor = 0;
    BuildFirstSamples();
}

// Works out the number of the first sample in each run of equal chunks, for SampleOffset to
// search. Runs from chunk 1 with 25 samples each and from chunk 5 with 10 each give 1 and 1 + 4 *
// 25 = 101.
void Mp4Track::BuildFirstSamples()
{
    m_firstSamples.clear();
    if (!m_firstChunks || !m_samplesPerChunkColumn)
        return;
    // Kept non-decreasing even for a damaged table, so it can be searched.
    uint64_t first = 1;
    const uint32_t entries = std::min(m_firstChunks->Size(), m_samplesPerChunkColumn->Size());
    m_firstSamples.reserve(entries);
    for (uint32_t i = 0; i < entries; ++i) {
        // The sum is kept in 64 bits and capped here, since a wrapped number would break the
        // ascending order.
        m_firstSamples.push_back(uint32_t(std::min<uint64_t>(first, UINT32_MAX)));
        if (i + 1 < entries) {
            const uint32_t c0 = m_firstChunks->Get(i), c1 = m_firstChunks->Get(i + 1);
            if (c1 > c0)
                first += uint64_t(c1 - c0) * m_samplesPerChunkColumn->Get(i);
        }
    }
}

void Mp4Track::SetTimeScale(uint32_t scale)
{
    if (m_timeScale)
        m_timeScale->SetValue(scale);
}

uint32_t Mp4Track::GetTimeScale() const
{
    return m_timeScale ? uint32_t(m_timeScale->GetValue()) : 0;
}

uint32_t Mp4Track::GetTrackId() const
{
    return m_trackId ? uint32_t(m_trackId->GetValue()) : 0;
}

std::string Mp4Track::GetHandlerType() const
{
    return m_handlerType ? m_handlerType->GetString() : std::string();
}

uint32_t Mp4Track::GetSampleCount() const
{
    return m_sampleSizes ? m_sampleSizes->Size() : 0;
}

uint64_t Mp4Track::GetDuration() const
{
    return m_mediaDuration ? m_mediaDuration->GetValue() : 0;
}

uint32_t Mp4Track::GetWidth() const
{
    return m_trak ? uint32_t(m_trak->GetFloatProperty("tkhd.width")) : 0;
}

uint32_t Mp4Track::GetHeight() const
{
    return m_trak ? uint32_t(m_trak->GetFloatProperty("tkhd.height")) : 0;
}

Mp4AtomPtr Mp4Track::GetAvcConfig() const
{
    return m_trak ? m_trak->FindAtom("mdia.minf.stbl.stsd.avc1.avcC") : nullptr;
}

// ---- writing ----

void Mp4Track::RecordDuration(uint64_t duration)
{
    if (!m_sttsCounts || !m_sttsDeltas)
        return;
    const uint32_t entries = m_sttsDeltas->Size();
    // Equal durations in a row share one entry: 40, 40, 50 become 2 times 40 and 1 time 50. The
    // high half is tested apart because the column holds 32 bits.
    if (entries > 0 && m_sttsDeltas->Get(entries - 1) == uint32_t(duration) && (duration >> 32) == 0) {
        m_sttsCounts->Set(entries - 1, m_sttsCounts->Get(entries - 1) + 1);
        return;
    }
    m_sttsCounts->Append(1);
    m_sttsDeltas->Append(uint32_t(duration));
}

// The last sample has no successor to end it: it lasts as long as the one
// before it (a lone sample, or one after a sample of no duration, the given
// time), so that players show it too.
void Mp4Track::RecordLastDuration(uint64_t loneSampleDuration)
{
    const uint32_t entries = m_sttsDeltas ? m_sttsDeltas->Size() : 0;
    const uint64_t before = entries > 0 ? m_sttsDeltas->Get(entries - 1) : 0;
    const uint64_t duration = before > 0 ? before : loneSampleDuration;
    RecordDuration(duration);
    AddToDurations(duration);
}

void Mp4Track::RecordChunkRun(uint32_t chunk, uint32_t samples)
{
    if (!m_firstChunks || !m_samplesPerChunkColumn || !m_descriptionIndexes)
        return;
    const uint32_t entries = m_samplesPerChunkColumn->Size();
    // An entry is needed just where the number of samples changes: chunks of 25, 25 and 10 give
    // entries for chunk 1 and chunk 3.
    if (entries > 0 && m_samplesPerChunkColumn->Get(entries - 1) == samples)
        return;
    m_firstChunks->Append(chunk);
    m_samplesPerChunkColumn->Append(samples);
    m_descriptionIndexes->Append(1);
}

void Mp4Track::AddToDurations(uint64_t duration)
{
    if (m_mediaDuration)
        m_mediaDuration->SetValue(m_mediaDuration->GetValue() + duration);
    if (!m_trackDuration)
        return;
    const uint32_t scale = GetTimeScale();
    // The track total is in milliseconds while the media total stays in track units: 3600 at scale
    // 90000 adds 40. Scale 1000 needs no conversion, and 0 cannot be divided by.
    if (scale != 0 && scale != 1000)
        duration = duration * 1000 / scale;
    m_trackDuration->SetValue(m_trackDuration->GetValue() + duration);
}

int32_t Mp4Track::WriteSample(Mp4File* file, const uint8_t* bytes, uint32_t size, uint64_t duration, bool sync)
{
    if (!file || !bytes || size == 0)
        return mp4err::kFailed;
    try {
        // Buffering comes before the tables are touched, so running out of memory leaves them as
        // they were.
        m_chunk.insert(m_chunk.end(), bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        Log("realloc fail:pPointer == NULL");
        return mp4err::kFailed;
    }
    ++m_samplesInChunk;
    m_chunkDuration += duration;
    // The duration passed in belongs to the sample before this one, so the first sample records
    // none.
    if (m_nextSampleId > 1)
        RecordDuration(duration);
    // The size must be in the table before the chunk is written, because WriteChunk reads it back
    // to find the samples that are whole.
    if (m_sampleSizes)
        m_sampleSizes->Append(size);
    if (sync && m_syncSamples)
        m_syncSamples->Append(m_nextSampleId);
    // With a samplesPerChunk column the sample count closes a chunk, otherwise its duration does.
    const bool full = m_samplesPerChunkColumn ? m_samplesInChunk >= m_samplesPerChunk
                                              : m_chunkDuration >= m_chunkDurationLimit;
    if (full) {
        // m_nextSampleId is still this sample's own number: sample 50 closing a chunk of 25 gives
        // 26.
        const uint32_t firstInChunk = m_nextSampleId + 1 - m_samplesInChunk;
        if (int32_t result = WriteChunk(file, firstInChunk); result != mp4err::kOk) {
            // WriteChunk leaves the number of samples saved in m_keptInShortChunk: 10 kept from 26
            // on means dropping from 36. The totals and the next number are set there too, so the
            // steps below are skipped.
            DropSamplesFrom(firstInChunk + m_keptInShortChunk);
            return result;
        }
    }
    AddToDurations(duration);
    ++m_nextSampleId;
    return mp4err::kOk;
}

int32_t Mp4Track::WriteChunk(Mp4File* file, uint32_t firstSample)
{
    if (!file || m_chunk.empty())
        return mp4err::kFailed;
    // Taken before writing, as it becomes the chunk's offset and the base for stepping back.
    const uint64_t position = file->GetPosition();
    const uint32_t written = file->WriteThrough(m_chunk.data(), uint32_t(m_chunk.size()));
    const bool complete = written == m_chunk.size();
    // A chunk written short keeps the samples that reached the file whole;
    // the file goes on right after the last of them.
    const uint32_t kept = complete ? m_samplesInChunk : WholeSamplesIn(firstSample, written);
    // With samples of 100, 200 and 300 bytes and 350 written, two are kept and the position
    // returns to 300 bytes after the start, so the next chunk overwrites the torn third sample.
    uint64_t keptBytes = 0;
    for (uint32_t i = 0; i < kept; ++i)
        keptBytes += SampleSize(firstSample + i);
    if (!complete)
        file->SetPosition(position + keptBytes);
    // If no sample survived whole, the chunk gets no entry and its number goes to the next one.
    if (kept > 0) {
        RecordChunkRun(m_chunkCount + 1, kept);
        if (m_chunkOffsets)
            m_chunkOffsets->Append(uint32_t(position));
        ++m_chunkCount;
    }
    m_keptInShortChunk = kept;
    // The buffer is emptied after a short write as well; the lost samples are not tried again.
    m_chunk.clear();
    m_samplesInChunk = 0;
    m_chunkDuration = 0;
    return complete ? mp4err::kOk : mp4err::kShortWrite;
}

// How many of the chunk's samples lie whole within its first bytes.
uint32_t Mp4Track::WholeSamplesIn(uint32_t firstSample, uint64_t bytes) const
{
    // Relies on m_samplesInChunk, so WriteChunk has to call this before it resets the count.
    uint32_t whole = 0;
    uint64_t end = 0;
    for (uint32_t id = firstSample; whole < m_samplesInChunk; ++id, ++whole) {
        end += SampleSize(id);
        if (end > bytes)
            break;
    }
    return whole;
}

uint64_t Mp4Track::IndexBytesBound(uint32_t moreSamples) const
{
    // The fixed atoms and fields of a video "trak" as the writer builds it
    // ("tkhd" 92, "mdhd" 32, "hdlr" 33, "vmhd" 20, "dinf" 36, "avc1" 86, the
    // headers of the containers and the empty tables), then every table entry,
    // each further sample counted as if it began a chunk and a run of its own.
    constexpr uint64_t kFixed = 446;
    auto size = [](const Mp4ArrayPropertyPtr& column) { return uint64_t(column ? column->Size() : 0); };
    const uint64_t samples = size(m_sampleSizes) + moreSamples;
    // The extra one is for the chunk still in memory, which adds an offset and a run; for the
    // durations it is the last sample's, recorded by FinishWrite.
    const uint64_t chunks = size(m_chunkOffsets) + moreSamples + 1;
    const uint64_t durations = size(m_sttsCounts) + moreSamples + 1;
    const uint64_t runs = size(m_samplesPerChunkColumn) + moreSamples + 1;
    const uint64_t syncs = size(m_syncSamples) + moreSamples;
    // Sizes, offsets and sync numbers take one 32-bit value per entry, durations two and chunk
    // runs three. Empty tables and one more sample give 446 + 4 + 8 + 16 + 24 + 4 = 502.
    return kFixed + 4 * samples + 4 * chunks + 8 * durations + 12 * runs + 4 * syncs;
}

// Takes the samples of a chunk that did not reach the file out of the
// tables, so that every table describes only what the file holds.
void Mp4Track::DropSamplesFrom(uint32_t firstSample)
{
    const uint32_t kept = firstSample - 1;
    if (m_sampleSizes)
        m_sampleSizes->Truncate(kept);
    if (m_syncSamples) {
        // Sync numbers were appended in ascending order, so those to drop are all at the end.
        uint32_t keepSync = m_syncSamples->Size();
        while (keepSync > 0 && m_syncSamples->Get(keepSync - 1) >= firstSample)
            --keepSync;
        m_syncSamples->Truncate(keepSync);
    }
    // Sample n's duration is recorded when sample n + 1 arrives: keep those of
    // the samples before the last one kept.
    TruncateDurations(kept > 0 ? kept - 1 : 0);
    // The next sample written takes over the first number dropped.
    m_nextSampleId = firstSample;
    // The total is summed afresh from the runs left, since the tables keep no running sums to step
    // back to.
    const uint64_t media = SumOfDurations();
    if (m_mediaDuration)
        m_mediaDuration->SetValue(media);
    const uint32_t scale = GetTimeScale();
    if (m_trackDuration)
        m_trackDuration->SetValue(scale != 0 && scale != 1000 ? media * 1000 / scale : media);
}

void Mp4Track::TruncateDurations(uint32_t keep)
{
    if (!m_sttsCounts || !m_sttsDeltas)
        return;
    uint64_t total = 0;
    uint32_t entry = 0;
    const uint32_t entries = std::min(m_sttsCounts->Size(), m_sttsDeltas->Size());
    for (; entry < entries && total < keep; ++entry) {
        const uint64_t count = m_sttsCounts->Get(entry);
        // Shortens the run in which the limit falls: keeping 5 of runs of 3 and 4 leaves 3 and 2.
        // Later runs are cut off below.
        if (total + count > keep)
            m_sttsCounts->Set(entry, uint32_t(keep - total));
        total += std::min<uint64_t>(count, keep - total);
    }
    m_sttsCounts->Truncate(entry);
    m_sttsDeltas->Truncate(entry);
}

uint64_t Mp4Track::SumOfDurations() const
{
    uint64_t sum = 0;
    // Widened before multiplying, because 100000 samples of 90000 units already exceed 32 bits.
    if (m_sttsCounts && m_sttsDeltas)
        for (uint32_t i = 0; i < m_sttsCounts->Size(); ++i)
            sum += uint64_t(m_sttsCounts->Get(i)) * m_sttsDeltas->Get(i);
    return sum;
}

int32_t Mp4Track::FinishWrite(Mp4File* file, uint64_t loneSampleDuration)
{
    if (!m_trak)
        return mp4err::kFailed;
    // A short last chunk does not stop the finish: the counts are still set for the samples kept,
    // and the error is returned at the end.
    int32_t chunkResult = mp4err::kOk;
    if (!m_chunk.empty()) {
        // Here the number is already one past the last sample, unlike in WriteSample: 61 with 10
        // pending gives 51.
        const uint32_t firstInChunk = m_nextSampleId - m_samplesInChunk;
        chunkResult = WriteChunk(file, firstInChunk);
        if (chunkResult != mp4err::kOk)
            DropSamplesFrom(firstInChunk + m_keptInShortChunk);
    }
    // Below 2 no sample is left, for instance after all were dropped, so there is nothing to give
    // a duration to.
    if (m_nextSampleId >= 2)
        RecordLastDuration(loneSampleDuration);
    if (!m_sampleSizes || !m_samplesPerChunkColumn || !m_chunkOffsets || !m_sttsCounts)
        return mp4err::kFailed;
    // The counts are separate fields of the atoms and do not follow the columns by themselves, so
    // they are set once the tables are final.
    if (m_sampleSizes->Size() > 0)
        m_trak->SetIntegerProperty("mdia.minf.stbl.stsz.entryCount", m_sampleSizes->Size());
    else
        m_trak->SetIntegerProperty("mdia.minf.stbl.stsz.sampleSize", m_fixedSampleSize);
    m_trak->SetIntegerProperty("mdia.minf.stbl.stsc.entryCount", m_samplesPerChunkColumn->Size());
    m_trak->SetIntegerProperty("mdia.minf.stbl.stco.entryCount", m_chunkOffsets->Size());
    m_trak->SetIntegerProperty("mdia.minf.stbl.stts.entryCount", m_sttsCounts->Size());
    if (m_syncSamples)
        m_trak->SetIntegerProperty("mdia.minf.stbl.stss.entryCount", m_syncSamples->Size());
    const uint32_t scale = GetTimeScale();
    // Derived again from the media total, because converting sample by sample loses a fraction
    // each time: 30 samples of 3003 at scale 90000 add up to 990 that way, but to 1001 here.
    if (m_timeScale && m_trackDuration && scale != 0 && m_mediaDuration)
        m_trackDuration->SetValue(uint64_t(int64_t(m_mediaDuration->GetValue()) * 1000 / int64_t(scale)));
    return chunkResult;
}

void Mp4Track::SetDurations(const std::vector<uint64_t>& durations)
{
    if (!m_sttsCounts || !m_sttsDeltas)
        return;
    // RecordDuration appends, so the old runs must go first or the new ones would be added to
    // them.
    m_sttsCounts->Truncate(0);
    m_sttsDeltas->Truncate(0);
    if (m_mediaDuration)
        m_mediaDuration->SetValue(0);
    if (m_trackDuration)
        m_trackDuration->SetValue(0);
    for (uint64_t duration : durations) {
        RecordDuration(duration);
        // The media total alone grows here; the milliseconds are converted once at the end,
        // without rounding for each sample.
        if (m_mediaDuration)
            m_mediaDuration->SetValue(m_mediaDuration->GetValue() + duration);
    }
    m_trak->SetIntegerProperty("mdia.minf.stbl.stts.entryCount", m_sttsCounts->Size());
    const uint32_t scale = GetTimeScale();
    if (m_trackDuration && m_mediaDuration && scale != 0)
        m_trackDuration->SetValue(uint64_t(int64_t(m_mediaDuration->GetValue()) * 1000 / int64_t(scale)));
}

// ---- reading ----

uint32_t Mp4Track::SampleSize(uint32_t sampleId) const
{
    if (m_fixedSampleSize)
        return m_fixedSampleSize;
    // Samples count from 1 and rows from 0, so callers must not pass 0.
    return m_sampleSizes ? m_sampleSizes->Get(sampleId - 1) : 0;
}

bool Mp4Track::SampleOffset(uint32_t n, uint64_t* offset)
{
    *offset = 0;
    if (m_firstSamples.empty() || !m_chunkOffsets)
        return false;
    // The search finds the first run that starts after the sample; the run before it holds the
    // sample.
    const auto it = std::upper_bound(m_firstSamples.begin(), m_firstSamples.end(), n);
    if (it == m_firstSamples.begin())
        return false;
    const uint32_t entry = uint32_t(it - m_firstSamples.begin() - 1);
    const uint32_t first = m_firstSamples[entry];
    const uint32_t k = m_samplesPerChunkColumn->Get(entry);
    // A run of 0 samples would divide by zero below.
    if (k == 0)
        return false;
    const uint64_t chunk = uint64_t(m_firstChunks->Get(entry)) + (n - first) / k;
    // Chunks are numbered from 1, and a damaged table can name one that has no offset.
    if (chunk == 0 || chunk > m_chunkOffsets->Size())
        return false;
    // With first samples 1 and 101, and 10 per chunk from chunk 5 on, sample 113 lies in chunk 6
    // behind two others, so the sizes of 111 and 112 are added to that chunk's offset.
    const uint32_t before = (n - first) % k;
    // In a forward pass the sample starts where the last one ended, which saves summing the chunk
    // again. The first sample of a chunk is excluded, as chunks need not adjoin.
    if (m_offsetCursor.sample + 1 == n && m_offsetCursor.chunk == chunk && before > 0) {
        *offset = m_offsetCursor.offset + SampleSize(n - 1);
    } else {
        *offset = m_chunkOffsets->Get(uint32_t(chunk - 1));
        for (uint32_t s = n - before; s < n; ++s)
            *offset += SampleSize(s);
    }
    m_offsetCursor = {n, *offset, uint32_t(chunk)};
    return true;
}

void Mp4Track::SampleTimes(uint32_t n, uint64_t* startTime, uint64_t* duration)
{
    if (!m_sttsCounts || !m_sttsDeltas)
        return;
    TimeCursor& c = m_timeCursor;
    // The cursor moves forward, so an earlier sample means starting again from the first run.
    if (n < c.firstSample)
        c = TimeCursor();
    const uint32_t entries = std::min(m_sttsCounts->Size(), m_sttsDeltas->Size());
    // A sample past the last run leaves both outputs as the caller set them.
    for (; c.entry < entries; ++c.entry) {
        const uint64_t count = m_sttsCounts->Get(c.entry), delta = m_sttsDeltas->Get(c.entry);
        // For runs of 2 times 40 and 3 times 50, sample 4 falls in the second, which starts at
        // sample 3 and time 80: it starts at 80 + 50 * 1 = 130 and lasts 50.
        if (c.firstSample + count - 1 >= n && count > 0) {
            if (startTime)
                *startTime = c.elapsed + delta * (n - c.firstSample);
            if (duration)
                *duration = delta;
            return;
        }
        c.elapsed += count * delta;
        c.firstSample += count;
    }
}

bool Mp4Track::IsSyncSample(uint32_t n)
{
    // In this format a missing sync table means that every sample is a sync sample.
    if (!m_syncSamples)
        return true;
    // If the entry just passed is not below n, the answer may lie behind the cursor. With 1, 31
    // and 61, asking for 40 stops at 61; asking for 31 then has to start over.
    if (m_syncCursor > 0 && m_syncSamples->Get(m_syncCursor - 1) >= n)
        m_syncCursor = 0;
    for (; m_syncCursor < m_syncSamples->Size(); ++m_syncCursor) {
        const uint32_t value = m_syncSamples->Get(m_syncCursor);
        if (value == n)
            return true;
        // The table ascends, so a larger number settles it, and the cursor stays there for a later
        // sample.
        if (value > n)
            return false;
    }
    return false;
}

uint32_t Mp4Track::NextSyncSample(uint32_t after) const
{
    if (!m_syncSamples)
        return after < GetSampleCount() ? after + 1 : 0;
    // Searches from the start and leaves the sync cursor alone, so a skip does not disturb
    // IsSyncSample.
    for (uint32_t value : m_syncSamples->Values())
        if (value > after)
            return value;
    return 0;
}

// On entry size is the room in the buffer, on return the sample's full size, so a caller can see
// that its buffer was too small and ask again. A sample of 1000 bytes with room for 400 returns
// 400 and sets size to 1000. The result is 0 for an empty sample or one without an offset.
int32_t Mp4Track::ReadSample(Mp4File* file, uint32_t n, uint8_t* buffer, uint32_t* size, uint64_t* startTime,
                             uint64_t* duration, bool* sync)
{
    if (n == 0 || !file || !size) {
        // Callers look at the size before the result, so it must not keep the buffer's room.
        if (size)
            *size = 0;
        return mp4err::kFailed;
    }
    const uint32_t z = SampleSize(n);
    if (z == 0) {
        *size = 0;
        return 0;
    }
    int32_t result = 0;
    // A null buffer asks for size, times and sync flag alone and leaves the file position where it
    // is.
    if (buffer) {
        uint64_t offset = 0;
        if (SampleOffset(n, &offset)) {
            file->SetPosition(offset);
            result = int32_t(file->Read(buffer, std::min(z, *size)));
        }
    }
    *size = z;
    if (startTime || duration)
        SampleTimes(n, startTime, duration);
    if (sync)
        *sync = IsSyncSample(n);
    return result;
}

// Drops samples not yet written, so a writer has to call FinishWrite first. Assigning a fresh
// track afterwards resets the pointers, counters and cursors together.
void Mp4Track::Close()
{
    m_chunk = std::vector<uint8_t>();
    if (m_trak)
        m_trak->Clear();
    *this = Mp4Track();
}

}  // namespace media
