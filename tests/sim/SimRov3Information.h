#pragma once

#include <QByteArray>

#include <cstdint>

namespace sim {

class SimRov3Recorder;

// The simulated ROV3 recorder's answers about the network information and the online users. The recorder hands
// every packet it does not answer itself to handle(); it answers through
// the recorder.
class SimRov3Information {
 public:
  explicit SimRov3Information(SimRov3Recorder& recorder) : m_recorder(recorder) {}

  // False when the command is not one of this part's.
  bool handle(uint32_t command, const QByteArray& data);

 private:
  SimRov3Recorder& m_recorder;
};

}  // namespace sim
