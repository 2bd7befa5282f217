/*
 * Turns the live layout into a property list and back, and stores it on disk. Saving runs from
 * Write through ToPlist to the plist writer; loading runs from Read through FromPlist to one parse
 * per page and one per tile record. Damage is contained at the smallest level: a bad record is
 * dropped, a bad page becomes an empty entry, and only a root that is not an array fails the whole
 * read. Nothing is held between calls.
 */
#include "live/PlayOrderFile.h"

#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"
#include "platform/TextInteger.h"
#include "platform/UnreadableCopy.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlayOrder, "cms.live.playorder", QtWarningMsg)

using platform::PlistValue;

namespace {

// Inclusive: channel 31 is kept, 32 is dropped.
constexpr int32_t kMaxRecordChannel = 31;

// Decimal text as the file writes it; a plain number is taken as well.
std::optional<int32_t> DecimalEntry(const PlistValue& value) {
  if (value.isString()) return platform::TextInteger::value(value.toString());
  if (value.kind() == PlistValue::Kind::Integer) {
    const int64_t number = value.toInteger();
    // Checked before the cast, which would otherwise wrap: 4294967297 would come out as 1.
    if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(number);
  }
  return std::nullopt;
}

// Stricter than DecimalEntry: channel and server type must be stored as integers, so the text "5"
// is refused here though it would pass as a page mode.
bool IsInteger(const PlistValue& value) { return value.kind() == PlistValue::Kind::Integer; }

}  // namespace

QString PlayOrderFile::FilePath() { return platform::Paths::preferencesDir() + QStringLiteral("/PlayOrderList.plist"); }

// Entry 0 is the visible page and page i goes to entry i + 1, the offset FromPlist relies on. Only
// the pages present in the content are written; a short list is not padded to four.
PlistValue PlayOrderFile::ToPlist(const Content& content) {
  PlistValue root = PlistValue::array();
  root.append(PlistValue::string(QString::number(content.visiblePage)));
  for (const std::optional<Page>& entry : content.pages) {
    // A page without an entry is written as an empty one, so the later
    // pages keep their places.
    const Page page = entry.value_or(Page{});
    PlistValue records = PlistValue::array();
    for (const TileRecord& record : page.records) {
      records.append(PlistValue::array({PlistValue::string(record.uuid), PlistValue::integer(record.channel),
                                        PlistValue::string(record.deviceName), PlistValue::string(record.mac),
                                        PlistValue::integer(record.serverType)}));
    }
    root.append(PlistValue::array({PlistValue::string(QString::number(page.mode)), std::move(records)}));
  }
  return root;
}

PlayOrderFile::Content PlayOrderFile::FromPlist(const PlistValue& root) {
  Content content;
  if (!root.isArray() || root.items().empty()) return content;
  const PlistValue::Array& entries = root.items();
  const std::optional<int32_t> visible = DecimalEntry(entries[0]);
  // "3" is taken, while "4", "-1" or text that is no number leaves the default page 0.
  if (visible && *visible >= 0 && *visible < kPages) content.visiblePage = *visible;
  // A skipped page is still pushed, as an empty optional, so indexes hold: if entry 2 is bad,
  // pages[1] is empty and entry 3 still becomes pages[2]. Entries after the fourth page are
  // ignored.
  for (size_t i = 1; i < entries.size() && i <= kPages; ++i) content.pages.push_back(PageFromPlist(entries[i]));
  return content;
}

std::optional<PlayOrderFile::Page> PlayOrderFile::PageFromPlist(const PlistValue& entry) {
  if (!entry.isArray() || entry.items().size() != 2) {
    qCWarning(lcPlayOrder) << "play order page entry skipped";
    return std::nullopt;
  }
  const std::optional<int32_t> mode = DecimalEntry(entry.items()[0]);
  const PlistValue& records = entry.items()[1];
  if (!mode || !records.isArray()) {
    qCWarning(lcPlayOrder) << "play order page entry skipped";
    return std::nullopt;
  }
  Page page;
  page.mode = *mode;
  // Dropped records leave no gap: A, free, B reads back as A, B, so an index in records is not a
  // tile's place in the grid.
  for (const PlistValue& item : records.items())
    if (std::optional<TileRecord> record = RecordFromPlist(item)) page.records.push_back(*record);
  return page;
}

std::optional<TileRecord> PlayOrderFile::RecordFromPlist(const PlistValue& entry) {
  // Values after the fifth are ignored rather than refused.
  if (!entry.isArray() || entry.items().size() < 5) return std::nullopt;
  const PlistValue::Array& v = entry.items();
  if (!v[0].isString() || !IsInteger(v[1]) || !v[2].isString() || !v[3].isString() || !IsInteger(v[4]))
    return std::nullopt;
  TileRecord record;
  record.uuid = v[0].toString();
  if (record.uuid == TileRecord::freeUUID()) return std::nullopt;  // an empty tile
  const int64_t channel = v[1].toInteger();
  if (channel < 0 || channel > kMaxRecordChannel) return std::nullopt;
  const int64_t serverType = v[4].toInteger();
  if (serverType < INT32_MIN || serverType > INT32_MAX) return std::nullopt;
  record.channel = static_cast<int32_t>(channel);
  record.deviceName = v[2].toString();
  record.mac = v[3].toString();
  record.serverType = static_cast<int32_t>(serverType);
  return record;
}

std::optional<PlayOrderFile::Content> PlayOrderFile::Read(const QString& path, ReadOutcome* outcome) {
  QString error;
  const std::optional<PlistValue> root = platform::Plist::readFile(path, &error);
  if (root && root->isArray()) return FromPlist(*root);
  // Tested only after the read failed, to tell a missing file, which is normal and silent, from
  // one that is there but unusable. The outcome is written only in the second case, so the caller
  // must pass it in freshly initialised.
  if (!QFileInfo::exists(path)) return std::nullopt;
  const QString copy = platform::UnreadableCopy::keep(path);
  // An empty result means the file was not moved, so the original path is reported instead.
  const QString keptAt = copy.isEmpty() ? path : copy;
  qCWarning(lcPlayOrder).noquote() << QStringLiteral("play order file could not be read (%1); kept as %2")
                                          .arg(root ? QStringLiteral("not an array") : error, keptAt);
  if (outcome) *outcome = {true, keptAt};
  return std::nullopt;
}

bool PlayOrderFile::Write(const Content& content, const QString& path) {
  // The file names devices and their MACs: kept private to the user.
  if (platform::Plist::writeXml(path, ToPlist(content), platform::Plist::FileMode::Private)) return true;
  qCWarning(lcPlayOrder) << "Write play order failed";
  return false;
}
