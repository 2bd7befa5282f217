#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

struct g726_state_s;

namespace sim {

// A G.726 coder at 32 kbit/s for the simulated DVR2 recorders: an
// independent implementation (spandsp), codes packed two a byte with the
// earlier sample in the high nibble. One state per object.
class SimG726 {
 public:
  SimG726();
  ~SimG726();
  SimG726(const SimG726&) = delete;
  SimG726& operator=(const SimG726&) = delete;

  QByteArray encode(const std::vector<int16_t>& pcm);
  std::vector<int16_t> decode(const QByteArray& codes);

 private:
  g726_state_s* m_state;
};

}  // namespace sim
