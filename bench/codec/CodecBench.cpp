// Samples per second of each voice decoder and of its peer in spandsp; the
// ratio ours / peer is printed at the end of the run.
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <spandsp/telephony.h>
#include <spandsp/bit_operations.h>
#include <spandsp/g711.h>
#include <spandsp/g726.h>
#include <spandsp/ima_adpcm.h>

#include "device/codec/CAudioG726.h"
#include "device/codec/G711Codec.h"
#include "device/codec/ImaAdpcmCodec.h"

namespace {

constexpr size_t kSamples = 1600;  // one talk block, five voice frames

// The generator starts from 1 on each call, so both sides of an ours/peer pair are measured on the
// same samples.
std::vector<int16_t> testSound() {
  std::vector<int16_t> pcm(kSamples);
  uint32_t noise = 1;
  for (size_t i = 0; i < pcm.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    // The top ten bits of noise give 0 to 1023, so after taking off 512 they add -512 to 511 to a
    // sine of at most 8000. The sum stays within 8512 either way, and the cast to 16 bits cannot
    // overflow.
    pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.07) + static_cast<int>(noise >> 22) - 512);
  }
  return pcm;
}

// Five A-law voice frames of 320 samples.
std::vector<uint8_t> alawFrames(const std::vector<int16_t>& pcm) {
  std::vector<uint8_t> payload;
  device::G711Codec codec;
  for (size_t start = 0; start < pcm.size(); start += 320) {
    // subspan needs 320 samples left at each start, so the input length must be a multiple of 320;
    // 1600 gives the starts 0, 320, 640, 960 and 1280.
    const auto frame = codec.Encode(std::span(pcm).subspan(start, 320), 1);
    payload.insert(payload.end(), frame.begin(), frame.end());
  }
  return payload;
}

void G711_ALaw_Ours(benchmark::State& state) {
  const auto payload = alawFrames(testSound());
  device::G711Codec codec;
  for (auto _ : state) benchmark::DoNotOptimize(codec.DecodeRun(payload, 1));
  // This produces the items_per_second counter that PrintRatios looks up; without it the codec
  // would drop out of the ratios.
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void G711_ALaw_Peer(benchmark::State& state) {
  // One code byte per sample with no framing, so 1600 codes decode to exactly the size of out.
  std::vector<uint8_t> codes;
  for (int16_t s : testSound()) codes.push_back(linear_to_alaw(s));
  g711_state_t* g = g711_init(nullptr, G711_ALAW);
  std::vector<int16_t> out(kSamples);
  for (auto _ : state) {
    g711_decode(g, out.data(), codes.data(), static_cast<int>(codes.size()));
    benchmark::DoNotOptimize(out.data());
  }
  g711_free(g);
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void ImaAdpcm_Ours(benchmark::State& state) {
  device::VOICE_ADPCM_STATE enc;
  const auto payload = device::ImaAdpcmCodec::AdpcmEncodeBlocks(enc, testSound());
  for (auto _ : state) {
    // A new state in each pass makes each decode begin as the encoder began, not where the last
    // pass ended.
    device::VOICE_ADPCM_STATE dec;
    benchmark::DoNotOptimize(device::ImaAdpcmCodec::AdpcmDecodeFrames(dec, payload, 5));
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void ImaAdpcm_Peer(benchmark::State& state) {
  const auto pcm = testSound();
  ima_adpcm_state_t* enc = ima_adpcm_init(nullptr, IMA_ADPCM_DVI4, 0);
  std::vector<std::vector<uint8_t>> chunks;
  for (size_t start = 0; start < pcm.size(); start += 320) {
    // 320 samples at four bits each fill 160 bytes, and DVI4 puts a four-byte header before them,
    // which makes 164.
    std::vector<uint8_t> chunk(164);
    ima_adpcm_encode(enc, chunk.data(), pcm.data() + start, 320);
    chunks.push_back(chunk);
  }
  ima_adpcm_free(enc);
  ima_adpcm_state_t* dec = ima_adpcm_init(nullptr, IMA_ADPCM_DVI4, 0);
  std::vector<int16_t> out(kSamples);
  for (auto _ : state) {
    int n = 0;
    // n counts the samples written so far, so each chunk lands behind the one before it; five
    // chunks of 320 fill out exactly.
    for (const auto& chunk : chunks) n += ima_adpcm_decode(dec, out.data() + n, chunk.data(), 164);
    benchmark::DoNotOptimize(out.data());
  }
  ima_adpcm_free(dec);
  state.SetItemsProcessed(state.iterations() * kSamples);
}

std::vector<uint8_t> g726Codes() {
  const auto pcm = testSound();
  g726_state_t* enc = g726_init(nullptr, 32000, G726_ENCODING_LINEAR, G726_PACKING_LEFT);
  // 32000 bits per second at 8000 samples per second is four bits a sample, so two samples share a
  // byte and 1600 samples become 800 bytes.
  std::vector<uint8_t> codes(pcm.size() / 2);
  g726_encode(enc, codes.data(), pcm.data(), static_cast<int>(pcm.size()));
  g726_free(enc);
  return codes;
}

void G726_Ours(benchmark::State& state) {
  const auto codes = g726Codes();
  // Built once outside the loop, as the peer's state is, so that setup is not timed.
  device::CAudioG726 decoder;
  std::vector<int16_t> out(kSamples);
  for (auto _ : state) {
    decoder.Decode(codes, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void G726_Peer(benchmark::State& state) {
  const auto codes = g726Codes();
  g726_state_t* dec = g726_init(nullptr, 32000, G726_ENCODING_LINEAR, G726_PACKING_LEFT);
  std::vector<int16_t> out(kSamples);
  for (auto _ : state) {
    g726_decode(dec, out.data(), codes.data(), static_cast<int>(codes.size()));
    benchmark::DoNotOptimize(out.data());
  }
  g726_free(dec);
  state.SetItemsProcessed(state.iterations() * kSamples);
}

// The function names become the benchmark names, and PrintRatios rebuilds them as codec plus
// "_Ours" or "_Peer"; rename both places together.
BENCHMARK(G711_ALaw_Ours);
BENCHMARK(G711_ALaw_Peer);
BENCHMARK(ImaAdpcm_Ours);
BENCHMARK(ImaAdpcm_Peer);
BENCHMARK(G726_Ours);
BENCHMARK(G726_Peer);

// The ratios from the median rates of the repetitions.
void PrintRatios(const benchsupport::MedianReporter& reporter) {
  for (const char* codec : {"G711_ALaw", "ImaAdpcm", "G726"}) {
    const double ours = reporter.Counter(std::string(codec) + "_Ours", "items_per_second");
    const double peer = reporter.Counter(std::string(codec) + "_Peer", "items_per_second");
    // Counter returns 0 for a benchmark that was filtered out or failed, so such a pair is skipped
    // before the division.
    if (ours <= 0 || peer <= 0) continue;
    // These are rates, not times, so a ratio above 1 means ours is faster: 3e9 against 2e9 prints
    // 1.50.
    std::printf("%-10s decode: %.3g samples/s, spandsp %.3g samples/s, ratio ours/peer %.2f (portable C++ path)\n",
                codec, ours, peer, ours / peer);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchsupport::MedianReporter reporter;
  if (!benchsupport::RunRepeated(argc, argv, 5, reporter)) return 1;
  PrintRatios(reporter);
  return 0;
}
