#pragma once

#include <cstdint>

namespace media {

struct H264SliceHeader
{
    bool is_slice = false;
    uint8_t nal_unit_type = 0;
    uint32_t slice_type = 0;
    uint8_t field_pic_flag = 0;
    uint8_t bottom_field_flag = 0;
    uint32_t frame_num = 0;
    uint32_t idr_pic_id = 0;
    uint32_t pic_order_cnt_lsb = 0;
    int32_t delta_pic_order_cnt_bottom = 0;
    int32_t delta_pic_order_cnt[2] = {0, 0};
};

struct H264SeqParams
{
    uint8_t profile = 0;
    uint8_t level = 0;
    uint32_t chroma_format_idc = 0;
    uint8_t residual_colour_transform_flag = 0;
    uint32_t bit_depth_luma_minus8 = 0;
    uint32_t bit_depth_chroma_minus8 = 0;
    uint8_t qpprime_y_zero_transform_bypass_flag = 0;
    uint8_t seq_scaling_matrix_present_flag = 0;
    uint32_t log2_max_frame_num_minus4 = 0;
    uint32_t log2_max_pic_order_cnt_lsb_minus4 = 0;
    uint32_t pic_order_cnt_type = 0;
    uint8_t pic_order_present_flag = 0;
    uint8_t delta_pic_order_always_zero_flag = 0;
    int32_t offset_for_non_ref_pic = 0;
    int32_t offset_for_top_to_bottom_field = 0;
    uint32_t pic_order_cnt_cycle_length = 0;
    int16_t offset_for_ref_frame[256] = {};
    // Whole macroblocks, before cropping.
    uint32_t pic_width = 0;
    uint32_t pic_height = 0;
    uint8_t frame_mbs_only_flag = 0;
    // The picture size after the cropping rectangle; equals pic_width and
    // pic_height when the set has no cropping (or ends before it).
    uint32_t crop_width = 0;
    uint32_t crop_height = 0;
};

// Reads the NAL unit type, the sequence parameter set up to the picture size
// and cropping, and the first fields of slice headers. Units are given with
// their 3- or 4-byte start code; emulation-prevention bytes are read as they
// stand.
class H264HeaderParser
{
public:
    H264HeaderParser() = default;
    virtual ~H264HeaderParser() = default;

    // The low 5 bits of the header byte; -1 when the unit is shorter than its
    // start code and the header byte.
    static int32_t GetNaluType(const uint8_t* nalu, int32_t length);
    // Length of the start code in front of the unit (3 when the third byte is 1).
    static int32_t StartCodeLength(const uint8_t* nalu);

    // 0, or -1 when the data ran out or the unit is too short.
    int32_t ParseNalu(const uint8_t* nalu, int32_t length);

    static int32_t ParseSliceHeader(const uint8_t* nalu, int32_t length, const H264SeqParams& sps,
                                    H264SliceHeader& slice);

    void Reset();

    H264SliceHeader fSliceHeader;
    H264SeqParams fSeqParams;

private:
    int32_t ParseSequenceParameterSet(const uint8_t* nalu, int32_t length);
};

}  // namespace media
