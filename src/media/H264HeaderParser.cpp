/*
 * Reads H.264 header fields bit by bit from one NAL unit at a time and keeps them in two public
 * structs. ParseNalu goes by the unit type: a sequence parameter set fills fSeqParams, and slices
 * are then read with those values, which fix the width and the presence of their fields. A set
 * therefore has to be parsed before the slices that depend on it. A BitstreamErr_t from the reader
 * becomes -1, except in the cropping part of a set, where it is ignored.
 */
#include "H264HeaderParser.h"

#include "Bitstream.h"

#include <algorithm>

namespace media {
namespace {

// Profiles whose sequence parameter set carries the chroma format, bit depths
// and scaling lists.
bool HasChromaFields(uint32_t profile)
{
    switch (profile) {
    case 100: case 110: case 122: case 244: case 44: case 83: case 86:
    case 118: case 128: case 138: case 139: case 134: case 135: case 144:
        return true;
    default:
        return false;
    }
}

void SkipScalingList(Bitstream& bs, int size)
{
    // The list itself is not kept; its deltas are read only to bring the reader to the field after
    // it. A next value of 0 means that no more deltas follow: with last at 8, a delta of -8 gives
    // (8 - 8 + 256) % 256 = 0 and ends the list. The 64-bit sum keeps an extreme delta from
    // overflowing.
    int32_t last = 8;
    for (int j = 0; j < size; ++j) {
        const int32_t delta = bs.GetSE();
        const int32_t next = int32_t((int64_t(last) + delta + 256) % 256);
        if (next == 0)
            return;
        last = next;
    }
}

// Bits after the start code and the header byte; negative for a unit too
// short to hold them.
int64_t PayloadBits(int32_t length, int32_t startCode)
{
    // A 10-byte unit with a 4-byte start code leaves 5 bytes, or 40 bits.
    return (int64_t(length) - startCode - 1) * 8;
}

void ReadCropping(Bitstream& bs, H264SeqParams& sps, uint32_t chromaFormat)
{
    // The full size is stored first, so that a set without cropping, or one whose offsets run out
    // of data, still has a usable display size.
    sps.crop_width = sps.pic_width;
    sps.crop_height = sps.pic_height;
    bs.GetBits(1);  // direct_8x8_inference_flag
    if (!bs.GetBits(1))
        return;
    const uint64_t left = bs.GetUE(), right = bs.GetUE(), top = bs.GetUE(), bottom = bs.GetUE();
    // Offsets count in chroma sample steps, and vertically in twice that when the set allows field
    // coding. For 4:2:0 frames of 1920x1088 a bottom offset of 4 takes 2 * 4 = 8 rows and gives
    // 1080. The sums are 64-bit, so huge offsets cannot wrap into plausible ones.
    const uint64_t unitX = (chromaFormat == 1 || chromaFormat == 2) ? 2 : 1;
    const uint64_t unitY = (chromaFormat == 1 ? 2 : 1) * (2 - sps.frame_mbs_only_flag);
    const uint64_t cropX = unitX * (left + right), cropY = unitY * (top + bottom);
    // A rectangle that would leave no columns or no rows is ignored as a whole.
    if (cropX < sps.pic_width && cropY < sps.pic_height) {
        sps.crop_width = uint32_t(sps.pic_width - cropX);
        sps.crop_height = uint32_t(sps.pic_height - cropY);
    }
}

}  // namespace

int32_t H264HeaderParser::StartCodeLength(const uint8_t* nalu)
{
    // Reads the third byte without a length check, so the caller must have at least three bytes.
    return nalu[2] == 1 ? 3 : 4;
}

int32_t H264HeaderParser::GetNaluType(const uint8_t* nalu, int32_t length)
{
    if (!nalu || length < 4)
        return -1;
    const int32_t sc = StartCodeLength(nalu);
    // Four bytes may be nothing but a 4-byte start code, with no header byte behind it.
    if (length < sc + 1)
        return -1;
    return nalu[sc] & 0x1F;
}

void H264HeaderParser::Reset()
{
    fSliceHeader = H264SliceHeader();
    fSeqParams = H264SeqParams();
}

int32_t H264HeaderParser::ParseNalu(const uint8_t* nalu, int32_t length)
{
    const int32_t type = GetNaluType(nalu, length);
    if (type < 0)
        return -1;
    if (type >= 1 && type <= 5) {
        // The type is stored before parsing because ParseSliceHeader looks at it to decide whether
        // idr_pic_id is present.
        fSliceHeader.nal_unit_type = uint8_t(type);
        fSliceHeader.is_slice = true;
        return ParseSliceHeader(nalu, length, fSeqParams, fSliceHeader);
    }
    if (type == 7) {
        if (ParseSequenceParameterSet(nalu, length) != 0)
            return -1;
        fSliceHeader.nal_unit_type = 7;
        fSliceHeader.is_slice = false;
        return 0;
    }
    fSliceHeader.nal_unit_type = uint8_t(type);
    fSliceHeader.is_slice = false;
    return 0;
}

int32_t H264HeaderParser::ParseSequenceParameterSet(const uint8_t* nalu, int32_t length)
{
    const int32_t sc = StartCodeLength(nalu);
    const int64_t bits = PayloadBits(length, sc);
    if (bits < 0)
        return -1;
    // The bit count is passed as 32 bits, while a very long unit can hold more; the cap is the
    // largest whole number of bytes that fits.
    Bitstream bs(nalu + sc + 1, uint32_t(std::min<int64_t>(bits, 0xFFFFFFF8)));
    H264SeqParams& sps = fSeqParams;
    try {
        sps.profile = uint8_t(bs.GetBits(8));
        bs.GetBits(8);
        sps.level = uint8_t(bs.GetBits(8));
        bs.GetUE();
        uint32_t chromaFormat = 1;
        if (HasChromaFields(sps.profile)) {
            sps.chroma_format_idc = chromaFormat = bs.GetUE();
            if (sps.chroma_format_idc == 3)
                sps.residual_colour_transform_flag = uint8_t(bs.GetBits(1));
            sps.bit_depth_luma_minus8 = bs.GetUE();
            sps.bit_depth_chroma_minus8 = bs.GetUE();
            sps.qpprime_y_zero_transform_bypass_flag = uint8_t(bs.GetBits(1));
            sps.seq_scaling_matrix_present_flag = uint8_t(bs.GetBits(1));
            if (sps.seq_scaling_matrix_present_flag) {
                for (int i = 0; i < 8; ++i)
                    if (bs.GetBits(1))
                        SkipScalingList(bs, i < 6 ? 16 : 64);
            }
        }
        sps.log2_max_frame_num_minus4 = bs.GetUE();
        sps.pic_order_cnt_type = bs.GetUE();
        if (sps.pic_order_cnt_type == 0) {
            sps.log2_max_pic_order_cnt_lsb_minus4 = bs.GetUE();
        } else if (sps.pic_order_cnt_type == 1) {
            sps.delta_pic_order_always_zero_flag = uint8_t(bs.GetBits(1));
            sps.offset_for_non_ref_pic = bs.GetSE();
            sps.offset_for_top_to_bottom_field = bs.GetSE();
            // The cycle may be longer than the array. Offsets past the 256th are still read, to
            // keep the reader in step, but they all land in the last slot.
            sps.pic_order_cnt_cycle_length = bs.GetUE();
            // Every offset costs at least one bit, so the loop ends with the data.
            for (uint32_t i = 0; i < sps.pic_order_cnt_cycle_length; ++i)
                sps.offset_for_ref_frame[std::min<uint32_t>(i, 255)] = int16_t(bs.GetSE());
        }
        bs.GetUE();     // num_ref_frames
        bs.GetBits(1);  // gaps_in_frame_num_value_allowed_flag
        // Sizes are coded as macroblock counts minus one, and 64-bit sums keep the + 1 from
        // wrapping. A coded 119 gives 120 * 16 = 1920 columns; a coded 67 gives 68 * 16 = 1088
        // rows for frames only, while field coding reaches the same height with a coded 33, as its
        // units count twice.
        const uint64_t widthMbs = uint64_t(bs.GetUE()) + 1;
        const uint64_t heightUnits = uint64_t(bs.GetUE()) + 1;
        sps.frame_mbs_only_flag = uint8_t(bs.GetBits(1));
        sps.pic_width = uint32_t(widthMbs * 16);
        sps.pic_height = uint32_t(heightUnits * 16 * (2 - sps.frame_mbs_only_flag));
    } catch (BitstreamErr_t) {
        return -1;
    }
    // The cropping fields only refine the displayed size; a set that ends
    // before them keeps the whole-macroblock size.
    sps.crop_width = sps.pic_width;
    sps.crop_height = sps.pic_height;
    try {
        if (!sps.frame_mbs_only_flag)
            bs.GetBits(1);  // mb_adaptive_frame_field_flag
        // Profiles without chroma fields do not write chroma_format_idc, so 4:2:0 is passed for
        // them instead of whatever the field holds.
        ReadCropping(bs, sps, HasChromaFields(sps.profile) ? sps.chroma_format_idc : 1);
    } catch (BitstreamErr_t) {
    }
    return 0;
}

int32_t H264HeaderParser::ParseSliceHeader(const uint8_t* nalu, int32_t length, const H264SeqParams& sps,
                                           H264SliceHeader& slice)
{
    if (!nalu || length < 4)
        return -1;
    const int32_t sc = StartCodeLength(nalu);
    const int64_t bits = PayloadBits(length, sc);
    if (bits < 0)
        return -1;
    // Only the first fields are wanted, so the reader is given at most 512 bytes of the slice.
    Bitstream bs(nalu + sc + 1, uint32_t(std::min<int64_t>(bits, 4096)));
    // These are read only under certain conditions, so values from the slice before must not
    // remain.
    slice.field_pic_flag = 0;
    slice.bottom_field_flag = 0;
    slice.delta_pic_order_cnt[0] = slice.delta_pic_order_cnt[1] = 0;
    try {
        bs.GetUE();  // first_mb_in_slice
        slice.slice_type = bs.GetUE();
        bs.GetUE();  // pic_parameter_set_id
        // The field is 4 bits wide for a stored 0. The sum is made in 64 bits, so that a damaged,
        // huge value is held at 33 and does not wrap to a small width.
        slice.frame_num = bs.GetBits(uint32_t(std::min<uint64_t>(uint64_t(sps.log2_max_frame_num_minus4) + 4, 33)));
        if (!sps.frame_mbs_only_flag) {
            slice.field_pic_flag = uint8_t(bs.GetBits(1));
            if (slice.field_pic_flag)
                slice.bottom_field_flag = uint8_t(bs.GetBits(1));
        }
        if (slice.nal_unit_type == 5)
            slice.idr_pic_id = bs.GetUE();
        const bool frame = !slice.field_pic_flag;
        if (sps.pic_order_cnt_type == 0) {
            slice.pic_order_cnt_lsb =
                bs.GetBits(uint32_t(std::min<uint64_t>(uint64_t(sps.log2_max_pic_order_cnt_lsb_minus4) + 4, 33)));
            if (sps.pic_order_present_flag && frame)
                slice.delta_pic_order_cnt_bottom = bs.GetSE();
        } else if (sps.pic_order_cnt_type == 1 && !sps.delta_pic_order_always_zero_flag) {
            slice.delta_pic_order_cnt[0] = bs.GetSE();
            if (sps.pic_order_present_flag && frame)
                slice.delta_pic_order_cnt[1] = bs.GetSE();
        }
    } catch (BitstreamErr_t) {
        return -1;
    }
    return 0;
}

}  // namespace media
