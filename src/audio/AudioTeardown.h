#pragma once

#include <memory>

class QAudioSource;

namespace audio {

class AudioPlayQueue;
class AudioPlayUnit;

// Frees sound outputs and inputs once control is back in the event loop.
// Destroying a Qt sink or source runs a nested event loop inside its
// destructor; done inside a lock or a device callback, a socket callback
// arriving in that loop would take the same lock again. The caller detaches
// what it tears down, stops it, and hands it over here; nothing of the
// caller is touched later. Without an application object it is freed at once.
class AudioTeardown {
 public:
  // The player goes before the unit it plays from.
  static void Later(std::unique_ptr<AudioPlayQueue> player, std::unique_ptr<AudioPlayUnit> unit);
  static void Later(std::unique_ptr<QAudioSource> source);
  // Handed over and not yet freed.
  static int Pending();
};

}  // namespace audio
