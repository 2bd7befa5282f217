/*
 * Compares the 32 kbit/s G.726 coder with SpanDSP, sample for sample and code for code. The
 * reference coder turns test signals into codes, which then go through both decoders, one code at
 * a time or in blocks. The coding is adaptive: each code changes the state used for the next, so
 * codes must run in order and both sides must start from a reset state. For that reason every
 * reference pass uses a new Reference. Further tests cover saturation, separate states, unknown
 * codings and output sizes.
 */
#include "device/codec/CAudioG726.h"

#include <gtest/gtest.h>

#include <vector>

#include "SpanDsp.h"
#include "TestSignals.h"

using device::CAudioG726;
using device::G726State;

namespace {

// A reference coder of the 32 kbit/s rate, codes packed high nibble first.
class Reference {
 public:
  // Left packing puts the first code of a pair into the high nibble, the order in which decodeOurs
  // takes a byte apart.
  explicit Reference(int coding) : m_coding(coding), m_state(g726_init(nullptr, 32000, coding, G726_PACKING_LEFT)) {}
  ~Reference() { g726_free(m_state); }
  // The destructor frees the state, so a copy would free it twice.
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  // A sample becomes a 4-bit code, so two samples fill one byte. The buffer is then cut to the
  // count the library returns.
  std::vector<uint8_t> encode(const std::vector<int16_t>& pcm) {
    std::vector<uint8_t> codes(pcm.size() / 2);
    codes.resize(g726_encode(m_state, codes.data(), pcm.data(), static_cast<int>(pcm.size())));
    return codes;
  }
  // Linear samples, or the companded bytes widened to int.
  std::vector<int> decode(const std::vector<uint8_t>& codes) {
    // Each byte yields two samples; the two extra elements are slack.
    std::vector<int16_t> out(codes.size() * 2 + 2);
    const int n = g726_decode(m_state, out.data(), codes.data(), static_cast<int>(codes.size()));
    std::vector<int> samples(static_cast<size_t>(n));
    // For A-law and u-law the library writes one byte per sample into the same buffer, so those
    // results must be read bytewise. Read as int16_t, two codes would merge into one value.
    const auto* bytes = reinterpret_cast<const uint8_t*>(out.data());
    for (int i = 0; i < n; ++i) samples[i] = m_coding == G726_ENCODING_LINEAR ? out[i] : bytes[i];
    return samples;
  }

 private:
  int m_coding;
  g726_state_t* m_state;
};

// The caller's state carries on from nibble to nibble. The high nibble has to go first, or the
// decoder adapts along a different path and all later output may drift.
std::vector<int> decodeOurs(const std::vector<uint8_t>& codes, int32_t coding, G726State& state) {
  std::vector<int> out;
  for (uint8_t byte : codes) {
    out.push_back(CAudioG726::G726Decode32(byte >> 4, coding, state));
    out.push_back(CAudioG726::G726Decode32(byte & 0x0F, coding, state));
  }
  return out;
}

std::vector<int16_t> naturalSignal(uint32_t seed, double pitch) {
  auto pcm = testsignal::speechLike(16000, pitch, seed);
  // A loud burst and a quiet tail, so the quantizer adapts both ways.
  for (size_t i = 4000; i < 4800; ++i) pcm[i] = testsignal::clamp16(pcm[i] * 1.6);
  // Division cannot leave the 16-bit range and needs no clamp, unlike the burst above, where 25000
  // * 1.6 would give 40000.
  for (size_t i = 12000; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(pcm[i] / 40);
  return pcm;
}

}  // namespace

TEST(CAudioG726, DecodeMatchesReferenceInEveryOutputCoding) {
  const auto pcm = naturalSignal(21, 140);
  // One code stream serves all three output codings, because the coding chosen for output does not
  // alter the codes themselves.
  const auto codes = Reference(G726_ENCODING_LINEAR).encode(pcm);
  ASSERT_EQ(codes.size(), pcm.size() / 2);
  struct Coding {
    int32_t ours;
    int reference;
    const char* name;
  };
  const Coding codings[] = {{CAudioG726::kCodingLinear, G726_ENCODING_LINEAR, "linear"},
                            {CAudioG726::kCodingALaw, G726_ENCODING_ALAW, "A-law"},
                            {CAudioG726::kCodingULaw, G726_ENCODING_ULAW, "u-law"}};
  for (const Coding& c : codings) {
    G726State state;
    CAudioG726::G726InitState(state);
    const auto ours = decodeOurs(codes, c.ours, state);
    const auto expected = Reference(c.reference).decode(codes);
    ASSERT_EQ(ours.size(), expected.size()) << c.name;
    size_t mismatches = 0, first = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      // The counter is touched only on a mismatch, so first keeps the earliest one. Without any it
      // stays 0, a valid index for the message below.
      if (ours[i] != expected[i] && mismatches++ == 0) first = i;
    }
    EXPECT_EQ(mismatches, 0u) << c.name << ": first at " << first << ", ours " << ours[first] << ", reference "
                              << expected[first];
  }
}

TEST(CAudioG726, EncodeMatchesReference) {
  const auto pcm = naturalSignal(5, 220);
  const auto expected = Reference(G726_ENCODING_LINEAR).encode(pcm);
  G726State state;
  std::vector<uint8_t> ours;
  // Samples are taken in pairs, and the bound keeps pcm[i + 1] inside the signal.
  for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
    const int hi = CAudioG726::G726Encode32(pcm[i], CAudioG726::kCodingLinear, state);
    const int lo = CAudioG726::G726Encode32(pcm[i + 1], CAudioG726::kCodingLinear, state);
    // The earlier sample goes into the high nibble: codes 1 and 2 give 0x12.
    ours.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  EXPECT_EQ(ours, expected);
}

TEST(CAudioG726, BlockDecodeIsLinearHighNibbleFirst) {
  const auto pcm = naturalSignal(9, 180);
  const auto codes = Reference(G726_ENCODING_LINEAR).encode(pcm);
  CAudioG726 decoder;
  std::vector<int16_t> ours;
  for (size_t pos = 0; pos < codes.size(); pos += 160) {  // frames of 160 bytes carry the state on
    // 8000 bytes make 50 frames here. The minimum keeps a shorter last frame inside the span
    // should the signal length change.
    const auto part = decoder.Decode(std::span(codes).subspan(pos, std::min<size_t>(160, codes.size() - pos)));
    ours.insert(ours.end(), part.begin(), part.end());
  }
  const auto expected = Reference(G726_ENCODING_LINEAR).decode(codes);
  EXPECT_EQ(std::vector<int>(ours.begin(), ours.end()), expected);

  G726State a;
  CAudioG726 single;
  const uint8_t byte = 0x12;
  const auto two = single.Decode(std::span(&byte, 1));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], CAudioG726::G726Decode32(1, CAudioG726::kCodingLinear, a));
  EXPECT_EQ(two[1], CAudioG726::G726Decode32(2, CAudioG726::kCodingLinear, a));
  // A block call must leave the same state as the two single calls, not just give the same
  // samples.
  EXPECT_EQ(single.state(), a);
}

TEST(CAudioG726, TwoDecodersKeepTheirOwnState) {
  const auto pcmA = naturalSignal(1, 120);
  const auto pcmB = naturalSignal(2, 310);
  const auto codesA = Reference(G726_ENCODING_LINEAR).encode(pcmA);
  const auto codesB = Reference(G726_ENCODING_LINEAR).encode(pcmB);
  CAudioG726 a;
  CAudioG726 b;
  std::vector<int> outA, outB;
  // The decoders take turns, 80 bytes or 160 samples each, so state shared between them would
  // spoil both outputs. The 8000 bytes divide evenly, which the fixed subspan length needs.
  for (size_t pos = 0; pos < codesA.size(); pos += 80) {
    const auto pa = a.Decode(std::span(codesA).subspan(pos, 80));
    CAudioG726 third;  // a new decoder elsewhere resets nothing of the others
    const auto pb = b.Decode(std::span(codesB).subspan(pos, 80));
    outA.insert(outA.end(), pa.begin(), pa.end());
    outB.insert(outB.end(), pb.begin(), pb.end());
  }
  EXPECT_EQ(outA, Reference(G726_ENCODING_LINEAR).decode(codesA));
  EXPECT_EQ(outB, Reference(G726_ENCODING_LINEAR).decode(codesB));
}

// A reconstruction past full scale saturates; it never wraps round to the
// other sign (the reference does wrap, so only there may the two differ).
TEST(CAudioG726, OvershootSaturates) {
  std::vector<int16_t> pcm;
  // Full-scale jumps every 20 samples push the predictor past the range: 40 cycles of 40 samples
  // make 1600 samples or 800 code bytes.
  for (int cycle = 0; cycle < 40; ++cycle) {
    pcm.insert(pcm.end(), 20, 32767);
    pcm.insert(pcm.end(), 20, -32768);
  }
  const auto codes = Reference(G726_ENCODING_LINEAR).encode(pcm);
  const auto expected = Reference(G726_ENCODING_LINEAR).decode(codes);
  const auto ours = CAudioG726().Decode(codes);
  ASSERT_EQ(ours.size(), expected.size());
  size_t saturated = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    if (ours[i] == expected[i]) continue;
    ++saturated;
    ASSERT_TRUE(ours[i] == 32767 || ours[i] == -32768) << i;
    // A difference counts as saturation only if the reference has the opposite sign. A
    // reconstruction of 33000, for example, wraps to -32536 there and stops at 32767 here.
    ASSERT_TRUE((ours[i] > 0) != (expected[i] > 0)) << i;
  }
  EXPECT_GT(saturated, 0u) << "the square wave must overshoot";
}

TEST(CAudioG726, ZeroCodesAfterResetDecodeToSilence) {
  CAudioG726 decoder;
  const std::vector<uint8_t> zeros(400, 0);
  EXPECT_EQ(decoder.Decode(zeros), std::vector<int16_t>(800, 0));
}

TEST(CAudioG726, OtherOutputCodingGivesMinusOneAndStillAdapts) {
  G726State ours, linear;
  // 0x37 & 0x0F is 7, the code given to the linear decoder below. The unknown coding costs the
  // output value, but the state moves on all the same.
  EXPECT_EQ(CAudioG726::G726Decode32(0x37, 0, ours), -1);  // only the low 4 bits count
  CAudioG726::G726Decode32(0x7, CAudioG726::kCodingLinear, linear);
  EXPECT_EQ(ours, linear);
  // Rules out that the two states are equal merely because neither has moved.
  EXPECT_NE(ours, G726State{});
  // Encoding differs from decoding here: with an unknown coding it returns -1 and leaves the state
  // alone.
  EXPECT_EQ(CAudioG726::G726Encode32(0, 9, ours), -1);
  EXPECT_EQ(ours, linear);
}

TEST(CAudioG726, BlockDecodeSizesOutputFromInput) {
  CAudioG726 decoder;
  EXPECT_TRUE(decoder.Decode(std::span<const uint8_t>()).empty());
  const uint8_t codes[3] = {0x12, 0x34, 0x56};
  int16_t out[5];
  // Three bytes would give six samples. Five places hold those of two bytes, so the third byte is
  // left out rather than split.
  EXPECT_EQ(decoder.Decode(codes, out), 4u);  // only whole bytes whose samples fit
}
