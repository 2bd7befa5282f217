#pragma once

#include <vector>

namespace configure {

// The configuration tree of one device: which entries it has (only Local
// unless the device is a ROV3 recorder, no master stream, video loss, sub
// stream or PTZ entries on an NVR), which groups are open, and the rows that
// follow from both, top to bottom.
class ConfigTree {
 public:
  struct Entry {
    int tag = 0;
    std::vector<int> subTags;
    bool expanded = false;
  };
  struct Row {
    int tag = 0;
    bool subEntry = false;
    bool group = false;
    bool expanded = false;
    bool operator==(const Row&) const = default;
  };

  void build(int serverType, bool nvr);
  const std::vector<Entry>& entries() const { return m_entries; }
  std::vector<Row> rows() const;
  // Opens or closes a group; false when the tag is no group of the tree.
  bool toggle(int groupTag);
  bool contains(int tag) const;
  // The most rows a tree can show (every group of a recorder open).
  static constexpr int kMaxRows = 27;

 private:
  std::vector<Entry> m_entries;
};

}  // namespace configure
