/*
 * Checks the G.711 conversions and the voice frames built from them. A-law in both directions and
 * u-law decoding are compared with SpanDSP over their whole input range, while u-law encoding is
 * held to values worked out by hand. Frames have a 4-byte head, with the mode in byte 1 and the
 * number of 16-bit words in byte 2, followed by two codes per word. Encode builds one such frame,
 * Decode reads one, and DecodeRun walks through several by their announced lengths.
 */
#include "device/codec/G711Codec.h"

#include <gtest/gtest.h>

#include <vector>

#include "SpanDsp.h"
#include "device/codec/DeviceVoiceFrame.h"
#include "device/codec/LittleEndian.h"

using device::G711Codec;

namespace {

constexpr int32_t kALaw = device::DeviceVoiceFrame::kTypeALaw;
constexpr int32_t kULaw = device::DeviceVoiceFrame::kTypeULaw;
constexpr int32_t kALawSwapped = device::DeviceVoiceFrame::kTypeALawSwapped;

// The word count is taken as given and not derived from the data, so a test can build a head that
// contradicts its contents. A consistent frame has twice as many data bytes as words.
std::vector<uint8_t> g711FrameOf(uint8_t mode, uint8_t words, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> frame(4 + data.size(), 0);
  frame[1] = mode;
  frame[2] = words;
  std::copy(data.begin(), data.end(), frame.begin() + 4);
  return frame;
}

}  // namespace

TEST(G711Codec, ALawEncodeMatchesReferenceOnEveryInput) {
  int mismatches = 0;
  // The counter is an int because an int16_t could never exceed 32767 and the loop would not end.
  for (int v = -32768; v <= 32767; ++v) {
    const auto s = static_cast<int16_t>(v);
    // Only the first four mismatches are printed, but all are counted: the increment happens
    // before the comparison.
    if (G711Codec::linearToALaw(s) != linear_to_alaw(s) && ++mismatches < 5) {
      ADD_FAILURE() << "sample " << v;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(G711Codec, DecodeMatchesReferenceOnEveryCode) {
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<uint8_t>(c);
    EXPECT_EQ(G711Codec::aLawToLinear(code), alaw_to_linear(code)) << c;
    EXPECT_EQ(G711Codec::uLawToLinear(code), ulaw_to_linear(code)) << c;
  }
  // A-law has no code for zero. Its two innermost codes give 8 and -8, which is why decoded
  // silence is not 0 in the tests below.
  EXPECT_EQ(G711Codec::aLawToLinear(0xD5), 8);
  EXPECT_EQ(G711Codec::aLawToLinear(0x55), -8);
  EXPECT_EQ(G711Codec::uLawToLinear(0x80), 32124);
}

// u-law from the top 14 bits: a negative sample is shifted before its sign is
// taken (so -1 and -4 share a step), then biased by 33 and clipped at 8159.
TEST(G711Codec, ULawEncodeRoundsAsDerivedByHand) {
  // Worked values (sample -> code), each by the steps above:
  //   0:      v = 33, seg 0, (33 >> 1) & 15 = 16 & 15 = 0, code 0x00 ^ 0xFF = 0xFF
  //   -1:     v = 1 + 33 = 34, seg 0, 17 & 15 = 1, code 0x01 ^ 0x7F = 0x7E
  //   -4:     -4 >> 2 = -1 -> as -1: 0x7E
  //   -5:     -5 >> 2 = -2 -> v = 35, 17 & 15 = 1 -> 0x7E
  //   -9:     -9 >> 2 = -3 -> v = 36, 18 & 15 = 2 -> 0x7D
  //   124:    31 + 33 = 64, seg 1, (64 >> 2) & 15 = 0, code 0x10 ^ 0xFF = 0xEF
  //   -125:   -125 >> 2 = -32 -> v = 65, seg 1, 16 & 15 = 0 -> 0x10 ^ 0x7F = 0x6F
  //   1000:   250 + 33 = 283, seg 3 (256..511), (283 >> 4) & 15 = 1, code 0x31 ^ 0xFF = 0xCE
  //   -1000:  -250 -> 283 -> 0x31 ^ 0x7F = 0x4E
  //   32767:  8191 -> clip 8159 + 33 = 8192 > 8191: code 0x7F ^ 0xFF = 0x80
  //   -32768: 8192 -> clip -> 0x7F ^ 0x7F = 0x00
  const std::pair<int16_t, uint8_t> worked[] = {
      {0, 0xFF},   {-1, 0x7E},   {-4, 0x7E},   {-5, 0x7E},  {-9, 0x7D},    {124, 0xEF},
      {-125, 0x6F}, {1000, 0xCE}, {-1000, 0x4E}, {32767, 0x80}, {-32768, 0x00},
  };
  for (const auto& [sample, code] : worked) EXPECT_EQ(G711Codec::linearToULaw(sample), code) << sample;
}

TEST(G711Codec, SilenceBlockGivesTheTalkFrame) {
  const std::vector<int16_t> silence(320, 0);
  const std::vector<uint8_t> frame = G711Codec().Encode(silence, kALaw);
  // 320 samples give 320 code bytes behind the 4-byte head. The count is in words, so 320 / 2 =
  // 160 appears as 0xA0.
  ASSERT_EQ(frame.size(), 324u);
  EXPECT_EQ(frame[0], 0x00);
  EXPECT_EQ(frame[1], 0x01);
  EXPECT_EQ(frame[2], 0xA0);
  EXPECT_EQ(frame[3], 0x00);
  for (size_t i = 4; i < frame.size(); ++i) ASSERT_EQ(frame[i], 0xD5) << i;

  std::vector<uint8_t> head;
  device::LittleEndian::Writer w(head);
  device::DeviceVoiceFrame::writeHead(w, 160);
  // Encode and writeHead must produce the same head, since other users of writeHead expect the
  // same layout.
  EXPECT_EQ(head, std::vector<uint8_t>(frame.begin(), frame.begin() + 4));
}

TEST(G711Codec, CodeOrderByType) {
  const int16_t pcm[4] = {1000, -1000, 8, -8};
  const uint8_t a = linear_to_alaw(1000), b = linear_to_alaw(-1000);
  const uint8_t c = linear_to_alaw(8), d = linear_to_alaw(-8);
  G711Codec codec;
  EXPECT_EQ(codec.Encode(pcm, kALaw), g711FrameOf(1, 2, {a, b, c, d}));
  // The swapped type exchanges the two codes inside each 16-bit word, so a, b, c, d becomes b, a,
  // d, c. Words keep their order.
  EXPECT_EQ(codec.Encode(pcm, kALawSwapped), g711FrameOf(1, 2, {b, a, d, c}));
  const uint8_t ua = G711Codec::linearToULaw(1000), ub = G711Codec::linearToULaw(-1000);
  const uint8_t uc = G711Codec::linearToULaw(8), ud = G711Codec::linearToULaw(-8);
  EXPECT_EQ(codec.Encode(pcm, kULaw), g711FrameOf(1, 2, {ua, ub, uc, ud}));
  // Type 7 is none of the three constants above and is treated as u-law with swapped codes.
  EXPECT_EQ(codec.Encode(pcm, 7), g711FrameOf(1, 2, {ub, ua, ud, uc}));

  for (int32_t type : {kALaw, kALawSwapped, kULaw, 7}) {
    const auto frame = codec.Encode(pcm, type);
    const auto back = codec.Decode(frame, type);
    ASSERT_EQ(back.size(), 4u) << type;
    for (size_t i = 0; i < 4; ++i) {
      // codeIndex gives the place of sample i among the codes. With swapping, sample 0 is found at
      // index 1 and sample 1 at index 0, so decoding restores the original order.
      const uint8_t code = frame[4 + device::DeviceVoiceFrame::codeIndex(i, type != kALaw && type != kULaw)];
      const int16_t expected = device::DeviceVoiceFrame::isALaw(type) ? alaw_to_linear(code) : ulaw_to_linear(code);
      EXPECT_EQ(back[i], expected) << type << " " << i;
    }
  }
}

TEST(G711Codec, EncodeLimitsAndOddCounts) {
  G711Codec codec;
  const std::vector<int16_t> odd(5, 100);
  // A word needs two codes, so the fifth sample is dropped and four codes remain.
  EXPECT_EQ(codec.Encode(odd, kALaw).size(), 4u + 4u);
  const std::vector<int16_t> many(600, 100);
  const auto frame = codec.Encode(many, kALaw);
  // 600 samples would need 300 words, but the count is one byte. The frame stops at 255 words,
  // which is 510 codes, and the last 90 samples are left out.
  EXPECT_EQ(frame.size(), 4u + 510u);
  EXPECT_EQ(frame[2], 255);
  uint8_t small[10];
  // A buffer too small for the frame gives 0 instead of a shortened frame.
  EXPECT_EQ(codec.Encode(many, small, kALaw), 0u);
}

TEST(G711Codec, ULawCodesOfAllOnesDecodeToZero) {
  // Unlike A-law, u-law has codes for zero, and 0xFF is one of them.
  const auto pcm = G711Codec().Decode(g711FrameOf(1, 2, {0xFF, 0xFF, 0xFF, 0xFF}), kULaw);
  EXPECT_EQ(pcm, std::vector<int16_t>(4, 0));
}

// Malformed frames decode to nothing and never read past the bytes given.
TEST(G711Codec, MalformedFramesDecodeToNothing) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The last two cases fail on length: 3 words need 6 data bytes where 4 exist, and 2 words need 4
  // where 3 exist.
  const Case cases[] = {
      {"empty", {}},
      {"truncated head", {0, 1, 1}},
      {"mode 2", g711FrameOf(2, 1, {0xD5, 0xD5})},
      {"mode 0", g711FrameOf(0, 1, {0xD5, 0xD5})},
      {"count 0", g711FrameOf(1, 0, {})},
      {"count past the end", g711FrameOf(1, 3, {0xD5, 0xD5, 0xD5, 0xD5})},
      {"odd length short by one", g711FrameOf(1, 2, {0xD5, 0xD5, 0xD5})},
  };
  G711Codec codec;
  for (const Case& c : cases) {
    EXPECT_TRUE(codec.Decode(c.bytes, kALaw).empty()) << c.what;
    // A run whose first frame is broken has nothing before it to return, so it must be empty too.
    EXPECT_TRUE(codec.DecodeRun(c.bytes, kALaw).empty()) << c.what;
  }
  int16_t out[1];
  // One word holds two codes and therefore two samples, one more than the output takes.
  EXPECT_EQ(codec.Decode(g711FrameOf(1, 1, {0xD5, 0xD5}), out, kALaw), 0u);  // output too small
}

TEST(G711Codec, RunJoinsWholeFramesAndStopsAtTheFirstBrokenOne) {
  G711Codec codec;
  std::vector<uint8_t> run = g711FrameOf(1, 160, std::vector<uint8_t>(320, 0xD5));
  const auto second = g711FrameOf(1, 160, std::vector<uint8_t>(320, 0x55));
  run.insert(run.end(), second.begin(), second.end());
  auto pcm = codec.DecodeRun(run, kALaw);
  ASSERT_EQ(pcm.size(), 640u);  // 1,280 bytes
  // The first and last samples come from different frames, so their signs show that the frames
  // were joined in order.
  EXPECT_EQ(pcm[0], 8);
  EXPECT_EQ(pcm[639], -8);

  const auto silent = g711FrameOf(2, 1, {0, 0});  // carries nothing but is skipped by its length
  run.insert(run.end(), silent.begin(), silent.end());
  const auto tail = g711FrameOf(1, 2, {0xD5, 0xD5, 0xD5, 0xD5});
  run.insert(run.end(), tail.begin(), tail.end());
  run.insert(run.end(), {0, 1, 100, 0, 0xD5});  // announces more than is left
  pcm = codec.DecodeRun(run, kALaw);
  // 640 samples from the two long frames, none from the mode 2 frame, 4 from the tail. The last
  // head wants 200 bytes with one left, which ends the run but keeps what was decoded before it.
  EXPECT_EQ(pcm.size(), 644u);
}
