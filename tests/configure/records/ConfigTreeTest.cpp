/*
 * Pins down the configuration page tree: which rows it shows, how page tags relate to their
 * groups, and what choosing an entry leads to. The cases share one numbering, with top entries 1
 * to 9 and sub-entries 10 to 27 under groups 4 to 8. A tree is built from a server type and an NVR
 * flag before it is toggled or read. The decision cases need no tree, as their result follows from
 * the chosen tag, the previous tag and a set of conditions.
 */
#include <gtest/gtest.h>

#include "configure/records/ConfigDetailChoice.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigTree.h"

using namespace configure;

namespace {
std::vector<int> tagsOf(const ConfigTree& tree) {
  std::vector<int> tags;
  for (const auto& row : tree.rows()) tags.push_back(row.tag);
  return tags;
}
// Toggling flips a group, so this opens everything only while all groups are still closed, as they
// are right after build.
void openAll(ConfigTree& tree) {
  for (const auto& entry : tree.entries()) {
    if (ConfigPageTag::isGroup(entry.tag)) tree.toggle(entry.tag);
  }
}
}  // namespace

TEST(ConfigTree, EntriesByServerTypeAndNvrFlag) {
  struct Case {
    int serverType;
    bool nvr;
    bool open;
    std::vector<int> rows;
  };
  // For type 6 the NVR flag takes out sub-entries 10, 20 and 24 and the whole of group 8 with 26
  // and 27, so the open tree shrinks from 27 rows to 21.
  const Case cases[] = {
      {0, false, true, {1}},
      {4, false, true, {1}},
      {5, false, true, {1}},
      {7, false, true, {1}},
      {6, false, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {6, true, false, {1, 2, 3, 4, 5, 6, 7, 9}},
      {6, false, true, {1, 2, 3, 4, 10, 11, 12, 5, 13, 14, 15, 6, 16, 17, 18, 19, 20, 21, 22, 23, 7, 24, 25, 8, 26, 27, 9}},
      {6, true, true, {1, 2, 3, 4, 11, 12, 5, 13, 14, 15, 6, 16, 17, 18, 19, 21, 22, 23, 7, 25, 9}},
  };
  for (const auto& c : cases) {
    ConfigTree tree;
    tree.build(c.serverType, c.nvr);
    if (c.open) openAll(tree);
    EXPECT_EQ(tagsOf(tree), c.rows) << c.serverType << c.nvr << c.open;
  }
  // The largest tree is type 6 without NVR, all groups open: 9 top entries and 18 sub-entries. A
  // new entry has to raise kMaxRows too.
  ConfigTree full;
  full.build(6, false);
  openAll(full);
  EXPECT_EQ(static_cast<int>(full.rows().size()), ConfigTree::kMaxRows);
}

TEST(ConfigTree, RowsMarkGroupsAndSubEntries) {
  ConfigTree tree;
  tree.build(6, false);
  EXPECT_TRUE(tree.toggle(5));
  EXPECT_FALSE(tree.toggle(2));
  EXPECT_FALSE(tree.toggle(13));
  const auto rows = tree.rows();
  // After the tag, the flags mark a sub-entry, a group and an open group. Tag 5 sits at index 4
  // and its first sub-entry, 13, follows directly.
  EXPECT_EQ(rows[4], (ConfigTree::Row{5, false, true, true}));
  EXPECT_EQ(rows[5], (ConfigTree::Row{13, true, false, false}));
  EXPECT_EQ(rows[3], (ConfigTree::Row{4, false, true, false}));
  EXPECT_TRUE(tree.toggle(5));
  EXPECT_EQ(tree.rows().size(), 9u);
  // Group 8 is closed here, so contains answers for the entries of the tree and not just for its
  // visible rows.
  EXPECT_TRUE(tree.contains(27));
  ConfigTree nvr;
  nvr.build(6, true);
  EXPECT_FALSE(nvr.contains(8));
  EXPECT_FALSE(nvr.contains(24));
}

TEST(ConfigPageTag, GroupsOpenOnTheirFirstSubPage) {
  // The NVR flag skips the pages an NVR lacks, so group 4 opens on 11 instead of 10. A tag without
  // sub-pages, such as 12 or 1, comes back unchanged.
  const struct {
    int tag;
    bool nvr;
    int page;
  } cases[] = {{4, false, 10}, {4, true, 11}, {5, false, 13}, {6, true, 16}, {7, false, 24},
               {7, true, 25},  {8, false, 26}, {8, true, 26}, {12, false, 12}, {1, true, 1}};
  for (const auto& c : cases) EXPECT_EQ(ConfigPageTag::firstSubPage(c.tag, c.nvr), c.page) << c.tag << c.nvr;
  EXPECT_EQ(ConfigPageTag::groupOf(23), 6);
  EXPECT_EQ(ConfigPageTag::groupOf(9), 0);
  EXPECT_EQ(ConfigPageTag::titleKey(13), "Configure_Schedule_UI_Schedule");
  EXPECT_EQ(ConfigPageTag::imageName(1), "cfg_localset.png");
  EXPECT_TRUE(ConfigPageTag::titleKey(28).isEmpty());
}

TEST(ConfigDetailChoice, ChecksThenModeThenPage) {
  using R = ConfigDetailChoice::Refusal;
  using A = ConfigDetailChoice::Action;
  using C = ConfigDetailChoice::Conditions;
  const C inside{true, true, 0x7FF, true, false};
  const C outside{true, true, 0x7FF, false, false};
  struct Case {
    const char* name;
    int tag, old;
    C c;
    ConfigDetailChoice out;
  };
  const Case cases[] = {
      {"offline", 2, 1, {true, false, 0xFFFF, true, false}, {R::Offline, A::None, 0, 0, 2}},
      {"offline local", 1, 1, {true, false, 0, false, false}, {R::None, A::ShowLocal, 0, 0, 1}},
      {"unknown device passes", 2, 1, {false, false, 0xFFFF, false, false}, {R::None, A::EnterConfigure, 0, 0, 2}},
      {"no setup right", 2, 1, {true, true, 0xFF, true, false}, {R::NoAuthority, A::None, 0, 0, 2}},
      {"no right test for users", 9, 1, {true, true, 0, true, false}, {R::None, A::OpenPage, 9, 0, 9}},
      {"no right test for local", 1, 2, {true, true, 0, true, false}, {R::None, A::ShowLocal, 0, 0, 1}},
      {"outside enters", 13, 1, outside, {R::None, A::EnterConfigure, 0, 0, 13}},
      {"outside local", 1, 13, outside, {R::None, A::ShowLocal, 0, 0, 1}},
      {"basic", 2, 1, inside, {R::None, A::OpenPage, 2, 0, 2}},
      {"group without query", 5, 1, inside, {R::None, A::OpenPage, 5, 0, 5}},
      {"ptz group", 8, 1, inside, {R::None, A::OpenPage, 8, 26, 26}},
      {"ptz on nvr", 8, 1, {true, true, 0x7FF, true, true}, {R::None, A::None, 0, 0, 8}},
      {"same group keeps", 12, 11, inside, {R::None, A::KeepPage, 4, 12, 12}},
      {"a group click is no sub-entry", 14, 5, inside, {R::None, A::OpenPage, 5, 14, 14}},
      {"other group opens", 13, 11, inside, {R::None, A::OpenPage, 5, 13, 13}},
      {"ptz entry", 27, 26, inside, {R::None, A::KeepPage, 8, 27, 27}},
      {"ptz entry on nvr", 27, 2, {true, true, 0x7FF, true, true}, {R::None, A::None, 0, 0, 27}},
      {"unknown tag", 28, 1, inside, {R::None, A::None, 0, 0, 28}},
  };
  for (const auto& c : cases) EXPECT_EQ(ConfigDetailChoice::decide(c.tag, c.old, c.c), c.out) << c.name;
}
