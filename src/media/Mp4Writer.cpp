#include "Mp4Writer.h"

#include "BigEndian.h"
#include "FrameSteps.h"
#include "H264HeaderParser.h"
#include "Mp4Error.h"
#include "Mp4SizeTableProperty.h"
#include "SampleTimes.h"

#include <algorithm>
#include <ctime>
#include <new>

namespace media {
namespace {

constexpr uint64_t kSecondsFrom1904To1970 = 2082844800ull;
constexpr uint32_t kSampleCutBytes = 0x100000;
// "moov" with "mvhd" and "iods" around the tracks.
constexpr uint64_t kMovieFixedBytes = 140;
// Margin on the room kept for the index, and the step it grows by.
constexpr uint64_t kIndexMargin = 1024;
constexpr uint64_t kRoomStep = 1024 * 1024;
// The duration of a recording's only sample when its stream's frame
// interval is not known.
constexpr uint64_t kUnknownIntervalMs = 40;

uint64_t Since1904(int64_t secondsSince1970)
{
    return uint64_t(secondsSince1970 < 0 ? int64_t(std::time(nullptr)) : secondsSince1970) + kSecondsFrom1904To1970;
}

}  // namespace

Mp4Writer::~Mp4Writer()
{
    Close();
}

int32_t Mp4Writer::Open(const char* path, int64_t createdAt, bool newFile)
{
    if (m_movie.file)
        return mp4err::kAlreadyOpen;
    int32_t result = mp4err::kOk;
    if (!m_movie.OpenFile(path, newFile ? "wx" : "wb", &result))
        return result;
    m_sampleIsSync = true;
    m_syncSamplesWritten = 0;
    m_used = 0;
    m_videoTrackIndex = -1;
    m_full = false;
    m_stamps.clear();
    m_holes.clear();
    m_holeNext = false;
    m_lastTimestamp = 0;
    m_order.Reset();
    m_movie.root = std::make_shared<Mp4Atom>("root");
    m_movie.root->Generate();
    m_created1904 = Since1904(createdAt);
    m_movie.root->SetIntegerProperty("moov.mvhd.creationTime", m_created1904);
    m_movie.root->SetIntegerProperty("moov.mvhd.modificationTime", m_created1904);
    return mp4err::kOk;
}

Mp4TrackPtr Mp4Writer::AddTrack(const char* handlerType, uint32_t timeScale)
{
    if (!m_movie.root)
        return nullptr;
    const uint32_t n = uint32_t(m_movie.tracks.size());
    m_movie.root->SetIntegerProperty("moov.mvhd.nextTrackId", n + 2);
    Mp4AtomPtr trak = m_movie.root->AddChildAtom("moov.trak", -1);
    if (!trak)
        return nullptr;
    for (const char* path : {"tkhd.creationTime", "tkhd.modificationTime", "mdia.mdhd.creationTime",
                             "mdia.mdhd.modificationTime"})
        trak->SetIntegerProperty(path, m_created1904);
    trak->SetIntegerProperty("tkhd.trackId", n + 1);
    trak->SetStringProperty("mdia.hdlr.handlerType", handlerType);
    auto track = std::make_shared<Mp4Track>();
    track->SetTrakAtom(trak);
    track->SetTimeScale(timeScale);
    m_movie.tracks.push_back(track);
    return track;
}

uint32_t Mp4Writer::AddVideoTrack(int32_t timeScale, uint64_t sampleDuration, uint16_t width, uint16_t height)
{
    Mp4TrackPtr track = AddTrack("vide", uint32_t(timeScale));
    if (!track)
        return 0;
    m_loneSampleDuration = std::max<uint64_t>(
        sampleDuration > 0 ? sampleDuration : kUnknownIntervalMs * uint64_t(std::max(timeScale, 0)) / 1000, 1);
    m_lastDuration = m_loneSampleDuration;
    const Mp4AtomPtr& trak = track->Trak();
    trak->SetFloatProperty("tkhd.width", width);
    trak->SetFloatProperty("tkhd.height", height);
    trak->AddChildAtom("mdia.minf.vmhd", 0);
    trak->AddChildAtom("mdia.minf.stbl.stss", -1);
    trak->SetIntegerProperty("mdia.minf.stbl.stsd.entryCount", 1);
    trak->AddChildAtom("mdia.minf.stbl.stsd.avc1", -1);
    trak->SetIntegerProperty("mdia.minf.stbl.stsd.avc1.width", width);
    trak->SetIntegerProperty("mdia.minf.stbl.stsd.avc1.height", height);
    m_videoTrackIndex = int32_t(m_movie.tracks.size()) - 1;
    track->BindTables();
    track->SetSamplesPerChunk(25);
    return track->GetTrackId();
}

int32_t Mp4Writer::WriteHeader()
{
    if (!m_movie.file || !m_movie.root)
        return mp4err::kNotOpen;
    for (const auto& child : m_movie.root->Children()) {
        if (!child)
            return mp4err::kEmptyChild;
        if (child->IsType("mdat")) {
            if (int32_t result = child->WriteHeader(m_movie.file.get()); result != mp4err::kOk)
                return result;
            // A recording can always be finished, even on a full disk.
            return KeepRoom(0) ? mp4err::kOk : mp4err::kShortWrite;
        }
        if (int32_t result = child->Write(m_movie.file.get()); result != mp4err::kOk)
            return result;
    }
    return mp4err::kOk;
}

Mp4TrackPtr Mp4Writer::VideoTrack() const
{
    return m_movie.Track(m_videoTrackIndex);
}

Mp4SizeTableProperty* Mp4Writer::ParameterSets(const char* entries) const
{
    Mp4TrackPtr track = VideoTrack();
    Mp4AtomPtr avcC = track ? track->GetAvcConfig() : nullptr;
    auto property = avcC ? avcC->FindProperty(entries) : nullptr;
    if (!property || property->Kind() != Mp4Property::kSizeTable)
        return nullptr;
    return static_cast<Mp4SizeTableProperty*>(property.get());
}

int32_t Mp4Writer::TakeParameterSet(int32_t type, const uint8_t* unit, uint32_t length, const uint8_t* nalu,
                                    uint32_t naluLength)
{
    const bool sps = type == 7;
    const char* entries = sps ? "sequenceEntries" : "pictureEntries";
    // Parameter sets are taken until the first sync sample is written, and
    // after it as long as the configuration still has none of their kind.
    Mp4SizeTableProperty* table = ParameterSets(entries);
    if (!table)
        return 0;
    if (m_syncSamplesWritten > 0 && table->EntryCount() > 0)
        return int32_t(std::min<uint32_t>(naluLength, INT32_MAX));
    if (length > 0xFFFF)
        return 0;  // a set this long cannot be stored
    Mp4AtomPtr avcC = VideoTrack()->GetAvcConfig();
    if (sps) {
        H264HeaderParser parser;
        if (parser.ParseNalu(nalu, int32_t(std::min<uint32_t>(naluLength, INT32_MAX))) == 0) {
            avcC->Parent()->SetIntegerProperty("width", parser.fSeqParams.crop_width);
            avcC->Parent()->SetIntegerProperty("height", parser.fSeqParams.crop_height);
            m_order.SetSequence(parser.fSeqParams);
        }
    }
    table->AddEntry(unit, uint16_t(length));
    avcC->SetIntegerProperty(sps ? "numOfSequenceParameterSets" : "numOfPictureParameterSets", table->EntryCount());
    if (sps && length >= 4) {
        avcC->SetIntegerProperty("AVCProfileIndication", unit[1]);
        avcC->SetIntegerProperty("profile_compatibility", unit[2]);
        avcC->SetIntegerProperty("AVCLevelIndication", unit[3]);
    }
    return int32_t(length);
}

bool Mp4Writer::AppendUnit(const uint8_t* unit, uint32_t length)
{
    const uint64_t needed = uint64_t(m_used) + length + 4;
    if (needed > UINT32_MAX)
        return false;
    if (needed > m_sample.size()) {
        try {
            m_sample.resize(size_t(needed));
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    be::Store32(m_sample.data() + m_used, length);
    std::copy(unit, unit + length, m_sample.data() + m_used + 4);
    m_used = uint32_t(needed);
    return true;
}

int32_t Mp4Writer::WriteVideo(const uint8_t* data, uint32_t length, uint64_t timestamp, int32_t sync,
                              bool endOfSample, uint32_t timeScale)
{
    if (!VideoTrack())
        return 0;
    int32_t result = 0;
    // A unit too short for its start code and header byte is ignored; the end
    // of the sample still counts.
    const int32_t type =
        data && length > 0 ? H264HeaderParser::GetNaluType(data, int32_t(std::min<uint32_t>(length, INT32_MAX))) : -1;
    if (type >= 0) {
        if (sync)
            m_sampleIsSync = true;
        const uint32_t startCode = uint32_t(H264HeaderParser::StartCodeLength(data));
        const uint8_t* unit = data + startCode;
        const uint32_t unitLength = length - startCode;
        if (type == 7 || type == 8)
            return TakeParameterSet(type, unit, unitLength, data, length);
        if (!AppendUnit(unit, unitLength))
            return 0;
        if (type >= 1 && type <= 5)
            m_order.NoteSlice(data, int32_t(std::min<uint32_t>(length, INT32_MAX)));
        result = int32_t(std::min<uint32_t>(unitLength, INT32_MAX));
    }
    if (endOfSample || m_used >= kSampleCutBytes) {
        if (int32_t error = WritePendingSample(timestamp, timeScale); error < 0)
            return error;
    }
    return result;
}

uint64_t Mp4Writer::IndexBytesBound(uint32_t moreSamples) const
{
    uint64_t bytes = kMovieFixedBytes + kIndexMargin;
    for (const auto& track : m_movie.tracks)
        bytes += track->IndexBytesBound(moreSamples);
    bytes += m_order.CompositionBytesBound(moreSamples);
    // Reordered pictures have their stamps sorted at Finish, which may give
    // every sample a duration entry of its own.
    if (m_order.Reorders())
        bytes += 8 * (uint64_t(m_stamps.size()) + moreSamples);
    for (const char* entries : {"sequenceEntries", "pictureEntries"}) {
        if (const Mp4SizeTableProperty* sets = ParameterSets(entries)) {
            for (uint32_t i = 0; i < sets->EntryCount(); ++i) {
                uint16_t length = 0;
                sets->GetEntry(i, &length);
                bytes += 2u + length;
            }
        }
    }
    return bytes;
}

bool Mp4Writer::KeepRoom(uint32_t sampleBytes)
{
    // The samples not yet in the file, this one, and the index after them.
    Mp4TrackPtr track = VideoTrack();
    const uint64_t pending = track ? track->PendingChunkBytes() : 0;
    const uint64_t end = m_movie.file->GetPosition() + pending + sampleBytes + IndexBytesBound(sampleBytes ? 1 : 0);
    if (end <= m_movie.file->RoomEnd())
        return true;
    return m_movie.file->KeepRoom(end + kRoomStep) || m_movie.file->KeepRoom(end);
}

int32_t Mp4Writer::WritePendingSample(uint64_t timestamp, uint32_t timeScale)
{
    if (m_used == 0)
        return mp4err::kOk;
    if (m_full || !KeepRoom(m_used)) {
        // No room on the disk: the recording ends with the samples before
        // this one, and the index still fits in the room kept for it.
        m_full = true;
        m_used = 0;
        m_sampleIsSync = false;
        m_order.SampleDropped();
        return mp4err::kShortWrite;
    }
    if (timeScale == 0)
        timeScale = 1000;
    Mp4TrackPtr track = VideoTrack();
    const uint32_t trackScale = track->GetTimeScale();
    // The step since the sample before, in track units (none before the first).
    int64_t stamp = 0;
    uint64_t duration = 0;
    if (!m_stamps.empty()) {
        int64_t step = int64_t(timestamp - m_lastTimestamp);
        if (trackScale != timeScale)
            step = step * int64_t(trackScale) / int64_t(timeScale);
        stamp = int64_t(uint64_t(m_stamps.back()) + uint64_t(step));
        duration = SampleTimes::Duration(step, m_lastDuration, FrameSteps());
    }
    // The duration the sample before gets here is set again at Finish, from
    // the timestamps of all samples.
    const int32_t result = track->WriteSample(m_movie.file.get(), m_sample.data(), m_used, duration, m_sampleIsSync);
    if (result == mp4err::kOk && m_sampleIsSync)
        ++m_syncSamplesWritten;
    // The order follows the samples the track holds (a chunk written short
    // takes its samples out again).
    if (result == mp4err::kOk) {
        if (!m_stamps.empty())
            m_lastDuration = duration;
        m_lastTimestamp = timestamp;
        m_stamps.resize(track->GetSampleCount() - 1);
        m_stamps.push_back(stamp);
        if (m_holeNext && m_stamps.size() > 1)
            m_holes.push_back(m_stamps.size() - 1);
        m_holeNext = false;
        m_order.Truncate(track->GetSampleCount() - 1);
        m_order.SampleWritten();
    } else {
        m_order.SampleDropped();
        m_order.Truncate(track->GetSampleCount());
    }
    // A sample that could not be written is dropped rather than merged with
    // the next picture.
    m_used = 0;
    m_sampleIsSync = false;
    return result;
}

int32_t Mp4Writer::Finish()
{
    if (!m_movie.file || !m_movie.root)
        return mp4err::kFailed;
    int32_t firstError = mp4err::kOk;
    for (const auto& track : m_movie.tracks) {
        const uint64_t lone = track == VideoTrack() ? m_loneSampleDuration : 0;
        const int32_t result = track->FinishWrite(m_movie.file.get(), lone);
        if (firstError == mp4err::kOk && result != mp4err::kOk)
            firstError = result;
    }
    SetDurations();
    int64_t longest = 0;
    for (const auto& track : m_movie.tracks) {
        const uint32_t scale = track->GetTimeScale();
        if (scale > 0)
            longest = std::max(longest, int64_t(track->GetDuration()) * 1000 / int64_t(scale));
    }
    m_movie.root->SetIntegerProperty("moov.mvhd.duration", uint64_t(longest));
    AddCompositionOffsets();
    bool afterMdat = false;
    for (const auto& child : m_movie.root->Children()) {
        if (!child)
            return mp4err::kFailed;
        int32_t result = mp4err::kOk;
        if (child->IsType("mdat")) {
            result = child->FinishWrite(m_movie.file.get());
            afterMdat = true;
        } else if (afterMdat) {
            result = child->Write(m_movie.file.get());
        }
        if (firstError == mp4err::kOk && result != mp4err::kOk)
            firstError = result;
    }
    if (!m_movie.file->Flush() && firstError == mp4err::kOk)
        firstError = mp4err::kShortWrite;
    if (!GiveBackRoom() && firstError == mp4err::kOk)
        firstError = mp4err::kShortWrite;
    return firstError;
}

SampleTimes::StepBounds Mp4Writer::FrameSteps() const
{
    Mp4TrackPtr track = VideoTrack();
    if (!track)
        return {1, 0};
    const uint64_t scale = track->GetTimeScale();
    return {std::max<uint64_t>(uint64_t(kShortestFrameStepMicros) * scale / 1'000'000, 1),
            uint64_t(kLongestFrameStepMicros) * scale / 1'000'000};
}

void Mp4Writer::MarkHole()
{
    m_holeNext = true;
}

void Mp4Writer::StretchOverHoles(std::vector<uint64_t>& durations) const
{
    Mp4TrackPtr track = VideoTrack();
    if (!track)
        return;
    const int64_t longest = kLongestHoleMicros / 1000 * int64_t(track->GetTimeScale()) / 1000;
    // Pictures shown out of decode order are at most this many samples apart.
    constexpr size_t kReorderReach = 16;
    for (const size_t hole : m_holes) {
        if (hole == 0 || hole >= durations.size() || hole >= m_stamps.size())
            continue;
        // From the latest stamp before the hole: with pictures stamped by
        // their presentation times the last one decoded need not be it.
        int64_t before = m_stamps[hole - 1];
        for (size_t k = hole - 1; k > 0 && hole - k < kReorderReach; --k)
            before = std::max(before, m_stamps[k - 1]);
        const int64_t gap = m_stamps[hole] - before;
        if (gap > 0 && gap <= longest && uint64_t(gap) > durations[hole - 1])
            durations[hole - 1] = uint64_t(gap);
    }
}

uint32_t Mp4Writer::SampleCount() const
{
    Mp4TrackPtr track = VideoTrack();
    return track ? track->GetSampleCount() : 0;
}

void Mp4Writer::SetDurations()
{
    Mp4TrackPtr track = VideoTrack();
    if (!track)
        return;
    // Samples of a chunk written short were dropped.
    m_stamps.resize(std::min<size_t>(m_stamps.size(), track->GetSampleCount()));
    m_order.Truncate(uint32_t(m_stamps.size()));
    std::vector<uint64_t> durations =
        SampleTimes::Durations(m_stamps, m_order.ReorderedGroups(), m_order.OrderCounts(), FrameSteps(),
                               m_loneSampleDuration);
    StretchOverHoles(durations);
    track->SetDurations(durations);
    std::vector<uint64_t> decodeTimes(durations.size());
    for (size_t i = 1; i < durations.size(); ++i)
        decodeTimes[i] = decodeTimes[i - 1] + durations[i - 1];
    m_order.SetDecodeTimes(decodeTimes);
}

void Mp4Writer::AddCompositionOffsets()
{
    Mp4TrackPtr track = VideoTrack();
    if (!track)
        return;
    m_order.Truncate(track->GetSampleCount());  // samples of a chunk written short were dropped
    const PictureOrder::Runs runs = m_order.CompositionOffsets();
    if (runs.empty())
        return;  // shown in decode order: no table
    // After "stts", where readers look for it first.
    Mp4AtomPtr ctts = track->Trak()->AddChildAtom("mdia.minf.stbl.ctts", 2);
    if (!ctts)
        return;
    auto counts = ctts->FindTableColumn("entries", "sampleCount");
    auto offsets = ctts->FindTableColumn("entries", "sampleOffset");
    if (!counts || !offsets)
        return;
    for (const auto& [count, offset] : runs) {
        counts->Append(count);
        offsets->Append(offset);
    }
    ctts->SetIntegerProperty("entryCount", uint32_t(runs.size()));
    AddEditList(*track, m_order.FirstShownTime());
}

void Mp4Writer::AddEditList(const Mp4Track& track, uint64_t firstShown)
{
    // The offsets move every picture behind its decode time: the one edit
    // starts the presentation at the picture shown first, so that the clip
    // is shown from 0 for as long as its samples last, as one without
    // reordered pictures is.
    const Mp4AtomPtr& trak = track.Trak();
    if (!trak->AddChildAtom("edts", 1))  // after "tkhd"
        return;
    Mp4AtomPtr elst = trak->AddChildAtom("edts.elst", -1);
    if (!elst)
        return;
    auto durations = elst->FindTableColumn("entries", "segmentDuration");
    auto starts = elst->FindTableColumn("entries", "mediaTime");
    auto rates = elst->FindTableColumn("entries", "mediaRate");
    if (!durations || !starts || !rates)
        return;
    durations->Append(uint32_t(std::min<uint64_t>(trak->GetIntegerProperty("tkhd.duration"), UINT32_MAX)));
    starts->Append(uint32_t(std::min<uint64_t>(firstShown, INT32_MAX)));
    rates->Append(0x00010000);  // 1.0
    elst->SetIntegerProperty("entryCount", 1);
}

bool Mp4Writer::GiveBackRoom()
{
    // The file ends with "moov"; room kept beyond it goes back to the disk,
    // or, should a file grown to the room not shrink, becomes a "free" atom
    // that readers skip.
    Mp4File& file = *m_movie.file;
    const uint64_t end = file.GetPosition();
    const uint64_t room = file.RoomEnd();
    if (room <= end || file.Truncate(end) || !file.RoomGrewFile())
        return true;
    if (room - end < 8 || room - end > UINT32_MAX)
        return false;
    uint8_t header[8];
    be::Store32(header, uint32_t(room - end));
    std::copy_n("free", 4, header + 4);
    return file.Write(header, 8) == 8 && file.Flush();
}

void Mp4Writer::Close()
{
    m_movie.Release();
    m_videoTrackIndex = -1;
    m_used = 0;
}

}  // namespace media
