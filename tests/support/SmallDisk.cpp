/*
 * Mounts a size-limited tmpfs for a test and takes it down again. The constructor makes the
 * folder, has PrivateMounts() detach the thread from the machine's mounts, then mounts; a failure
 * at either of these last two steps leaves its reason in m_error and m_mounted false.
 */
#include "SmallDisk.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace testenv {

namespace {

QString Failure(const char* what) { return QString("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno))); }

// Once per process: this thread leaves the machine's mount namespace, and
// nothing mounted from here on is seen outside the test process.
bool PrivateMounts(QString* error) {
  static int state = 0;  // 0 untried, 1 done, -1 failed
  static QString reason;
  if (state == 0) {
    // A new namespace starts as a copy whose shared mounts still propagate, so without MS_PRIVATE
    // the tmpfs could show up on the host.
    if (unshare(CLONE_NEWNS) != 0) {
      reason = Failure("unshare of the mount namespace");
    } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      reason = Failure("making the mounts private");
    }
    state = reason.isEmpty() ? 1 : -1;
  }
  *error = reason;
  return state == 1;
}

}  // namespace

SmallDisk::SmallDisk(uint64_t bytes, const QString& at, bool readOnly) : m_path(at.isEmpty() ? scratchDir("smalldisk") : at) {
  QDir().mkpath(m_path);
  if (!PrivateMounts(&m_error)) return;
  const QByteArray options = "size=" + QByteArray::number(qulonglong(bytes)) + ",mode=0700";
  const unsigned long flags = MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
  if (mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", flags, options.constData()) != 0) {
    m_error = Failure("mounting a tmpfs");
    return;
  }
  m_mounted = true;
}

SmallDisk::~SmallDisk() {
  // A mount point cannot be removed, so the detach comes first; MNT_DETACH works even with files
  // still open.
  if (m_mounted) umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
  QDir().rmdir(m_path);
}

}  // namespace testenv
