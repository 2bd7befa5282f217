#pragma once

#include <QSocketNotifier>
#include <memory>
#include <mutex>
#include <vector>

namespace tile {

// Wakes the main thread for the tiles whose decode threads have something
// for it: once per pass of its event loop for all tiles that became due
// since the last, not once per tile, by an event counter the main thread's
// loop watches (nothing is allocated per wake-up). Each due tile is told
// once, in the order they became due.
class TileWakeup {
 public:
  class Client {
   public:
    // On the main thread: something became due since the last call.
    virtual void Woken() = 0;

   protected:
    ~Client() = default;
  };

  // The main thread's.
  static TileWakeup& Main();

  // Main thread: before the client's first Due.
  void Register(Client* client);
  // Main thread, once no thread calls Due for the client any more: it is
  // never told again, also not in a pass under way.
  void Unregister(Client* client);
  // Any thread: the client has something due (once until it is told).
  void Due(Client* client);

 private:
  void Wake();

  std::mutex m_lock;
  std::vector<Client*> m_due;  // under m_lock
  bool m_signalled = false;    // under m_lock
  std::vector<Client*> m_waking;  // main thread: the pass under way
  int m_clients = 0;              // main thread
  int m_counter = -1;             // set while there are clients
  std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace tile
