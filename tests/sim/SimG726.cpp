/*
 * Wraps one spandsp coder state for linear samples. Encoding and decoding both advance that
 * adaptive state, so use a separate object for each direction and each stream.
 */
#include "SimG726.h"

#include <spandsp/telephony.h>
#include <spandsp/bit_operations.h>
#include <spandsp/g726.h>

namespace sim {

SimG726::SimG726() : m_state(g726_init(nullptr, 32000, G726_ENCODING_LINEAR, G726_PACKING_LEFT)) {}

SimG726::~SimG726() { g726_free(m_state); }

QByteArray SimG726::encode(const std::vector<int16_t>& pcm) {
  // Two samples make one byte; the extra byte leaves room for an odd count, and the resize keeps
  // what the coder reports.
  QByteArray codes(static_cast<qsizetype>(pcm.size() / 2 + 1), '\0');
  const int n = g726_encode(m_state, reinterpret_cast<uint8_t*>(codes.data()), pcm.data(), static_cast<int>(pcm.size()));
  codes.resize(n);
  return codes;
}

std::vector<int16_t> SimG726::decode(const QByteArray& codes) {
  std::vector<int16_t> pcm(static_cast<size_t>(codes.size()) * 2 + 2);
  const int n = g726_decode(m_state, pcm.data(), reinterpret_cast<const uint8_t*>(codes.constData()),
                            static_cast<int>(codes.size()));
  pcm.resize(static_cast<size_t>(n));
  return pcm;
}

}  // namespace sim
