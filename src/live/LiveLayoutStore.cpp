/*
 * Carries the live layout between page openings, through the play order file or, once holding has
 * begun, in memory. A page calls Open, then Shown with what it displays, then Close with its final
 * layout. The first shown layout is the baseline, and a held layout is written at quit only if it
 * differs from that. Before such a write the file's earlier bytes must have been kept under
 * another name.
 */
#include "live/LiveLayoutStore.h"

#include "platform/NotificationCenter.h"
#include "platform/Plist.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcLiveLayout, "cms.live.layout", QtWarningMsg)

namespace {

constexpr int kMostEarlierNames = 100;

bool nameTaken(const QByteArray& name) {
  // lstat looks at the name itself, so a symbolic link whose target is gone also counts as taken.
  struct stat seen{};
  return ::lstat(name.constData(), &seen) == 0;
}

}  // namespace

LiveLayoutStore::LiveLayoutStore() {
  // A reset account takes the layout file with it, and what the run held.
  m_resetObserver = platform::NotificationCenter::instance().addObserver(
      QString::fromLatin1(platform::NotificationCenter::kResetAccount), nullptr, [this] { Forget(); });
}

LiveLayoutStore::~LiveLayoutStore() { platform::NotificationCenter::instance().removeObserver(m_resetObserver); }

LiveLayoutStore::Opened LiveLayoutStore::Open(bool deviceListUnreadable) {
  m_pageOpen = true;
  // Once a layout is held, later openings get it back without touching the file.
  if (m_hold && m_held) return {m_held, {}};
  Opened opened;
  opened.content = PlayOrderFile::Read(PlayOrderFile::FilePath(), &opened.read);
  // Being kept at its original path means the unreadable file was not moved aside. Both flags are
  // only ever switched on, so one bad reading holds for the run.
  m_keptInPlace = m_keptInPlace || (opened.read.unreadable && opened.read.keptAt == PlayOrderFile::FilePath());
  m_hold = m_hold || deviceListUnreadable || m_keptInPlace;
  return opened;
}

void LiveLayoutStore::Shown(const PlayOrderFile::Content& layout) {
  if (m_hold && !m_shown) m_shown = layout;
}

LiveLayoutStore::CloseResult LiveLayoutStore::Close(const PlayOrderFile::Content& layout) {
  m_pageOpen = false;
  if (!m_hold) return {PlayOrderFile::Write(layout) ? Closed::Written : Closed::WriteFailed, {}};
  m_held = layout;
  // During quit this is the last chance to write, as Quit left the work to the open page.
  if (m_quitting) {
    WriteChanged();
    return {Closed::Held, {}};
  }
  // The earlier bytes are kept once, at the first change. If keeping them fails, m_earlierAt stays
  // empty and the next close tries again.
  if (m_keptInPlace || !Changed() || !m_earlierAt.isEmpty() || !QFile::exists(PlayOrderFile::FilePath()))
    return {Closed::Held, {}};
  m_earlierAt = KeepEarlier(PlayOrderFile::FilePath());
  qCInfo(lcLiveLayout).noquote() << "live layout changed; it is held until quit, the file's bytes are kept as"
                                 << m_earlierAt;
  return {m_earlierAt.isEmpty() ? Closed::Held : Closed::HeldChanged, m_earlierAt};
}

void LiveLayoutStore::Quit() {
  m_quitting = true;
  // With a page still open its latest layout is not known yet, so the write waits for Close.
  if (!m_pageOpen) WriteChanged();
}

bool LiveLayoutStore::Changed() const { return m_held && m_shown && *m_held != *m_shown; }

// The file's bytes get a name of their own first; where they cannot, the
// file is left as it is, so that what the operator had stays.
void LiveLayoutStore::WriteChanged() {
  if (!m_hold || m_keptInPlace || !Changed()) return;
  const QString path = PlayOrderFile::FilePath();
  if (m_earlierAt.isEmpty() && QFile::exists(path)) m_earlierAt = KeepEarlier(path);
  // An empty name has two causes: no file existed, and writing may go on, or its bytes could not
  // be kept, and it must not.
  if (m_earlierAt.isEmpty() && QFile::exists(path)) {
    qCWarning(lcLiveLayout) << "live layout not written at quit: the file's bytes could not be kept beside it";
    return;
  }
  if (!PlayOrderFile::Write(*m_held)) return;
  // The written layout becomes the new baseline, so a repeated call finds no change.
  m_shown = m_held;
  if (m_earlierAt.isEmpty()) {
    qCWarning(lcLiveLayout) << "live layout written at quit";
  } else {
    qCWarning(lcLiveLayout).noquote() << "live layout written at quit; what the file held is kept as" << m_earlierAt;
  }
}

// The hold flags stay set, so the run goes on holding; the next opening reads the file and its
// layout becomes the new baseline.
void LiveLayoutStore::Forget() {
  m_shown.reset();
  m_held.reset();
  m_earlierAt.clear();
}

QString LiveLayoutStore::KeepEarlier(const QString& path) {
  const QByteArray from = QFile::encodeName(path);
  for (int n = 1; n <= kMostEarlierNames; ++n) {
    const QString name = path + QStringLiteral(".earlier") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
    const QByteArray to = QFile::encodeName(name);
    if (nameTaken(to)) continue;
    // link refuses an existing name, so nothing is overwritten even if the name was taken since
    // the check. Both names share one file, so the old bytes last only while writing replaces the
    // file instead of changing it in place.
    if (::link(from.constData(), to.constData()) == 0) return name;
    if (errno == EEXIST) continue;
    // A folder that takes no second names: a copy, as small as a file the
    // layout's reader takes.
    if (QFile(path).size() > platform::Plist::kMaxFileBytes || !QFile::copy(path, name)) return {};
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return name;
  }
  return {};
}
