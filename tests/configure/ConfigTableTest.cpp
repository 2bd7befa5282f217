// The table builder of the configuration pages: where it puts the header,
// the scroll view and the rows, and the cells it hands the pages; and the
// table of page kinds the factory and the frame read.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <typeinfo>

#include "configure/ConfigTable.h"
#include "configure/ConfigureItemBaseView.h"
#include "configure/ConfigurePageFactory.h"
#include "configure/ConfigurePageKinds.h"
#include "configure/DVRLocalItemView.h"
#include "configure/ROV3AlarmItemView.h"
#include "configure/ROV3PTZItemView.h"
#include "configure/records/ConfigPageTag.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSScrollView.h"
#include "ui/CHECKBOXNOTIFY.h"
#include "ui/NSColorView.h"

using platform::Rect;
using platform::ViewFrame;

namespace {

// An empty delegate: the choose-all test needs only its address, to see that the box was given the
// listener it was built with.
struct Listener : CHECKBOXNOTIFY {
  void CheckBoxNotify(int32_t) override {}
};

// Looks at direct children only and gives null for none as well as for several, so one call can
// prove both that a single scroll view was added and that an unscrolled table added none.
BaseNSScrollView* scrollOf(QWidget& parent) {
  const auto scrolls = parent.findChildren<BaseNSScrollView*>(Qt::FindDirectChildrenOnly);
  return scrolls.size() == 1 ? scrolls.front() : nullptr;
}

// The widths add up to the 600 points of the parents, so the columns start at 0, 100 and 300.
QList<ConfigTable::Column> threeColumns() { return {{"A", 100}, {"B", 200}, {"C", 300}}; }

}  // namespace

// Uses the default layout. Coordinates grow upwards, which is why row 0 has the largest y: 720 -
// 36 = 684.
TEST(ConfigTableTest, ScrolledRowsStandUnderTheHeaderFromTheTop) {
  QWidget parent;
  ViewFrame::setFrame(&parent, {0, 0, 600, 400});
  const ConfigTable t = ConfigTable::build(&parent, {0, 0, 600, 400}, threeColumns(), 20);
  ASSERT_TRUE(t.valid());
  BaseNSScrollView* scroll = scrollOf(parent);
  ASSERT_NE(scroll, nullptr);
  // The header takes the top 40 of the 400 points, which leaves 360 for the scroll view beneath
  // it.
  EXPECT_EQ(ViewFrame::frame(scroll), (Rect{0, 0, 600, 360}));
  EXPECT_EQ(scroll->documentView(), t.document());
  // 20 rows of 36 points are higher than the 360 visible.
  EXPECT_EQ(ViewFrame::frame(t.document()), (Rect{0, 0, 600, 720}));
  EXPECT_EQ(t.rowY(0), 684);
  EXPECT_EQ(t.rowY(19), 0);
  EXPECT_EQ(t.columnX(2), 300);
  EXPECT_EQ(t.columnWidth(1), 200);
  EXPECT_EQ(t.columnWidth(3), 0);  // no such column
  // The inset of 10 comes off both sides: x is 100 + 10 and the width 200 - 20. The y is the row's
  // 684 plus a lift of 3.
  EXPECT_EQ(t.cell(1, 0, 10), (Rect{110, 687, 180, 30}));
  // Column 2 is 300 wide, so a width of 90 leaves 105 on each side: 300 + 105 = 405. Row 1 starts
  // at 648, plus the lift of 3.
  EXPECT_EQ(t.centred(2, 1, 90), (Rect{405, 651, 90, 30}));
  // With a height of its own the cell is centred in the row: (36 - 22) / 2 = 7 above 648.
  EXPECT_EQ(t.centred(0, 1, 100, 22), (Rect{0, 655, 100, 22}));
}

// Three rows and the bottom room need only 3 * 36 + 10 = 118 points, less than the 305 visible.
// The document is stretched to the visible height so that the rows still hang from the top instead
// of sinking to the bottom.
TEST(ConfigTableTest, AShortTableFillsTheVisiblePart) {
  QWidget parent;
  ViewFrame::setFrame(&parent, {0, 0, 600, 400});
  ConfigTable::Layout layout;
  layout.gap = 5;
  layout.documentInset = 15;
  layout.bottomRoom = 10;
  const ConfigTable t = ConfigTable::build(&parent, {0, 50, 600, 350}, threeColumns(), 3, layout);
  ASSERT_TRUE(t.valid());
  // The gap comes off the height together with the header: 350 - 40 - 5 = 305.
  EXPECT_EQ(ViewFrame::frame(scrollOf(parent)), (Rect{0, 50, 600, 305}));
  EXPECT_EQ(ViewFrame::frame(t.document()), (Rect{0, 0, 585, 305}));
  // Counted from the stretched document, 305 - 36, not from the height of the rows.
  EXPECT_EQ(t.rowY(0), 269);
}

TEST(ConfigTableTest, RowTitlesChooseAllAndLines) {
  QWidget parent;
  ViewFrame::setFrame(&parent, {0, 0, 600, 400});
  const ConfigTable t = ConfigTable::build(&parent, {0, 0, 600, 400}, threeColumns(), 3);
  ASSERT_TRUE(t.valid());
  BaseNSLable* number = t.addRowNumber(1);
  ASSERT_NE(number, nullptr);
  // Rows are counted from 0 but numbered from 1 for the operator.
  EXPECT_EQ(number->stringValue(), "2");
  EXPECT_EQ(ViewFrame::frame(number), (Rect{0, 291, 100, 30}));
  Listener listener;
  BaseNSCheckBox* all = t.addChooseAll(2, "All", 77, &listener);
  ASSERT_NE(all, nullptr);
  // The box starts 4 points into the first column and is 4 narrower, so it still ends at the
  // column's edge of 100. Row 2 starts at 360 - 108 = 252, plus the lift of 3.
  EXPECT_EQ(ViewFrame::frame(all), (Rect{4, 255, 96, 30}));
  EXPECT_FALSE(all->GetCheckState());
  EXPECT_EQ(all->delegate(), &listener);
  EXPECT_EQ(all->tag(), 77);
}

TEST(ConfigTableTest, UnscrolledRowsFollowTheHeaderInTheParent) {
  QWidget parent;
  ViewFrame::setFrame(&parent, {0, 0, 600, 800});
  ConfigTable::Layout layout;
  layout.scrolled = false;
  layout.headerHeight = 30;
  layout.rowHeight = 40;
  layout.lift = 0;
  // Without a scroll view the rectangle is the header's alone; the rows go below it in the
  // parent's own coordinates, the first at 500 - 40 = 460.
  const ConfigTable t = ConfigTable::build(&parent, {20, 500, 560, 30}, threeColumns(), 4, layout);
  ASSERT_TRUE(t.valid());
  EXPECT_EQ(t.document(), &parent);
  EXPECT_EQ(scrollOf(parent), nullptr);
  EXPECT_EQ(t.rowY(0), 460);
  EXPECT_EQ(t.columnX(0), 20);
  // The column positions include the header's left edge: 20 + 100 + 10 = 130. With a lift of 0 the
  // cell starts right at the row's y, 460 - 40.
  EXPECT_EQ(t.cell(1, 1, 10), (Rect{130, 420, 180, 30}));
}

TEST(ConfigTableTest, WithoutAParentNothingIsBuilt) {
  EXPECT_FALSE(ConfigTable::build(nullptr, {0, 0, 600, 400}, threeColumns(), 3).valid());
}

TEST(ConfigurePageKindsTest, EachTagHasOneKindAndTheFactoryMakesIt) {
  std::set<int> tags;
  for (const auto& kind : ConfigurePageKinds::all()) {
    EXPECT_TRUE(tags.insert(kind.tag).second) << kind.tag;
    // Compares addresses, so the lookup has to return the entry of the table itself, not an equal
    // copy. A duplicate tag would fail here too, for the later entry.
    EXPECT_EQ(ConfigurePageKinds::find(kind.tag), &kind);
  }
  using configure::ConfigPageTag;
  struct Case {
    int tag;
    // The lambdas capture nothing, so they convert to plain function pointers. A null page makes
    // the cast give null, and the case fails without a crash.
    bool (*isKind)(ConfigureItemBaseView*);
  };
  const Case cases[] = {
      {ConfigPageTag::Local, [](ConfigureItemBaseView* p) { return dynamic_cast<DVRLocalItemView*>(p) != nullptr; }},
      {ConfigPageTag::Alarm, [](ConfigureItemBaseView* p) { return dynamic_cast<ROV3AlarmItemView*>(p) != nullptr; }},
      {ConfigPageTag::PTZ, [](ConfigureItemBaseView* p) { return dynamic_cast<ROV3PTZItemView*>(p) != nullptr; }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ConfigureItemBaseView> page(ConfigurePageFactory::CreatePage(c.tag, {0, 0, 800, 600}));
    EXPECT_TRUE(c.isKind(page.get())) << c.tag;
  }
  // A sub-entry has no page of its own: the bare base answers it.
  EXPECT_EQ(ConfigurePageKinds::find(ConfigPageTag::AlarmMotion), nullptr);
  std::unique_ptr<ConfigureItemBaseView> bare(ConfigurePageFactory::CreatePage(ConfigPageTag::AlarmMotion, {0, 0, 800, 600}));
  const ConfigureItemBaseView& bareView = *bare;
  // Compares the exact dynamic type; a dynamic_cast to the base would also accept every derived
  // page.
  EXPECT_EQ(typeid(bareView), typeid(ConfigureItemBaseView));
}
