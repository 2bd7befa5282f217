#pragma once

#include <QByteArray>

#include "SimConfigStore.h"

#include <cstdint>

namespace sim {

class SimRov3Recorder;

// The simulated ROV3 recorder's answers about the configuration mode (enter, leave), the configuration items' queries and saves, the cruise preview and the e-mail test. The recorder hands
// every packet it does not answer itself to handle(); it answers through
// the recorder.
class SimRov3ConfigureStore {
 public:
  explicit SimRov3ConfigureStore(SimRov3Recorder& recorder) : m_recorder(recorder) {}

  // False when the command is not one of this part's.
  bool handle(uint32_t command, const QByteArray& data);
  // The items, filled with a plausible recorder on the first configuration
  // command (items set before are kept).
  SimConfigStore& items() { return m_items; }
  const SimConfigStore& items() const { return m_items; }
  // The device name: the basic settings' name item once the store holds
  // one, the recorder's configured name before.
  QByteArray deviceName() const;
  // The device ID, likewise: the basic settings' ID item once the store
  // holds one, the recorder's configured ID before.
  uint16_t deviceId() const;

 private:
  SimRov3Recorder& m_recorder;
  SimConfigStore m_items;
  bool m_filled = false;
};

}  // namespace sim
