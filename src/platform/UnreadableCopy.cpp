#include "platform/UnreadableCopy.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kMostCopies = 100;

// The names of the file and of its copies, as the system takes them.
QByteArray copyName(const QString& path, int n) {
  return QFile::encodeName(path + QStringLiteral(".unreadable") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)));
}

// A plain file, opened for reading without following a link; a pipe or
// device put there meanwhile is closed again at once, never waited on.
int openPlain(const QByteArray& name, struct stat& info) {
  const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool readWhole(int fd, QByteArray& into, qint64 size) {
  into.resize(size);
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, into.data() + done, size_t(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// The earlier copy at name holds the bytes of the file (open as fd), both
// small enough to be compared.
bool sameSmallFile(int fd, const struct stat& file, const QByteArray& name) {
  struct stat seen{};
  if (::lstat(name.constData(), &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_size != file.st_size ||
      file.st_size > UnreadableCopy::kMostComparedBytes)
    return false;
  struct stat other{};
  const int copy = openPlain(name, other);
  if (copy < 0) return false;
  QByteArray a, b;
  const bool same = other.st_size == file.st_size && ::lseek(fd, 0, SEEK_SET) == 0 &&
                    readWhole(fd, a, file.st_size) && readWhole(copy, b, file.st_size) && a == b;
  ::close(copy);
  return same;
}

// Renames without replacing anything at to; where the file system has no
// such rename, a plain one once nothing is seen there.
int moveToFreeName(const QByteArray& from, const QByteArray& to) {
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  struct stat taken{};
  if (::lstat(to.constData(), &taken) == 0) return EEXIST;
  return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

}  // namespace

QString UnreadableCopy::keep(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat seen{};
  if (::lstat(name.constData(), &seen) != 0 || !S_ISREG(seen.st_mode)) return {};
  struct stat file{};
  const int fd = openPlain(name, file);
  if (fd < 0) return {};
  // The copy keeps the file's own inode: made private before it moves (a
  // file that then cannot move stays private too).
  ::fchmod(fd, S_IRUSR | S_IWUSR);
  QString kept;
  for (int n = 1; n <= kMostCopies && kept.isEmpty(); ++n) {
    const QByteArray copy = copyName(path, n);
    if (sameSmallFile(fd, file, copy)) {
      if (::rename(name.constData(), copy.constData()) != 0) break;
    } else if (const int error = moveToFreeName(name, copy); error == EEXIST) {
      continue;
    } else if (error != 0) {
      break;
    }
    kept = QFile::decodeName(copy);
  }
  ::close(fd);
  return kept;
}

}  // namespace platform
