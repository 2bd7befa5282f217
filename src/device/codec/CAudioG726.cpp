#include "device/codec/CAudioG726.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "device/codec/G711Codec.h"

namespace device {
namespace {

// Tables of the 32 kbit/s rate: quantizer decision levels, the log of the
// reconstructed magnitude per code, the scale-factor multiplier (times 32)
// and the speed-control function per code.
constexpr std::array<int, 7> kQuantizerLevels = {-124, 80, 178, 246, 300, 349, 400};
constexpr std::array<int, 16> kDqLn = {-2048, 4,   135, 213, 273, 323, 373, 425,
                                       425,   373, 323, 273, 213, 135, 4,   -2048};
constexpr std::array<int, 16> kWi = {-384,  576,  1312, 2048, 3584, 6336, 11360, 35904,
                                     35904, 11360, 6336, 3584, 2048, 1312, 576,  -384};
constexpr std::array<int, 16> kFi = {0,     0,     0,     0x200, 0x200, 0x200, 0x600, 0xE00,
                                     0xE00, 0x600, 0x200, 0x200, 0x200, 0,     0,     0};
constexpr int kCodeSign = 8;

int16_t saturate(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Position of the highest set bit plus one (0 for 0), capped at 15: the
// exponent of the coder's floating formats.
int exponentOf(int value) {
  return value <= 0 ? 0 : std::min(15, static_cast<int>(std::bit_width(static_cast<unsigned>(value))));
}

// Multiplies a predictor coefficient by a value in the coder's floating
// format. Without branches on the values: the predictors run it eight times
// a sample. The magnitude has at most 13 bits, so its exponent needs no cap,
// and shifting it up by 6 and down by its exponent gives the 6-bit mantissa
// either way round.
inline int floatMultiply(int an, int srn) {
  const int anmag = an > 0 ? an : ((-an) & 0x1FFF);
  const int bits = static_cast<int>(std::bit_width(static_cast<unsigned>(anmag)));
  const int anmant = anmag == 0 ? 32 : (anmag << 6) >> bits;
  const int wanexp = bits - 19 + ((srn >> 6) & 0xF);
  const int wanmant = (anmant * (srn & 0x3F) + 0x30) >> 4;
  const int up = (wanmant << std::max(wanexp, 0)) & 0x7FFF;
  const int down = wanmant >> std::max(-wanexp, 0);
  const int product = wanexp >= 0 ? up : down;
  return (an ^ srn) < 0 ? -product : product;
}

inline int predictZero(const G726State& s) {
  int sum = 0;
  for (int i = 0; i < 6; ++i) sum += floatMultiply(s.b[i] >> 2, s.dq[i]);
  return sum;
}

int predictPole(const G726State& s) {
  return floatMultiply(s.a[1] >> 2, s.sr[1]) + floatMultiply(s.a[0] >> 2, s.sr[0]);
}

// The quantizer scale factor, mixing the fast and slow factors by the speed control.
int scaleFactor(const G726State& s) {
  if (s.ap >= 256) return s.yu;
  int y = s.yl >> 6;
  const int dif = s.yu - y;
  const int al = s.ap >> 2;
  if (dif > 0) {
    y += (dif * al) >> 6;
  } else if (dif < 0) {
    y += (dif * al + 0x3F) >> 6;
  }
  return y;
}

// Quantizes a difference into a code of the 32 kbit/s rate.
int quantize(int d, int y) {
  const int dqm = std::abs(d);
  const int exp = exponentOf(dqm >> 1);
  const int mant = ((dqm << 7) >> exp) & 0x7F;
  const int dln = static_cast<int16_t>((exp << 7) + mant - (y >> 2));
  int i = 0;
  while (i < static_cast<int>(kQuantizerLevels.size()) && dln >= kQuantizerLevels[i]) ++i;
  if (d < 0) return 15 - i;
  return i == 0 ? 15 : i;
}

// The quantized difference of a code, as sign and 15-bit magnitude.
int reconstruct(bool negative, int dqln, int y) {
  const int dql = dqln + (y >> 2);
  if (dql < 0) return negative ? -0x8000 : 0;
  const int dex = (dql >> 7) & 15;
  const int dqt = 128 + (dql & 127);
  const int dq = (dqt << 7) >> (14 - dex);
  return negative ? dq - 0x8000 : dq;
}

// The coder's floating format of a value: 4-bit exponent, 6-bit mantissa,
// negative values offset by -0x400.
int toFloat(int magnitude, bool negative) {
  const int exp = exponentOf(magnitude);
  const int f = (exp << 6) + ((magnitude << 6) >> exp);
  return negative ? f - 0x400 : f;
}

bool toneTransition(const G726State& s, int mag) {
  if (s.td == 0) return false;
  const int ylint = s.yl >> 15;
  const int ylfrac = (s.yl >> 10) & 0x1F;
  const int thr1 = (32 + ylfrac) << ylint;
  const int thr2 = ylint > 9 ? 31 << 10 : thr1;
  const int dqthr = (thr2 + (thr2 >> 1)) >> 1;
  return mag > dqthr;
}

// Updates the second pole coefficient; returns the new value.
int updatePole2(const G726State& s, int pk0, int dqsez) {
  int a2p = s.a[1] - (s.a[1] >> 7);
  if (dqsez == 0) return a2p;
  const int pks1 = pk0 ^ s.pk[0];
  const int fa1 = pks1 ? s.a[0] : -s.a[0];
  if (fa1 < -8191) {
    a2p -= 0x100;
  } else if (fa1 > 8191) {
    a2p += 0xFF;
  } else {
    a2p += fa1 >> 5;
  }
  if (pk0 ^ s.pk[1]) {
    if (a2p <= -12160) return -12288;
    if (a2p >= 12416) return 12288;
    return a2p - 0x80;
  }
  if (a2p <= -12416) return -12288;
  if (a2p >= 12160) return 12288;
  return a2p + 0x80;
}

void updatePredictor(G726State& s, int pk0, int dq, int dqsez) {
  const int a2p = updatePole2(s, pk0, dqsez);
  s.a[1] = a2p;
  s.a[0] -= s.a[0] >> 8;
  if (dqsez != 0) s.a[0] += (pk0 ^ s.pk[0]) == 0 ? 192 : -192;
  const int a1ul = 15360 - a2p;
  s.a[0] = std::clamp(s.a[0], -a1ul, a1ul);
  for (int i = 0; i < 6; ++i) {
    s.b[i] -= s.b[i] >> 8;
    if (dq & 0x7FFF) s.b[i] += (dq ^ s.dq[i]) >= 0 ? 128 : -128;
  }
}

void shiftHistory(G726State& s, int dq, int sr) {
  const int mag = dq & 0x7FFF;
  for (int i = 5; i > 0; --i) s.dq[i] = s.dq[i - 1];
  if (mag == 0) {
    s.dq[0] = static_cast<int16_t>(dq >= 0 ? 0x20 : 0xFC20);
  } else {
    s.dq[0] = static_cast<int16_t>(toFloat(mag, dq < 0));
  }
  s.sr[1] = s.sr[0];
  if (sr == 0) {
    s.sr[0] = 0x20;
  } else if (sr > 0) {
    s.sr[0] = toFloat(sr, false);
  } else if (sr > -32768) {
    s.sr[0] = toFloat(-sr, true);
  } else {
    s.sr[0] = static_cast<int16_t>(0xFC20);
  }
}

void updateSpeed(G726State& s, bool transition, int y, int fi) {
  s.dms += (fi - s.dms) >> 5;
  s.dml += ((fi << 2) - s.dml) >> 7;
  if (transition) {
    s.ap = 256;
  } else if (y < 1536 || s.td == 1 || std::abs((s.dms << 2) - s.dml) >= (s.dml >> 3)) {
    s.ap += (0x200 - s.ap) >> 4;
  } else {
    s.ap += (-s.ap) >> 4;
  }
}

// One step of the adaptation after a code: scale factors, predictor,
// history, tone detector and speed control.
void update(G726State& s, int y, int wi, int fi, int dq, int sr, int dqsez) {
  const int pk0 = dqsez < 0 ? 1 : 0;
  const bool transition = toneTransition(s, dq & 0x7FFF);
  s.yu = std::clamp(y + ((wi - y) >> 5), 544, 5120);
  s.yl += s.yu + ((-s.yl) >> 6);
  if (transition) {
    std::fill(std::begin(s.a), std::end(s.a), 0);
    std::fill(std::begin(s.b), std::end(s.b), 0);
  } else {
    updatePredictor(s, pk0, dq, dqsez);
  }
  shiftHistory(s, dq, sr);
  s.pk[1] = s.pk[0];
  s.pk[0] = pk0;
  if (transition) {
    s.td = 0;
  } else {
    s.td = s.a[1] < -11776 ? 1 : 0;
  }
  updateSpeed(s, transition, y, fi);
}

// Whether the companded sample, decoded and quantized again, gives the code
// back (0), or must move one step down (-1) or up (+1) to do so.
int codeAdjustment(int decoded, int se, int y, int code) {
  const int id = quantize((decoded >> 2) - se, y);
  if (id == code) return 0;
  return (id ^ kCodeSign) > (code ^ kCodeSign) ? -1 : 1;
}

// The synchronous coding adjustment: a companded output moves one step
// towards the code the coder meant, so that tandem codings stay in step.
int adjustALaw(int sr, int se, int y, int code) {
  if (sr <= -32768) sr = -1;
  const int sp = G711Codec::linearToALaw(saturate((sr >> 1) * 8));
  const int step = codeAdjustment(G711Codec::aLawToLinear(static_cast<uint8_t>(sp)), se, y, code);
  if (step == 0) return sp;
  if (step < 0) {
    if (sp & 0x80) return sp == 0xD5 ? 0x55 : ((sp ^ 0x55) - 1) ^ 0x55;
    return sp == 0x2A ? 0x2A : ((sp ^ 0x55) + 1) ^ 0x55;
  }
  if (sp & 0x80) return sp == 0xAA ? 0xAA : ((sp ^ 0x55) + 1) ^ 0x55;
  return sp == 0x55 ? 0xD5 : ((sp ^ 0x55) - 1) ^ 0x55;
}

int adjustULaw(int sr, int se, int y, int code) {
  if (sr <= -32768) sr = 0;
  const int sp = G711Codec::linearToULaw(saturate(sr * 4));
  const int step = codeAdjustment(G711Codec::uLawToLinear(static_cast<uint8_t>(sp)), se, y, code);
  if (step == 0) return sp;
  if (step < 0) {
    if (sp & 0x80) return sp == 0xFF ? 0x7E : sp + 1;
    return sp == 0 ? 0 : sp - 1;
  }
  if (sp & 0x80) return sp == 0x80 ? 0x80 : sp - 1;
  return sp == 0x7F ? 0xFE : sp + 1;
}

struct Estimate {
  int sez;  // zero-predictor part
  int se;   // signal estimate
  int y;    // scale factor
};

Estimate estimate(const G726State& s) {
  const auto sezi = static_cast<int16_t>(predictZero(s));
  const auto sei = static_cast<int16_t>(sezi + predictPole(s));
  return {sezi >> 1, sei >> 1, scaleFactor(s)};
}

// Reconstructs the signal for a code and adapts the state; gives the signal.
int reconstructAndUpdate(G726State& s, const Estimate& e, int code) {
  const int dq = reconstruct(code & kCodeSign, kDqLn[code], e.y);
  const auto sr = static_cast<int16_t>(dq < 0 ? e.se - (dq & 0x3FFF) : e.se + dq);
  const auto dqsez = static_cast<int16_t>(sr - e.se + e.sez);
  update(s, e.y, kWi[code], kFi[code], dq, sr, dqsez);
  return sr;
}

}  // namespace

CAudioG726::CAudioG726() { G726InitState(m_state); }

void CAudioG726::G726InitState(G726State& state) { state = G726State{}; }

int CAudioG726::G726Encode32(int sample, int32_t inCoding, G726State& state) {
  int sl = 0;
  switch (inCoding) {
    case kCodingULaw:
      sl = G711Codec::uLawToLinear(static_cast<uint8_t>(sample)) >> 2;
      break;
    case kCodingALaw:
      sl = G711Codec::aLawToLinear(static_cast<uint8_t>(sample)) >> 2;
      break;
    case kCodingLinear:
      sl = static_cast<int16_t>(sample) >> 2;
      break;
    default:
      return -1;
  }
  const Estimate e = estimate(state);
  const int code = quantize(static_cast<int16_t>(sl - e.se), e.y);
  reconstructAndUpdate(state, e, code);
  return code;
}

int CAudioG726::G726Decode32(int code, int32_t outCoding, G726State& state) {
  code &= 0x0F;
  const Estimate e = estimate(state);
  const int sr = reconstructAndUpdate(state, e, code);
  switch (outCoding) {
    case kCodingULaw:
      return adjustULaw(sr, e.se, e.y, code);
    case kCodingALaw:
      return adjustALaw(sr, e.se, e.y, code);
    case kCodingLinear:
      return saturate(sr * 4);
    default:
      return -1;
  }
}

namespace {
// One code to a linear sample: G726Decode32's linear case, on a local state.
inline int16_t decodeLinear(int code, G726State& state) {
  const Estimate e = estimate(state);
  return saturate(reconstructAndUpdate(state, e, code) * 4);
}
}  // namespace

size_t CAudioG726::Decode(std::span<const uint8_t> in, std::span<int16_t> out) {
  const size_t bytes = std::min(in.size(), out.size() / 2);
  G726State state = m_state;  // kept in registers and on the stack, not behind this
  for (size_t i = 0; i < bytes; ++i) {
    out[2 * i] = decodeLinear(in[i] >> 4, state);
    out[2 * i + 1] = decodeLinear(in[i] & 0x0F, state);
  }
  m_state = state;
  return 2 * bytes;
}

std::vector<int16_t> CAudioG726::Decode(std::span<const uint8_t> in) {
  std::vector<int16_t> pcm(2 * in.size());
  Decode(in, pcm);
  return pcm;
}

}  // namespace device
