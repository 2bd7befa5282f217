// Feeds arbitrary bytes as a play order file: whatever it holds, what the
// live page takes from it has a visible page 0-3, at most four pages and
// only records with a device and a channel 0-31; writing that out and
// reading it again gives the same records.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "live/PlayOrderFile.h"
#include "platform/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<platform::PlistValue> root = platform::Plist::parse(bytes);
  if (!root) return 0;
  const PlayOrderFile::Content content = PlayOrderFile::FromPlist(*root);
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
  return 0;
}
