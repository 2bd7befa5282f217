#pragma once

#include <QString>

#include <memory>

class DeviceHub;
class DeviceItem;
class LiveView;

// The live page alone in a real 1280 x 800 window, logged into one simulated
// recorder that streams a test clip on every channel it is asked for: what
// the window programs run under Xvfb share. Messages go to stderr.
class LiveWindowRig {
 public:
  // Files go under home (emptied first); the recorder has channels inputs.
  LiveWindowRig(const QString& home, int channels);
  ~LiveWindowRig();
  LiveWindowRig(const LiveWindowRig&) = delete;
  LiveWindowRig& operator=(const LiveWindowRig&) = delete;

  // Starts the recorder, shows the page and adds the device; true once it
  // is logged in.
  bool start();

  LiveView& live();
  DeviceHub& hub();
  DeviceItem* item() const { return m_item; }

 private:
  struct Parts;
  std::unique_ptr<Parts> m_parts;
  DeviceItem* m_item = nullptr;
};
