#include "SimRov3Information.h"

#include "SimPackets.h"
#include "SimRov3Recorder.h"

namespace sim {

bool SimRov3Information::handle(uint32_t command, const QByteArray& /*data*/) {
  switch (command) {
    case 0x603: m_recorder.answer(SimPackets::packet(0x60003, QByteArray(32, 'u'))); return true;
    case 0x607: m_recorder.answer(SimPackets::packet(0x60007, QByteArray(64, 'n'))); return true;
    default: return false;
  }
}

}  // namespace sim
