// Feeds arbitrary bytes as the play order file (PlayOrderList.plist), read
// from the disk as the live page reads it: whatever it holds, what the live
// page takes from it has a visible page 0-3, at most four pages and only
// records with a device and a channel 0-31, and writing that out and reading
// it again gives the same records. A file that cannot be read is moved
// aside whole, and the outcome says where.
#include "FileFuzz.h"
#include "live/PlayOrderFile.h"
#include "platform/Plist.h"

#include <QByteArray>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

void CheckContent(const PlayOrderFile::Content& content) {
  if (content.visiblePage < 0 || content.visiblePage >= PlayOrderFile::kPages) __builtin_trap();
  if (content.pages.size() > size_t(PlayOrderFile::kPages)) __builtin_trap();
  for (const auto& page : content.pages) {
    if (!page) continue;
    for (const TileRecord& record : page->records)
      if (!record.busy() || record.channel < 0 || record.channel > 31) __builtin_trap();
  }
  const PlayOrderFile::Content again = PlayOrderFile::FromPlist(PlayOrderFile::ToPlist(content));
  for (size_t i = 0; i < content.pages.size(); ++i) {
    if (content.pages[i] && (!again.pages[i] || again.pages[i]->records != content.pages[i]->records))
      __builtin_trap();
  }
}

QByteArray BytesAt(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  filefuzz::init(argc, argv, "playorder");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = PlayOrderFile::FilePath();
  const QString copy = path + QStringLiteral(".unreadable");
  // One copy at a time is enough.
  QFile::remove(copy);
  filefuzz::writeFile(path, data, size);
  PlayOrderFile::ReadOutcome outcome;
  const std::optional<PlayOrderFile::Content> content = PlayOrderFile::Read(path, &outcome);
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<platform::PlistValue> root = platform::Plist::parse(bytes);
  const bool readable = root && root->isArray();
  if (content.has_value() != readable || outcome.unreadable == readable) __builtin_trap();
  if (content) {
    if (*content != PlayOrderFile::FromPlist(*root)) __builtin_trap();
    CheckContent(*content);
    if (!QFile::exists(path)) __builtin_trap();
  } else if (outcome.keptAt != copy || QFile::exists(path) || BytesAt(copy) != bytes) {
    // The unreadable file is kept under its copy name, byte for byte.
    __builtin_trap();
  }
  return 0;
}
