#pragma once

#include "live/PlayOrderFile.h"

#include <QString>

#include <optional>

// The live layout from one opening of the live page to the next in a run.
// Normally the play order file carries it: each closing page writes it and
// each opening page reads it. While that file is to be left as it is (this
// run's device list could not be read, and the file's tiles name the devices
// of that list; or the file could be neither read nor moved aside), the
// layout the operator sees is held here for the rest of the run instead.
// At quit a held layout the operator changed is written, once the file's
// earlier bytes have a name of their own beside it ("<file>.earlier", or
// "-2" and on); the operator is told where at the first page change that
// finds the layout changed. Main thread only.
class LiveLayoutStore {
 public:
  LiveLayoutStore();
  ~LiveLayoutStore();
  LiveLayoutStore(const LiveLayoutStore&) = delete;
  LiveLayoutStore& operator=(const LiveLayoutStore&) = delete;

  // What an opening page shows: the layout held for the run, else the
  // file's (read records whether the file was found unreadable, and where
  // it is kept).
  struct Opened {
    std::optional<PlayOrderFile::Content> content;
    PlayOrderFile::ReadOutcome read;
  };
  Opened Open(bool deviceListUnreadable);
  // The layout as the page shows it once it has opened; while the layout is
  // held, the first one of the run is what a change is measured against.
  void Shown(const PlayOrderFile::Content& layout);

  enum class Closed {
    Written,
    WriteFailed,
    Held,
    // Held, and found changed for the first time: earlierAt names where the
    // file's bytes are kept now (empty when there was no file).
    HeldChanged,
  };
  struct CloseResult {
    Closed what = Closed::Written;
    QString earlierAt;
  };
  // The layout of a closing page: written, or held.
  CloseResult Close(const PlayOrderFile::Content& layout);

  // The quit has begun: the page's next close is its last. A changed held
  // layout is written then, or at once when no page is open.
  void Quit();

  // Where the file's earlier bytes go: "<path>.earlier", or "-2" and on
  // beside names that are taken; a second name of the same file where the
  // folder allows it, else a copy. Empty when none could be made.
  static QString KeepEarlier(const QString& path);

 private:
  bool Changed() const;
  void WriteChanged();
  void Forget();

  // Decided at the first opening of the run.
  bool m_hold = false;
  // The file could be neither read nor moved aside: it is never written.
  bool m_keptInPlace = false;
  bool m_pageOpen = false;
  bool m_quitting = false;
  std::optional<PlayOrderFile::Content> m_shown;
  std::optional<PlayOrderFile::Content> m_held;
  QString m_earlierAt;
  int m_resetObserver = 0;
};
