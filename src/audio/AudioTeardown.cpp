/*
 * Moves audio objects into a holder that a queued call on the application object releases later,
 * so their destructors run from the event loop and not inside the caller. A counter covers the
 * time from hand-over to the end of the release.
 */
#include "audio/AudioTeardown.h"

#include "audio/AudioPlayQueue.h"
#include "audio/AudioPlayUnit.h"

#include <QAudioSource>
#include <QCoreApplication>

#include <atomic>

namespace audio {

namespace {

std::atomic<int> g_pending{0};

// Frees its contents when destroyed: when the posted call has run, or when
// the call is dropped with the application's pending events.
struct Retired {
  std::unique_ptr<AudioPlayQueue> player;
  std::unique_ptr<AudioPlayUnit> unit;
  std::unique_ptr<QAudioSource> source;

  Retired() { ++g_pending; }
  ~Retired() {
    // The player pulls from the unit, so it is stopped and freed while the unit still exists.
    if (player) player->StopAudioPlay();
    player.reset();
    unit.reset();
    if (source) source->stop();
    source.reset();
    // Counted down last, so Pending still includes objects whose destructors are running.
    --g_pending;
  }
  Retired(const Retired&) = delete;
  Retired& operator=(const Retired&) = delete;
};

void Post(std::shared_ptr<Retired> retired) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QCoreApplication::closingDown()) return;  // freed here, at once
  // The reset frees the contents while the call runs; if the call is discarded instead, destroying
  // the lambda does it.
  QMetaObject::invokeMethod(app, [held = std::move(retired)]() mutable { held.reset(); }, Qt::QueuedConnection);
}

}  // namespace

void AudioTeardown::Later(std::unique_ptr<AudioPlayQueue> player, std::unique_ptr<AudioPlayUnit> unit) {
  if (!player && !unit) return;
  auto retired = std::make_shared<Retired>();
  retired->player = std::move(player);
  retired->unit = std::move(unit);
  Post(std::move(retired));
}

void AudioTeardown::Later(std::unique_ptr<QAudioSource> source) {
  if (!source) return;
  auto retired = std::make_shared<Retired>();
  retired->source = std::move(source);
  Post(std::move(retired));
}

int AudioTeardown::Pending() { return g_pending.load(); }

}  // namespace audio
