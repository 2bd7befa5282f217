// The main thread's wake-up for the tiles: one pass tells every tile due,
// in order, once each; tiles that go away are not told.
#include "tile/TileWakeup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using tile::TileWakeup;

namespace {

struct Tile : TileWakeup::Client {
  std::vector<std::string>* log = nullptr;
  std::string name;
  std::function<void()> onWoken;
  void Woken() override {
    log->push_back(name);
    if (onWoken) onWoken();
  }
};

// Runs the event loop until the log holds n entries (or a second passed).
void RunUntil(const std::vector<std::string>& log, size_t n) {
  QElapsedTimer clock;
  clock.start();
  while (log.size() < n && clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

TEST(TileWakeup, OnePassTellsEveryDueTileOnceInOrder) {
  std::vector<std::string> log;
  Tile a, b, c;
  for (auto [tile, name] : {std::pair{&a, "a"}, std::pair{&b, "b"}, std::pair{&c, "c"}}) {
    tile->log = &log;
    tile->name = name;
    TileWakeup::Main().Register(tile);
  }
  // The first told asks the loop for a mark: tiles told before it were told
  // in the same pass.
  a.onWoken = [&] { QTimer::singleShot(0, [&] { log.push_back("next pass"); }); };
  for (Tile* tile : {&b, &a, &c}) std::thread([&] { TileWakeup::Main().Due(tile); }).join();
  RunUntil(log, 4);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c", "next pass"}));

  // Told again only when due again; one that goes away during a pass is
  // not told, in that pass or later.
  log.clear();
  a.onWoken = [&] { TileWakeup::Main().Unregister(&b); };
  for (Tile* tile : {&a, &b, &c}) std::thread([&] { TileWakeup::Main().Due(tile); }).join();
  RunUntil(log, 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  log.clear();
  TileWakeup::Main().Unregister(&a);
  TileWakeup::Main().Unregister(&c);

  // With no tile left the wake-up is given up, and made again for new ones.
  a.onWoken = nullptr;
  TileWakeup::Main().Register(&a);
  std::thread([&] { TileWakeup::Main().Due(&a); }).join();
  RunUntil(log, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  TileWakeup::Main().Unregister(&a);
}
