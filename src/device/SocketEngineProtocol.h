#pragma once

#include <cstdint>

namespace device {

// What a socket engine reports to its owner. All calls arrive on the main
// thread; a receiver must not destroy the engine from inside them (it may
// close it: the engine is then deleted later).
class SOCKET_ENGINE_PROTOCOL {
 public:
  virtual ~SOCKET_ENGINE_PROTOCOL() = default;
  // The connection is up.
  virtual void SocketEngine_ConnectOK() {}
  // The link failed or ended; 0 for a plain end of stream. The engine has
  // already closed itself.
  virtual void SocketEngine_ConnectFailed(int /*error*/) {}
  // Bytes just read (length >= 1); the pointer is valid during the call only.
  virtual void SocketEngine_ReceiveData(const uint8_t* /*data*/, int /*length*/) {}
  // The first sentTotal bytes queued with SendData on this connection have
  // gone to the system (the heart buffer's bytes are not counted).
  virtual void SocketEngine_DataSent(int64_t /*sentTotal*/) {}
};

}  // namespace device
