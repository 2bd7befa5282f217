/*
 * Gathers one picture order count per sample while recording and turns the counts into composition
 * offsets once the decode times are known. NoteSlice parks a slice's result in m_pending, and
 * SampleWritten moves it into m_samples or SampleDropped discards it, so one of these two has to
 * end each sample before the next is noted. SetDecodeTimes has to run before CompositionOffsets
 * and FirstShownTime, which sort each group by order count and hand its decode times out again in
 * that sequence. An order count is compared only within its own group.
 */
#include "PictureOrder.h"

#include <algorithm>
#include <numeric>

namespace media {
namespace {

constexpr int32_t kIdrSlice = 5;
// The stream stores both bit lengths less 4, so 12 stands for 16 bits; larger values are refused
// before they reach a shift.
constexpr uint32_t kMaxLsbBitsMinus4 = 12;
constexpr uint32_t kMaxFrameNumBitsMinus4 = 12;
constexpr uint32_t kMaxCycleLength = 255;  // the parser keeps 256 offsets
// "ctts" header, version and flags, entry count (8 bytes an entry), and the
// edit list that starts the presentation at the first picture shown: "edts"
// holding an "elst" of one entry (36 bytes).
constexpr uint64_t kCompositionFixedBytes = 16 + 36;

}  // namespace

void PictureOrder::Reset()
{
    *this = PictureOrder();
}

void PictureOrder::SetSequence(const H264SeqParams& sps)
{
    m_sps = sps;
    m_haveSps = true;
}

// On false, *order is left untouched while *idr is already set. A successful call advances the
// state kept from the previous picture, so pictures must pass through here in decode order.
bool PictureOrder::OrderCount(const uint8_t* nalu, int32_t length, int64_t* order, bool* idr)
{
    const int32_t type = H264HeaderParser::GetNaluType(nalu, length);
    *idr = type == kIdrSlice;
    if (!m_haveSps || m_sps.log2_max_frame_num_minus4 > kMaxFrameNumBitsMinus4)
        return false;
    const uint32_t countType = m_sps.pic_order_cnt_type;
    if (countType == 0 && m_sps.log2_max_pic_order_cnt_lsb_minus4 > kMaxLsbBitsMinus4)
        return false;
    if (countType == 1 && m_sps.pic_order_cnt_cycle_length > kMaxCycleLength)
        return false;
    if (countType != 0 && countType != 1)
        return false;  // type 2: shown in decode order
    H264SliceHeader slice;
    slice.nal_unit_type = uint8_t(type);
    if (H264HeaderParser::ParseSliceHeader(nalu, length, m_sps, slice) != 0 || slice.field_pic_flag)
        return false;
    // The two bits under 0x60 in the NAL header are nal_ref_idc; zero means no other picture is
    // predicted from this one.
    const bool reference = (nalu[H264HeaderParser::StartCodeLength(nalu)] & 0x60) != 0;
    *order = countType == 0 ? TypeZeroCount(slice, *idr, reference) : TypeOneCount(slice, *idr, reference);
    return true;
}

int64_t PictureOrder::TypeZeroCount(const H264SliceHeader& slice, bool idr, bool reference)
{
    const int64_t maxLsb = int64_t(1) << (m_sps.log2_max_pic_order_cnt_lsb_minus4 + 4);
    if (idr) {
        m_prevMsb = 0;
        m_prevLsb = 0;
    }
    const int64_t lsb = slice.pic_order_cnt_lsb, prevLsb = m_prevLsb;
    int64_t msb = m_prevMsb;
    // The slice carries only the low bits, so a jump of half the range or more is read as a wrap.
    // With maxLsb 16, going from 14 to 2 lifts msb to 16 and gives 18; a following 15 is then 13
    // above 2, takes msb back to 0 and gives 15.
    if (lsb < prevLsb && prevLsb - lsb >= maxLsb / 2)
        msb += maxLsb;
    else if (lsb > prevLsb && lsb - prevLsb > maxLsb / 2)
        msb -= maxLsb;
    // A non-reference picture leaves the base alone, since the next slice is measured from the
    // last reference picture.
    if (reference) {
        m_prevMsb = msb;
        m_prevLsb = uint32_t(lsb);
    }
    return msb + lsb;
}

int64_t PictureOrder::TypeOneCount(const H264SliceHeader& slice, bool idr, bool reference)
{
    const int64_t maxFrameNum = int64_t(1) << (m_sps.log2_max_frame_num_minus4 + 4);
    int64_t frameNumOffset = 0;
    // A frame_num lower than the previous one has wrapped: with maxFrameNum 16, 15 followed by 0
    // adds 16. The previous values must be read here before they are overwritten below.
    if (!idr)
        frameNumOffset = m_prevFrameNumOffset + (m_prevFrameNum > slice.frame_num ? maxFrameNum : 0);
    m_prevFrameNumOffset = frameNumOffset;
    m_prevFrameNum = slice.frame_num;
    const uint32_t cycle = m_sps.pic_order_cnt_cycle_length;
    // A cycle length of 0 keeps absFrameNum at 0, which also keeps the divisions below from
    // dividing by zero.
    int64_t absFrameNum = cycle != 0 ? frameNumOffset + slice.frame_num : 0;
    if (!reference && absFrameNum > 0)
        --absFrameNum;
    int64_t expected = 0;
    if (absFrameNum > 0) {
        int64_t perCycle = 0;
        for (uint32_t i = 0; i < cycle; ++i)
            perCycle += m_sps.offset_for_ref_frame[i];
        // Whole cycles first, then the offsets up to the place within the current one. With
        // offsets 2 and 4 and absFrameNum 5, two cycles give 12 and the first offset adds 2, so 14
        // is expected.
        const int64_t cycles = (absFrameNum - 1) / cycle;
        const int64_t inCycle = (absFrameNum - 1) % cycle;
        expected = cycles * perCycle;
        for (int64_t i = 0; i <= inCycle; ++i)
            expected += m_sps.offset_for_ref_frame[i];
    }
    if (!reference)
        expected += m_sps.offset_for_non_ref_pic;
    return expected + slice.delta_pic_order_cnt[0];
}

void PictureOrder::NoteSlice(const uint8_t* nalu, int32_t length)
{
    if (m_pending.noted)
        return;  // a further slice of the same picture
    m_pending.noted = true;
    bool idr = false;
    m_pending.known = OrderCount(nalu, length, &m_pending.order, &idr);
    // An unknown count forms a group alone and closes the open one: after orders 0, 4, unknown, a
    // picture of order 2 starts afresh and is not compared with 4.
    m_pending.startsGroup = idr || !m_pending.known || !m_groupOpen;
    if (!m_pending.known) {
        m_groupOpen = false;
        return;
    }
    // Once set, the flag stays until Reset, even if this sample is dropped or truncated later, so
    // the offsets are checked again when they are built.
    if (!m_pending.startsGroup && m_pending.order < m_groupMax)
        m_reorders = true;
    m_groupMax = m_pending.startsGroup ? m_pending.order : std::max(m_groupMax, m_pending.order);
    m_groupOpen = true;
}

void PictureOrder::SampleWritten()
{
    Sample sample;
    sample.known = m_pending.known;
    sample.order = m_pending.order;
    sample.startsGroup = m_pending.startsGroup;
    if (!m_pending.noted)
        m_groupOpen = false;  // a sample without a slice: shown where it is decoded
    m_samples.push_back(sample);
    m_pending = Pending();
}

void PictureOrder::Truncate(uint32_t samples)
{
    // Only ever shrinks; resizing upwards would invent samples.
    if (samples < m_samples.size())
        m_samples.resize(samples);
}

uint64_t PictureOrder::CompositionBytesBound(uint32_t moreSamples) const
{
    if (!m_reorders)
        return 0;
    // Worst case of one run per sample: 10 written and 2 more give 52 + 96 = 148 bytes.
    return kCompositionFixedBytes + 8 * (uint64_t(m_samples.size()) + moreSamples);
}

void PictureOrder::SetDecodeTimes(const std::vector<uint64_t>& decodeTimes)
{
    for (size_t i = 0; i < m_samples.size() && i < decodeTimes.size(); ++i)
        m_samples[i].decodeTime = decodeTimes[i];
}

std::vector<std::pair<size_t, size_t>> PictureOrder::Groups() const
{
    std::vector<std::pair<size_t, size_t>> groups;
    size_t first = 0;
    while (first < m_samples.size()) {
        // Starting one past first gives every group at least one sample and lets sample 0 open a
        // group whatever its flag says.
        size_t end = first + 1;
        while (end < m_samples.size() && !m_samples[end].startsGroup)
            ++end;
        groups.emplace_back(first, end);
        first = end;
    }
    return groups;
}

std::vector<std::pair<size_t, size_t>> PictureOrder::ReorderedGroups() const
{
    std::vector<std::pair<size_t, size_t>> reordered;
    if (!m_reorders)
        return reordered;
    for (const auto& [first, end] : Groups()) {
        int64_t highest = m_samples[first].order;
        bool reorders = false;
        for (size_t i = first + 1; i < end && !reorders; ++i) {
            reorders = m_samples[i].order < highest;
            highest = std::max(highest, m_samples[i].order);
        }
        if (reorders)
            reordered.emplace_back(first, end);
    }
    return reordered;
}

std::vector<int64_t> PictureOrder::OrderCounts() const
{
    std::vector<int64_t> orders(m_samples.size());
    for (size_t i = 0; i < m_samples.size(); ++i)
        orders[i] = m_samples[i].known ? m_samples[i].order : 0;
    return orders;
}

std::vector<int64_t> PictureOrder::ShownTimes() const
{
    std::vector<int64_t> shown(m_samples.size());
    for (const auto& [first, end] : Groups()) {
        // The k-th picture shown of the group is shown at the k-th decode time.
        std::vector<size_t> byOrder(end - first);
        std::iota(byOrder.begin(), byOrder.end(), first);
        // Stable, so equal counts stay in decode order. Orders 0, 8, 4 decoded at 0, 40, 80 are
        // shown at 0, 80, 40.
        std::stable_sort(byOrder.begin(), byOrder.end(),
                         [this](size_t a, size_t b) { return m_samples[a].order < m_samples[b].order; });
        for (size_t k = 0; k < byOrder.size(); ++k)
            shown[byOrder[k]] = int64_t(m_samples[first + k].decodeTime);
    }
    return shown;
}

int64_t PictureOrder::Delay(const std::vector<int64_t>& shown) const
{
    int64_t delay = 0;
    // In that example the third picture is decoded at 80 but due at 40, so the delay is 40.
    for (size_t i = 0; i < m_samples.size(); ++i)
        delay = std::max(delay, int64_t(m_samples[i].decodeTime) - shown[i]);
    return delay;
}

uint64_t PictureOrder::FirstShownTime() const
{
    // Offsets exist only where there are samples, so min_element below has an element to point to.
    if (CompositionOffsets().empty())
        return 0;
    const std::vector<int64_t> shown = ShownTimes();
    return uint64_t(std::max<int64_t>(0, *std::min_element(shown.begin(), shown.end()) + Delay(shown)));
}

PictureOrder::Runs PictureOrder::CompositionOffsets() const
{
    Runs runs;
    if (!m_reorders || m_samples.empty())
        return runs;
    const std::vector<int64_t> shown = ShownTimes();
    const int64_t delay = Delay(shown);
    bool reordered = false;
    for (size_t i = 0; i < m_samples.size(); ++i) {
        // Adding the largest lag keeps this from going negative: the example gives 40, 80 and 0.
        // The clamp then holds it to the 32 bits of an entry.
        const int64_t offset = shown[i] - int64_t(m_samples[i].decodeTime) + delay;
        const uint32_t value = uint32_t(std::clamp<int64_t>(offset, 0, UINT32_MAX));
        reordered = reordered || shown[i] != int64_t(m_samples[i].decodeTime);
        if (!runs.empty() && runs.back().second == value)
            ++runs.back().first;
        else
            runs.emplace_back(1, value);
    }
    if (!reordered)
        runs.clear();  // the reordered pictures did not reach the file
    return runs;
}

}  // namespace media
