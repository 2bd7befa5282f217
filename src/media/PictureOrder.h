#pragma once

#include "H264HeaderParser.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace media {

// The order in which a recording's pictures are shown, from the picture
// order counts of their slices (H.264 picture order count types 0 and 1;
// type 2 pictures are always shown in decode order), and
// the composition offsets that order gives the samples. Each group of
// pictures from an IDR picture on is ordered on its own; a sample whose
// order count is not known is shown where it is decoded.
class PictureOrder
{
public:
    using Runs = std::vector<std::pair<uint32_t, uint32_t>>;  // (sample count, offset)

    void Reset();
    // The sequence parameter set the slices are read with.
    void SetSequence(const H264SeqParams& sps);
    // A slice (with its start code) of the sample being gathered; the first
    // one of the sample gives the sample's order count.
    void NoteSlice(const uint8_t* nalu, int32_t length);
    // The sample gathered was written.
    void SampleWritten();
    // The decode times of the samples written (track units), in their order.
    void SetDecodeTimes(const std::vector<uint64_t>& decodeTimes);
    // The runs [begin, end) of samples written, each a group of pictures,
    // in which some picture is shown before one decoded earlier.
    std::vector<std::pair<size_t, size_t>> ReorderedGroups() const;
    // Each sample's picture order count (0 where not known), in decode order.
    std::vector<int64_t> OrderCounts() const;
    // The sample gathered was not written.
    void SampleDropped() { m_pending = Pending(); }
    // Only the first samples reached the file.
    void Truncate(uint32_t samples);
    // Some picture is shown before one decoded earlier (the sample being
    // gathered included).
    bool Reorders() const { return m_reorders; }
    // At least the size of the "ctts" atom the samples written so far and up
    // to moreSamples further ones need; 0 while nothing is reordered.
    uint64_t CompositionBytesBound(uint32_t moreSamples) const;
    // The composition offsets of the samples written, run-length coded and
    // none negative: every sample is shown at the decode time of the sample
    // that takes its place in the shown order, all moved by the same delay.
    // Empty while no picture is reordered.
    Runs CompositionOffsets() const;
    // When the picture shown first is shown, with those offsets (track
    // units): where the presentation begins. 0 without offsets.
    uint64_t FirstShownTime() const;

private:
    struct Sample
    {
        uint64_t decodeTime = 0;
        int64_t order = 0;
        bool known = false;
        bool startsGroup = true;
    };
    struct Pending
    {
        bool noted = false;
        bool known = false;
        bool startsGroup = true;
        int64_t order = 0;
    };
    bool OrderCount(const uint8_t* nalu, int32_t length, int64_t* order, bool* idr);
    int64_t TypeZeroCount(const H264SliceHeader& slice, bool idr, bool reference);
    int64_t TypeOneCount(const H264SliceHeader& slice, bool idr, bool reference);
    // Each group of pictures as [begin, end).
    std::vector<std::pair<size_t, size_t>> Groups() const;
    std::vector<int64_t> ShownTimes() const;
    // What every picture is moved by so that none is shown before it is decoded.
    int64_t Delay(const std::vector<int64_t>& shown) const;

    H264SeqParams m_sps;
    bool m_haveSps = false;
    int64_t m_prevMsb = 0;  // type 0: of the last reference picture
    uint32_t m_prevLsb = 0;
    uint32_t m_prevFrameNum = 0;  // type 1: of the last picture
    int64_t m_prevFrameNumOffset = 0;
    bool m_groupOpen = false;  // the samples since the last group start all have known orders
    int64_t m_groupMax = 0;
    bool m_reorders = false;
    Pending m_pending;
    std::vector<Sample> m_samples;
};

}  // namespace media
