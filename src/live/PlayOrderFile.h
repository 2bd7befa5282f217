#pragma once

#include "live/TileRecord.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class PlistValue;
}

// PlayOrderList.plist: the visible page, then for each of the four pages its
// display mode and the records of its tiles in place order. The file is
// outside input: a visible page outside 0-3 reads as 0, a page entry that is
// not an array of two is skipped, and so is a tile record that is not five
// values of the right types with a channel 0-31. A file that is not a list
// at all is moved aside as it is read (UnreadableCopy).
class PlayOrderFile {
 public:
  static constexpr int32_t kPages = 4;

  struct Page {
    int32_t mode = 1;
    std::vector<TileRecord> records;
    bool operator==(const Page&) const = default;
  };
  struct Content {
    int32_t visiblePage = 0;
    // Entry i is page i; an entry left out of the file (or skipped) is none.
    std::vector<std::optional<Page>> pages;
    bool operator==(const Content&) const = default;
  };

  static QString FilePath();

  static platform::PlistValue ToPlist(const Content& content);
  // Keeps only the records a grid can take back: empty tiles are left out.
  static Content FromPlist(const platform::PlistValue& root);

  // What a read found besides the content: a file there that could not be
  // read (damaged, too large, not a list, not a file), and where it is kept
  // (its copy, or the file itself where it could not be moved).
  struct ReadOutcome {
    bool unreadable = false;
    QString keptAt;
  };
  // Nothing when the file is missing or unreadable; an unreadable one is
  // moved aside (UnreadableCopy).
  static std::optional<Content> Read(const QString& path = FilePath(), ReadOutcome* outcome = nullptr);
  // False (after the log line "Write play order failed") when writing failed.
  static bool Write(const Content& content, const QString& path = FilePath());

 private:
  static std::optional<Page> PageFromPlist(const platform::PlistValue& entry);
  static std::optional<TileRecord> RecordFromPlist(const platform::PlistValue& entry);
};
