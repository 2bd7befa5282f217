/*
 * Hands out a video track unit by unit, walking samples in track order and the length-prefixed
 * units inside each one. Open builds the atom tree and a track for each trak; ReadVideoNalu then
 * calls LoadSample whenever m_sampleSize is 0, the shared mark for no sample in hand. At a sync
 * sample the parameter sets are drained before the sample's own units. Samples that cannot be
 * loaded, and units or sets too large for the buffer, go through SkipToNextSync, which moves
 * m_nextVideoSample ahead.
 */
#include "Mp4Reader.h"

#include "BigEndian.h"
#include "MediaLog.h"
#include "Mp4Error.h"
#include "Mp4SizeTableProperty.h"

#include <algorithm>
#include <cstring>

namespace media {
namespace {

constexpr uint32_t kInitialBuffer = 0x40000;
const uint8_t kStartCode[4] = {0, 0, 0, 1};

const Mp4SizeTableProperty* Sets(const Mp4AtomPtr& avcC, const char* name)
{
    auto property = avcC ? avcC->FindProperty(name) : nullptr;
    // The lookup is by name alone, so the kind must be tested before the cast to the table class.
    if (!property || property->Kind() != Mp4Property::kSizeTable)
        return nullptr;
    return static_cast<const Mp4SizeTableProperty*>(property.get());
}

}  // namespace

Mp4Reader::~Mp4Reader()
{
    Close();
}

int32_t Mp4Reader::Open(const char* path)
{
    int32_t result = mp4err::kOk;
    // A second Open fails here, before the movie already open is touched.
    if (m_movie.file || !m_movie.OpenFile(path, "rb", &result))
        return mp4err::kFailed;
    m_movie.root = std::make_shared<Mp4Atom>("root");
    // The root stands for the whole file, so its range is set by hand before its children are read
    // from it.
    m_movie.root->SetStart(0);
    m_movie.root->SetSize(m_movie.file->GetSize());
    if (m_movie.root->Read(m_movie.file.get()) != mp4err::kOk) {
        m_movie.Release();
        return mp4err::kFailed;
    }
    m_nextVideoSample = 1;
    m_videoTrackIndex = m_audioTrackIndex = -1;
    m_sampleSize = m_samplePosition = m_naluCounter = m_parameterSetIndex = 0;
    m_sampleStartTime = 0;
    m_sampleIsSync = false;
    Mp4AtomPtr moov = m_movie.root->FindChild("moov");
    // A file without a moov still opens; it has no tracks, so the counts are 0 and unit reads
    // answer false.
    if (!moov)
        return mp4err::kOk;
    for (const auto& child : moov->Children()) {
        if (!child)
            break;
        if (!child->IsType("trak"))
            continue;
        auto track = std::make_shared<Mp4Track>();
        track->SetTrakAtom(child);
        m_movie.tracks.push_back(track);
        const std::string handler = track->GetHandlerType();
        if (handler == "vide")
            m_videoTrackIndex = int32_t(m_movie.tracks.size()) - 1;
        else if (handler == "soun")
            m_audioTrackIndex = int32_t(m_movie.tracks.size()) - 1;
    }
    return mp4err::kOk;
}

void Mp4Reader::Close()
{
    m_movie.Release();
    // Assigning an empty vector lets go of the buffer's memory, which clear() would keep.
    m_sample = std::vector<uint8_t>();
    m_sampleSize = m_samplePosition = 0;
    m_nextVideoSample = 1;
    m_videoTrackIndex = m_audioTrackIndex = -1;
}

Mp4TrackPtr Mp4Reader::FirstVideoTrack() const
{
    for (const auto& track : m_movie.tracks)
        if (track->GetHandlerType() == "vide")
            return track;
    return nullptr;
}

uint32_t Mp4Reader::GetVideoWidth() const
{
    Mp4TrackPtr track = FirstVideoTrack();
    return track ? track->GetWidth() : 0;
}

uint32_t Mp4Reader::GetVideoHeight() const
{
    Mp4TrackPtr track = FirstVideoTrack();
    return track ? track->GetHeight() : 0;
}

uint64_t Mp4Reader::GetDuration() const
{
    return m_movie.root ? m_movie.root->GetIntegerProperty("moov.mvhd.duration") : 0;
}

uint32_t Mp4Reader::GetSampleCount(bool video) const
{
    const std::string kind = video ? "vide" : "soun";
    for (const auto& track : m_movie.tracks)
        if (track->GetHandlerType() == kind)
            return track->GetSampleCount();
    return 0;
}

// Gives up the current sample and moves to the first sync sample after the given one, where
// decoding can start afresh. False means that none follows.
bool Mp4Reader::SkipToNextSync(uint32_t sample, const char* why)
{
    EndSample();
    Mp4TrackPtr track = m_movie.Track(m_videoTrackIndex);
    const uint32_t next = track ? track->NextSyncSample(sample) : 0;
    Log("recording: sample %u %s, going on at sample %u", sample, why, next);
    if (next == 0) {
        // One past the last sample, such as 101 of 100, makes each later LoadSample report the
        // end.
        m_nextVideoSample = track ? track->GetSampleCount() + 1 : m_nextVideoSample;
        return false;
    }
    m_nextVideoSample = next;
    return true;
}

void Mp4Reader::EndSample()
{
    m_sampleSize = 0;
    m_samplePosition = 0;
}

bool Mp4Reader::LoadSample()
{
    Mp4TrackPtr track = m_movie.Track(m_videoTrackIndex);
    if (!track)
        return false;
    if (m_sample.empty())
        m_sample.resize(kInitialBuffer);
    for (;;) {
        const uint32_t n = m_nextVideoSample;
        // Samples are numbered from 1, so 0 is as much out of range as a number past the count.
        if (n == 0 || n > track->GetSampleCount())
            return false;
        uint32_t size = uint32_t(m_sample.size());
        uint64_t start = 0;
        bool sync = false;
        int32_t got = track->ReadSample(m_movie.file.get(), n, m_sample.data(), &size, &start, nullptr, &sync);
        if (size == 0) {
            // Moving on first lets the next call continue behind the empty sample instead of
            // meeting it again.
            m_nextVideoSample = n + 1;  // an empty sample answers no unit
            return false;
        }
        if (size > m_sample.size()) {
            // Tested before the resize, so that a damaged size entry cannot demand a huge
            // allocation.
            if (size > kMaxSampleSize || size > m_movie.file->GetSize()) {
                if (!SkipToNextSync(n, "is too large"))
                    return false;
                continue;
            }
            m_sample.resize(size);
            // The first pass filled just the old buffer. Start time and sync flag are known by
            // now, so the bytes alone are fetched again.
            got = track->ReadSample(m_movie.file.get(), n, m_sample.data(), &size, nullptr, nullptr, nullptr);
        }
        // Also reached with 0 when the tables give no offset for the sample.
        if (got <= 0) {
            if (!SkipToNextSync(n, "cannot be read"))
                return false;
            continue;
        }
        m_nextVideoSample = n + 1;
        // The bytes really read count, not the size in the table, so a sample cut off by the end
        // of the file is parsed as far as it goes.
        m_sampleSize = uint32_t(got);
        m_samplePosition = 0;
        m_naluCounter = 0;
        m_parameterSetIndex = 0;
        m_sampleStartTime = start;
        // Sample 1 counts as sync even if the table does not list it, so the stream opens with the
        // parameter sets.
        m_sampleIsSync = n == 1 || sync;
        m_inParameterSets = m_sampleIsSync;
        return true;
    }
}

// Checks no room itself: callers must have made sure that unitLength + 4 bytes fit the buffer.
bool Mp4Reader::Emit(const uint8_t* unit, uint32_t unitLength, uint8_t* buffer, uint32_t* length, uint64_t* time)
{
    std::memcpy(buffer, kStartCode, 4);
    std::memcpy(buffer + 4, unit, unitLength);
    ++m_naluCounter;
    if (length)
        *length = unitLength + 4;
    if (time)
        *time = m_sampleStartTime;
    return true;
}

int32_t Mp4Reader::NextParameterSet(const uint8_t** set, uint32_t* setLength, uint32_t capacity)
{
    Mp4TrackPtr track = m_movie.Track(m_videoTrackIndex);
    Mp4AtomPtr avcC = track ? track->GetAvcConfig() : nullptr;
    const Mp4SizeTableProperty* sps = Sets(avcC, "sequenceEntries");
    const Mp4SizeTableProperty* pps = Sets(avcC, "pictureEntries");
    const uint32_t ppsCount = pps ? pps->EntryCount() : 0;
    // Only the first sequence parameter set is handed out, then every picture set.
    while (m_parameterSetIndex < 1 + ppsCount) {
        // Index 0 is the sequence set, 1 and up are the picture sets; with two picture sets the
        // indexes run 0, 1, 2. Advancing before the tests lets a missing or empty set be passed
        // over.
        const uint32_t index = m_parameterSetIndex++;
        uint16_t length = 0;
        // An index above 0 implies a picture count above 0, so pps is not null in the second
        // branch.
        const uint8_t* bytes = index == 0 ? (sps ? sps->GetEntry(0, &length) : nullptr)
                                          : pps->GetEntry(index - 1, &length);
        if (!bytes || length == 0)
            continue;
        if (uint32_t(length) + 4 > capacity)
            return -1;
        *set = bytes;
        *setLength = length;
        return 1;
    }
    return 0;
}

bool Mp4Reader::ReadVideoNalu(uint8_t* buffer, uint32_t* length, uint64_t* time)
{
    return ReadVideoNalu(buffer, kNaluBufferSize, length, time);
}

bool Mp4Reader::ReadVideoNalu(uint8_t* buffer, uint32_t capacity, uint32_t* length, uint64_t* time)
{
    if (!buffer || capacity < 4)
        return false;
    for (;;) {
        if (m_sampleSize == 0 && !LoadSample())
            return false;
        if (m_inParameterSets) {
            const uint8_t* set = nullptr;
            uint32_t setLength = 0;
            const int32_t found = NextParameterSet(&set, &setLength, capacity);
            if (found > 0)
                return Emit(set, setLength, buffer, length, time);
            // LoadSample has already moved the number on, so the sample in hand is one less.
            if (found < 0 && !SkipToNextSync(m_nextVideoSample - 1, "has a parameter set too large to hand out"))
                return false;
            // After a skip LoadSample sets the flag anew for the sample it loads.
            m_inParameterSets = false;
            if (found < 0)
                continue;
        }
        const uint32_t left = m_sampleSize - m_samplePosition;
        // A tail too short for a length field ends the sample.
        if (left < 4) {
            EndSample();
            continue;
        }
        const uint32_t unitLength = be::Load32(m_sample.data() + m_samplePosition);
        // Subtracting on the right avoids a sum that could wrap: with 10 bytes left a unit of 6
        // fits and one of 7 does not.
        if (unitLength > left - 4) {
            Log("recording: a unit of sample %u runs past its end", m_nextVideoSample - 1);
            EndSample();
            continue;
        }
        // The start code counts too, so a capacity of 300003 takes units of up to 299999 bytes.
        if (uint64_t(unitLength) + 4 > capacity) {
            if (!SkipToNextSync(m_nextVideoSample - 1, "holds a unit too large to hand out"))
                return false;
            continue;
        }
        const uint8_t* unit = m_sample.data() + m_samplePosition + 4;
        m_samplePosition += unitLength + 4;
        Emit(unit, unitLength, buffer, length, time);
        if (m_samplePosition >= m_sampleSize)
            EndSample();
        return true;
    }
}

}  // namespace media
