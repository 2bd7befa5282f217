/*
 * Checks the IMA ADPCM coder and its voice frames against SpanDSP's DVI4 variant and, where it can
 * be run, against ffmpeg. A frame has an 8-byte head that carries the word count, the predictor
 * and the step index, followed by 4-bit codes. The coder's state passes from block to block, and
 * each head records it as it was before the block, so a frame can be decoded without its
 * predecessors. The reference stores the same facts in another head layout, and chunkOfFrame
 * translates between them. Further tests pin down block lengths, the stride between frames and the
 * handling of malformed input.
 */
#include "device/codec/ImaAdpcmCodec.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <algorithm>
#include <vector>

#include "SpanDsp.h"
#include "TestEnvironment.h"
#include "TestSignals.h"
#include "device/codec/LittleEndian.h"

using device::ImaAdpcmCodec;
using device::VOICE_ADPCM_STATE;

namespace {

constexpr int32_t kType = ImaAdpcmCodec::kFrameType;
// 320 samples at 4 bits make 160 bytes, plus the 8-byte head.
constexpr size_t kFrameBytes = 168;

// 3,200 samples: full-scale square steps that drive the step index to its
// top and clamp the predictor at both ends, silence, a speech-like passage
// and loud noise.
std::vector<int16_t> hardSignal() {
  // The parts add up to 640 + 320 + 1280 = 2240 samples, and noise fills the rest up to 3200. That
  // is exactly ten blocks of 320, which the frame loops below count on.
  std::vector<int16_t> pcm;
  for (int cycle = 0; cycle < 8; ++cycle) {
    pcm.insert(pcm.end(), 40, 32767);
    pcm.insert(pcm.end(), 40, -32768);
  }
  pcm.insert(pcm.end(), 320, 0);
  const auto speech = testsignal::speechLike(1280, 180, 7);
  pcm.insert(pcm.end(), speech.begin(), speech.end());
  testsignal::Noise noise(11);
  while (pcm.size() < 3200) pcm.push_back(static_cast<int16_t>(noise.next(32767)));
  return pcm;
}

// Holds one reference state for a whole test. It must live across chunks, because the encoder's
// predictor and step index continue from one block into the next.
struct SpanDspDvi4 {
  ima_adpcm_state_t* state = ima_adpcm_init(nullptr, IMA_ADPCM_DVI4, 0);
  ~SpanDspDvi4() { ima_adpcm_free(state); }
};

// The reference chunk of a frame: the same codes behind the reference's own
// head (predictor big-endian, step index, zero).
std::vector<uint8_t> chunkOfFrame(const uint8_t* frame, size_t frameLength) {
  // The 8-byte head gives way to one of 4 bytes, so a frame of 168 bytes becomes a chunk of 164.
  // frameLength must be at least 8.
  std::vector<uint8_t> chunk(4 + frameLength - 8, 0);
  // The frame stores the predictor low byte first and the chunk high byte first: 1000, or 0x03E8,
  // is E8 03 in the frame and 03 E8 in the chunk.
  chunk[0] = frame[5];
  chunk[1] = frame[4];
  chunk[2] = frame[6];
  std::copy(frame + 8, frame + frameLength, chunk.begin() + 4);
  return chunk;
}

// Wraps bare codes in a small container that ffmpeg can open and reads back the samples. No frame
// heads are passed on, so ffmpeg must carry its own state through the whole stream. Each failure
// returns false with a reason, and the caller decides whether that means a skip or a failed test.
bool ffmpegDecodeSsi(const std::vector<uint8_t>& codes, std::vector<int16_t>& pcm, std::string& error) {
  const QString dir = testenv::scratchDir("ima-ssi");
  std::vector<uint8_t> file = {'K', 'V', 'A', 'G'};
  device::LittleEndian::Writer w(file);
  // The writer appends behind the four letters already in the vector.
  w.u32(static_cast<uint32_t>(codes.size())).u32(8000).u16(0).bytes(codes);
  QFile in(dir + "/codes.vag");
  // The comma operator stores the message first and then returns false.
  if (!in.open(QIODevice::WriteOnly)) return error = "cannot write input", false;
  in.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
  // Closing flushes the buffered bytes, so ffmpeg finds the whole file.
  in.close();
  QProcess ffmpeg;
  // Without -nostdin ffmpeg could wait for keys, and without -y it would refuse to replace an
  // output file left from before.
  ffmpeg.start("ffmpeg", {"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "kvag", "-i",
                          dir + "/codes.vag", "-f", "s16le", "-acodec", "pcm_s16le", dir + "/out.raw"});
  if (!ffmpeg.waitForStarted(10000)) return error = "ffmpeg not found", false;
  ffmpeg.waitForFinished(30000);
  if (ffmpeg.exitCode() != 0) return error = ffmpeg.readAllStandardError().toStdString(), false;
  QFile out(dir + "/out.raw");
  if (!out.open(QIODevice::ReadOnly)) return error = "no output", false;
  const QByteArray raw = out.readAll();
  pcm.clear();
  // The output was requested as s16le, so it is read as little-endian whatever the host's byte
  // order.
  device::LittleEndian::Reader r(reinterpret_cast<const uint8_t*>(raw.constData()), static_cast<size_t>(raw.size()));
  while (r.remaining() >= 2) pcm.push_back(r.i16());
  return true;
}

// The word count is independent of the codes, so a test can make the head lie. It covers
// everything after the first 4 bytes, including the 4 bytes of state: 160 code bytes give (4 +
// 160) / 2 = 82.
std::vector<uint8_t> adpcmFrameOf(uint8_t mode, uint8_t words, int16_t valprev, uint8_t index,
                             const std::vector<uint8_t>& codes) {
  std::vector<uint8_t> frame(8 + codes.size(), 0);
  frame[1] = mode;
  frame[2] = words;
  // The predictor is stored low byte first, and the casts keep the bit pattern of negative values.
  frame[4] = static_cast<uint8_t>(valprev);
  frame[5] = static_cast<uint8_t>(valprev >> 8);
  frame[6] = index;
  std::copy(codes.begin(), codes.end(), frame.begin() + 8);
  return frame;
}

}  // namespace

TEST(ImaAdpcmCodec, FramesMatchReferenceEncoderCodesAndState) {
  const auto pcm = hardSignal();
  VOICE_ADPCM_STATE state;
  ImaAdpcmCodec::AdpcmReset(state);
  const auto frames = ImaAdpcmCodec::AdpcmEncodeBlocks(state, pcm);
  ASSERT_EQ(frames.size(), 10 * kFrameBytes);

  SpanDspDvi4 ref;
  for (size_t k = 0; k < 10; ++k) {
    uint8_t chunk[4 + 160];
    // 320 samples give 160 code bytes behind the reference's 4-byte head.
    ASSERT_EQ(ima_adpcm_encode(ref.state, chunk, pcm.data() + 320 * k, 320), 164);
    const std::vector<uint8_t> ours = chunkOfFrame(frames.data() + k * kFrameBytes, kFrameBytes);
    ASSERT_EQ(ours, std::vector<uint8_t>(chunk, chunk + 164)) << "frame " << k;
  }
  // The state after the last block is what the reference carries into the next chunk.
  uint8_t next[4 + 2];
  // The library shows its state only in a chunk head, so a few more samples are encoded just to
  // get one. Four samples take 2 code bytes, hence 6 bytes in all.
  const int16_t four[4] = {};
  ASSERT_EQ(ima_adpcm_encode(ref.state, next, four, 4), 6);
  EXPECT_EQ(state.valprev, static_cast<int16_t>(next[0] << 8 | next[1]));
  EXPECT_EQ(state.index, next[2]);

  // The signal is hard enough: sample by sample, the step index reaches its top.
  VOICE_ADPCM_STATE probe;
  int topIndex = 0;
  // One sample per call makes the index visible after every step. The state after whole blocks
  // could miss a peak inside a block.
  for (const int16_t sample : pcm) {
    uint8_t code;
    ImaAdpcmCodec::AdpcmEncode(std::span(&sample, 1), std::span(&code, 1), probe);
    topIndex = std::max<int>(topIndex, probe.index);
  }
  // 88 is the last index of the 89-entry IMA step table.
  EXPECT_EQ(topIndex, 88);
}

TEST(ImaAdpcmCodec, FramesDecodeAsTheReferenceDecoders) {
  const auto pcm = hardSignal();
  VOICE_ADPCM_STATE enc;
  const auto frames = ImaAdpcmCodec::AdpcmEncodeBlocks(enc, pcm);
  ASSERT_EQ(frames.size(), 10 * kFrameBytes);

  SpanDspDvi4 ref;
  VOICE_ADPCM_STATE dec;
  std::vector<int16_t> ours;
  std::vector<uint8_t> codes;
  for (size_t k = 0; k < 10; ++k) {
    const auto frame = std::span(frames).subspan(k * kFrameBytes, kFrameBytes);
    const auto samples = ImaAdpcmCodec::AdpcmDecodeVoiceFrame(dec, frame, kType);
    ASSERT_EQ(samples.size(), 320u);
    const auto chunk = chunkOfFrame(frame.data(), kFrameBytes);
    int16_t expected[320];
    ASSERT_EQ(ima_adpcm_decode(ref.state, expected, chunk.data(), static_cast<int>(chunk.size())), 320);
    ASSERT_EQ(samples, std::vector<int16_t>(expected, expected + 320)) << "frame " << k;
    // The decoder ends where the encoder went on from.
    if (k + 1 < 10) {
      // The shift binds tighter than the OR, so byte 5 becomes the high half: E8 and 03 give
      // 0x03E8, or 1000.
      EXPECT_EQ(dec.valprev, static_cast<int16_t>(frames[(k + 1) * kFrameBytes + 4] | frames[(k + 1) * kFrameBytes + 5] << 8));
      EXPECT_EQ(dec.index, frames[(k + 1) * kFrameBytes + 6]);
    }
    ours.insert(ours.end(), samples.begin(), samples.end());
    // Keeps the codes without their 8-byte heads, as the ffmpeg check needs one unbroken stream.
    codes.insert(codes.end(), frame.begin() + 8, frame.end());
  }
  // The loop could compare against a following head for nine frames only. The encoder's final
  // state settles the tenth.
  EXPECT_EQ(dec, enc);
  EXPECT_NE(std::find(ours.begin(), ours.end(), 32767), ours.end()) << "predictor must clamp at the top";
  EXPECT_NE(std::find(ours.begin(), ours.end(), -32768), ours.end()) << "predictor must clamp at the bottom";

  std::vector<int16_t> viaFfmpeg;
  std::string error;
  if (!ffmpegDecodeSsi(codes, viaFfmpeg, error)) {
    // A missing ffmpeg is an error only where the environment demands it. Otherwise the test is
    // skipped here, after the comparison with SpanDSP has already run.
    if (testenv::servicesRequired()) FAIL() << error;
    GTEST_SKIP() << error;
  }
  EXPECT_EQ(viaFfmpeg, ours);
}

TEST(ImaAdpcmCodec, SilenceFromResetState) {
  VOICE_ADPCM_STATE state;
  const std::vector<int16_t> silence(320, 0);
  const auto frame = ImaAdpcmCodec::AdpcmEncodeBlocks(state, silence);
  ASSERT_EQ(frame.size(), kFrameBytes);
  // 82 words are the 4 state bytes and 160 code bytes. Zero codes on a zero predictor keep the
  // output at 0, and the index cannot fall below 0.
  EXPECT_EQ(frame, adpcmFrameOf(1, 82, 0, 0, std::vector<uint8_t>(160, 0)));
  EXPECT_EQ(state, VOICE_ADPCM_STATE{});
}

TEST(ImaAdpcmCodec, BlockCountsAndLengths) {
  struct Case {
    size_t samples, words, bytes;
  };
  // Words are half the bytes. 321 samples give a full frame of 168 bytes and a bare head of 8 for
  // the one left over; 644 give two full frames, then 8 + 2 bytes for the last four samples.
  const Case cases[] = {{1600, 420, 840}, {320, 84, 168}, {0, 0, 0}, {3, 4, 8}, {321, 84 + 4, 168 + 8},
                        {644, 84 * 2 + 5, 168 * 2 + 10}};
  for (const Case& c : cases) {
    VOICE_ADPCM_STATE state;
    const std::vector<int16_t> pcm(c.samples, 1234);
    // The filler makes a write past the reported end visible, as the byte right behind the frames
    // must still be 0xEE.
    std::vector<uint8_t> out(2000, 0xEE);
    EXPECT_EQ(ImaAdpcmCodec::AdpcmEncodeBlocks(state, pcm, out), c.words) << c.samples;
    EXPECT_EQ(ImaAdpcmCodec::blocksLength(c.samples), c.bytes) << c.samples;
    EXPECT_EQ(out[c.bytes], 0xEE) << "nothing written past the frames, " << c.samples;
  }
  VOICE_ADPCM_STATE state;
  const std::vector<int16_t> two(2, 500);
  const auto frame = ImaAdpcmCodec::AdpcmEncodeBlocks(state, two);
  EXPECT_EQ(frame, adpcmFrameOf(1, 2, 0, 0, {}));  // fewer than 4 samples: N = 2, no codes
  EXPECT_NE(state, VOICE_ADPCM_STATE{});       // but the coder ran over them
  std::vector<uint8_t> small(100);
  VOICE_ADPCM_STATE untouched;
  // 100 bytes cannot take the 168-byte frame. The coder must notice this before it starts, so the
  // state stays unchanged and the same block can be encoded again.
  EXPECT_EQ(ImaAdpcmCodec::AdpcmEncodeBlocks(untouched, std::vector<int16_t>(320, 9), small), 0u);
  EXPECT_EQ(untouched, VOICE_ADPCM_STATE{});
}

TEST(ImaAdpcmCodec, DecodeTakesTheStateFromTheFrame) {
  VOICE_ADPCM_STATE enc;
  // Starting away from zero makes the head matter: a decoder that ignored it would begin at the
  // wrong predictor and step.
  enc.valprev = 1000;
  enc.index = 40;
  const std::vector<int16_t> pcm = testsignal::speechLike(320, 200, 3);
  std::vector<uint8_t> frame(kFrameBytes);
  ASSERT_EQ(ImaAdpcmCodec::AdpcmEncodeVoiceFrame(enc, pcm, frame, kType), kFrameBytes);

  VOICE_ADPCM_STATE fresh, stale;
  // A state far from that in the head. It must be overwritten before the first code, or the two
  // outputs would differ.
  stale.valprev = -20000;
  stale.index = 70;
  const auto a = ImaAdpcmCodec::AdpcmDecodeVoiceFrame(fresh, frame, kType);
  const auto b = ImaAdpcmCodec::AdpcmDecodeVoiceFrame(stale, frame, kType);
  EXPECT_EQ(a, b);
  EXPECT_EQ(fresh, stale);
  // After the last code the decoder stands where the encoder stopped.
  EXPECT_EQ(fresh, enc);
}

TEST(ImaAdpcmCodec, FiveFramesStepByTheFirstFramesLength) {
  VOICE_ADPCM_STATE enc;
  const auto pcm = testsignal::speechLike(1600, 150, 5);
  auto payload = ImaAdpcmCodec::AdpcmEncodeBlocks(enc, pcm);
  ASSERT_EQ(payload.size(), 840u);
  VOICE_ADPCM_STATE dec;
  const auto all = ImaAdpcmCodec::AdpcmDecodeFrames(dec, payload, 5);
  ASSERT_EQ(all.size(), 1600u);

  // A later head that announces a shorter frame still sits one stride on.
  payload[2 * kFrameBytes + 2] = 42;
  const auto shorter = ImaAdpcmCodec::AdpcmDecodeFrames(dec, payload, 5);
  // A count of 42 words is 84 bytes, 4 of them state, so 80 code bytes or 160 samples remain of
  // that frame's 320.
  EXPECT_EQ(shorter.size(), 1600u - 320u + 160u);
  // The last two frames, 640 samples, come out unchanged. Their heads are found by the stride and
  // bring their own state, so the shortened third frame does not affect them.
  EXPECT_TRUE(std::equal(shorter.end() - 640, shorter.end(), all.end() - 640));
  // A payload cut short gives only the frames that lie wholly inside it.
  const auto cut = ImaAdpcmCodec::AdpcmDecodeFrames(dec, std::span(payload).first(840 - 1), 5);
  // One missing byte costs the whole fifth frame: three frames of 320 and the short one of 160
  // leave 1120 samples.
  EXPECT_EQ(cut.size(), 1600u - 320u - 160u);
}

// Malformed frames never read past the bytes given and decode to nothing.
TEST(ImaAdpcmCodec, MalformedFramesDecodeToNothing) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t samples;
  };
  // Two words hold just the state, so counts up to 2 give no samples. Count 3 leaves 2 code bytes,
  // or 4 samples; it needs 10 bytes in all, and the spare one in the odd case is ignored.
  const Case cases[] = {
      {"empty", {}, 0},
      {"truncated head", {0, 1, 3}, 0},
      {"count 0", adpcmFrameOf(1, 0, 0, 0, {}), 0},
      {"count 1", adpcmFrameOf(1, 1, 0, 0, {}), 0},
      {"count 2", adpcmFrameOf(1, 2, 5, 3, {}), 0},
      {"count past the end", adpcmFrameOf(1, 4, 0, 0, {0x12, 0x34}), 0},
      {"odd length", adpcmFrameOf(1, 3, 0, 0, {0x77, 0x77, 0x77}), 4},
      {"wrong mode is not looked at", adpcmFrameOf(2, 3, 0, 0, {0x77, 0x77, 0x77, 0x77}), 4},
  };
  for (const Case& c : cases) {
    VOICE_ADPCM_STATE state;
    EXPECT_EQ(ImaAdpcmCodec::AdpcmDecodeVoiceFrame(state, c.bytes, kType).size(), c.samples) << c.what;
    // Five frames are asked for, but the result stops at what the bytes hold, so it equals that of
    // the single-frame call.
    EXPECT_EQ(ImaAdpcmCodec::AdpcmDecodeFrames(state, c.bytes, 5).size(), c.samples) << c.what;
  }
  VOICE_ADPCM_STATE state;
  // A well-formed frame is still refused when the type is not the ADPCM one.
  EXPECT_TRUE(ImaAdpcmCodec::AdpcmDecodeVoiceFrame(state, adpcmFrameOf(1, 3, 0, 0, {0, 0, 0, 0}), 2).empty());
  int16_t small[3];
  // The frame holds four samples and the output three, so nothing is decoded rather than a part.
  EXPECT_EQ(ImaAdpcmCodec::AdpcmDecodeVoiceFrame(state, adpcmFrameOf(1, 3, 0, 0, {0, 0, 0, 0}), small, kType), 0u);
}

TEST(ImaAdpcmCodec, StepIndexPastTheTableIsTakenAsItsEnd) {
  VOICE_ADPCM_STATE a, b;
  // 200 would index far past the step table. It is taken as 88, so both the samples and the state
  // afterwards must match those of the second frame.
  const auto high = ImaAdpcmCodec::AdpcmDecodeVoiceFrame(a, adpcmFrameOf(1, 3, 0, 200, {0x70, 0x70, 0x70, 0x70}), kType);
  const auto top = ImaAdpcmCodec::AdpcmDecodeVoiceFrame(b, adpcmFrameOf(1, 3, 0, 88, {0x70, 0x70, 0x70, 0x70}), kType);
  EXPECT_EQ(high, top);
  EXPECT_EQ(a, b);
  VOICE_ADPCM_STATE bad;
  // The state passed in by a caller is bounded at the low end as well: -5 counts as 0. Code 0 asks
  // for a smaller step, which is again held at 0.
  bad.index = -5;
  int16_t out[2];
  const uint8_t code = 0x00;
  // One code byte holds two samples, which is also the room in the output.
  EXPECT_EQ(ImaAdpcmCodec::AdpcmDecode(std::span(&code, 1), out, 2, bad), 2u);
  EXPECT_EQ(bad.index, 0);
}
