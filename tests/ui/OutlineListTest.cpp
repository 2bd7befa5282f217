/*
 * Checks an outline list of two levels, groups and their children, which NSMyOutLineView lays out
 * as flat rows. On reloadData the list asks its delegate for counts, titles and views; Devices is
 * that delegate, and it also records the selection and drag events it gets back. List joins the
 * two in a window and exposes the rows as titles, ids and colours. A click on a group opens or
 * closes it and rebuilds the rows, while a click on a child only reports a selection. Frames are
 * measured from the bottom left, mouse positions from the top left.
 */
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "TestEnvironment.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseView_UI.h"
#include "ui/NSMyOutLineView.h"

using platform::Point;
using platform::Rect;
using platform::ViewFrame;

namespace {

// Groups "G0".."Gn" with the given child counts; children "Gi/j".
struct Devices : OUTLINE_VIEW_PROTOCOL {
  // One entry for each group, holding its child count. The list reads it while rebuilding, so a
  // change shows only after the next rebuild.
  QList<int> children;
  QStringList events;
  QList<Point> points;
  // Runs in the middle of a rebuild, each time a row's view is asked for, so a test can query the
  // list while it is half built.
  std::function<void()> duringViewRequest;

  int32_t myOutlineView(NSMyOutLineView*, const QString& item) override {
    // A null item stands for the root and gives the number of groups. With {2, 0, 3}, "G2" gives
    // 3, while "G2/1" gives 0 because children have no children; a group past the end gives 0 too.
    if (item.isNull()) return int32_t(children.size());
    const int g = item.mid(1).section('/', 0, 0).toInt();
    return item.contains('/') || g >= children.size() ? 0 : children[g];
  }
  QString myOutlineView(NSMyOutLineView*, int32_t child, const QString& ofItem) override {
    // Child 1 of the root becomes "G1", and child 0 of "G1" becomes "G1/0"; the count query above
    // reads the group number back out of this form.
    return ofItem.isNull() ? QString("G%1").arg(child) : QString("%1/%2").arg(ofItem).arg(child);
  }
  QWidget* myOutlineView(NSMyOutLineView*, const void*, const QString& item) override {
    if (duringViewRequest) duringViewRequest();
    auto* label = new QLabel(item);
    ViewFrame::setFrame(label, {4, 0, 150, 20});
    return label;
  }
  void myOutlineViewSelectionDidChange() override { events << "selection"; }
  void myOutlineView_Delegate_Item_Drag_Begin(const Point& p) override { note("begin", p); }
  void myOutlineView_Delegate_Item_Drag_Move(const Point& p) override { note("move", p); }
  void myOutlineView_Delegate_Item_Drag_End(const Point& p) override { note("end", p); }
  void note(const char* what, const Point& p) {
    events << what;
    points << p;
  }
};

struct List {
  ControlsWindow env{400, 400};
  Devices devices;
  // Members are initialised in the order they are declared, and this one needs env to exist
  // already.
  NSMyOutLineView* list = env.add(new NSMyOutLineView({0, 0, 200, 300}));

  explicit List(QList<int> children, bool withDelegate = true) {
    // The counts and the row height have to be in place before reloadData, which builds the rows
    // from them.
    devices.children = std::move(children);
    list->setRowHeight(30);
    if (withDelegate) list->setDelegate(&devices);
    list->reloadData();
  }
  QStringList titles() const {
    QStringList t;
    for (const OutLineViewItem& row : list->rows()) t << row.m_Title;
    return t;
  }
  QList<int32_t> ids() const {
    QList<int32_t> t;
    for (const OutLineViewItem& row : list->rows()) t << row.m_Id;
    return t;
  }
  // A Qt position in the middle of row r.
  QPoint rowPos(int r) const { return list->rows()[r].m_pItem->geometry().center(); }
  // rowPos is in the list's coordinates, so the mouse events go to the list and not to the row's
  // own view.
  void click(int r) { QTest::mouseClick(list, Qt::LeftButton, {}, rowPos(r)); }
  QColor colour(int r) const {
    NSColorView* v = list->rows()[r].m_pItem;
    return QColor::fromRgbF(v->red(), v->green(), v->blue());
  }
};

// Both sides of a comparison pass through fromRgbF and are rounded alike, so colours can be
// compared for equality.
const QColor kSelected = QColor::fromRgbF(0.82f, 0.82f, 0.82f);
const QColor kPlain = QColor::fromRgbF(0.5f, 0.45f, 0.38f);

}  // namespace

TEST(NSMyOutLineView, NoDelegateLeavesItEmpty) {
  List l({2, 3}, false);
  EXPECT_TRUE(l.list->rows().isEmpty());
  EXPECT_EQ(l.list->selectedRow(), -1);
  EXPECT_TRUE(l.list->itemAtRow(0).isNull());
  QTest::mouseClick(l.list, Qt::LeftButton);  // no delegate: no crash
}

TEST(NSMyOutLineView, FewRowsKeepTheHeightAndStartAtTheTop) {
  List l({2, 0, 1});
  EXPECT_EQ(l.titles(), QStringList({"G0", "G1", "G2"}));
  EXPECT_EQ(l.ids(), QList<int32_t>({1, 2, 3}));
  EXPECT_EQ(ViewFrame::frame(l.list).height, 300);
  // Counted from the bottom of a height of 300, row 0 starts at 300 - 30 = 270 and row 2 at 300 -
  // 3 * 30 = 210.
  EXPECT_EQ(ViewFrame::frame(l.list->rows()[0].m_pItem), (Rect{0, 270, 200, 30}));
  EXPECT_EQ(ViewFrame::frame(l.list->rows()[2].m_pItem), (Rect{0, 210, 200, 30}));
}

TEST(NSMyOutLineView, ClickingGroupsExpandsCollapsesAndNumbersChildren) {
  List l({2, 0, 3});
  l.click(2);  // G2
  EXPECT_EQ(l.titles(), QStringList({"G0", "G1", "G2", "G2/0", "G2/1", "G2/2"}));
  EXPECT_EQ(l.ids(), QList<int32_t>({1, 2, 3, 100, 101, 102}));
  EXPECT_TRUE(l.list->isExtended("G2"));
  l.click(0);  // G0 as well: child ids run on in display order
  // G2/0 had id 100 before and has 102 now. Opening a group higher up renumbers the children
  // below, so an id holds only until the next rebuild.
  EXPECT_EQ(l.ids(), QList<int32_t>({1, 100, 101, 2, 3, 102, 103, 104}));
  EXPECT_EQ(l.colour(0), kSelected);
  for (int r = 1; r < l.list->rows().size(); ++r) EXPECT_EQ(l.colour(r), kPlain) << r;
  l.click(0);  // collapse again
  EXPECT_EQ(l.titles(), QStringList({"G0", "G1", "G2", "G2/0", "G2/1", "G2/2"}));
  EXPECT_FALSE(l.list->isExtended("G0"));
  // A press reports "begin" at once, before it is known to be a click; a release without a move
  // then reports no "end".
  EXPECT_TRUE(l.devices.events.contains("begin"));
  EXPECT_FALSE(l.devices.events.contains("end"));
}

TEST(NSMyOutLineView, GroupWithoutChildrenRecordsNoExpansion) {
  List l({2, 0});
  l.click(1);
  EXPECT_FALSE(l.list->isExtended("G1"));
  EXPECT_EQ(l.titles(), QStringList({"G0", "G1"}));
  EXPECT_EQ(l.colour(1), kSelected);
}

TEST(NSMyOutLineView, ChildClickReportsSelectionAndQueriesAnswer) {
  List l({2, 3});
  // The rows are now G0, G1, G1/0, G1/1, G1/2, so row 3 is G1/1.
  l.click(1);  // expand G1
  // Opening the group left events of its own, which would mix with those of the child click.
  l.devices.events.clear();
  l.click(3);  // G1/1
  EXPECT_EQ(l.devices.events, QStringList({"begin", "selection"}));
  EXPECT_EQ(l.list->selectedRow(), 3);
  EXPECT_EQ(l.colour(2), kPlain);  // nothing redrawn after a child click
  EXPECT_EQ(l.colour(1), kSelected);
  EXPECT_EQ(l.list->parentForItem("G1/1"), "G1");
  EXPECT_TRUE(l.list->parentForItem("G1/0").isNull());  // not the selected row
  // itemAtRow also selects the row it returns. That is why parentForItem("G1/0") is null before
  // this call and "G1" after it.
  EXPECT_EQ(l.list->itemAtRow(2), "G1/0");
  EXPECT_EQ(l.list->parentForItem("G1/0"), "G1");
  EXPECT_TRUE(l.list->parentForItem("G1").isNull());  // a group has no parent
  EXPECT_TRUE(l.list->itemAtRow(99).isNull());
  EXPECT_TRUE(l.list->itemAtRow(-1).isNull());
  // The rows 99 and -1 asked for above gave null and left the selection where it was.
  EXPECT_EQ(l.list->selectedRow(), 2);
  l.list->reloadData();  // a child selected: no row highlighted
  for (int r = 0; r < l.list->rows().size(); ++r) EXPECT_EQ(l.colour(r), kPlain) << r;
}

// The window system makes the second press of a double click a double
// click: its release is no second click on the row, and a later click is one.
TEST(NSMyOutLineView, TheSecondPressOfADoubleClickIsNoNewClick) {
  List l({2, 3});
  // The events go through the QWindow and not straight to the widget, so that Qt delivers the
  // second press as it would a real double click.
  QWindow* window = l.list->window()->windowHandle();
  ASSERT_TRUE(window);
  // Window events need window coordinates, hence the way from the list over the screen to the
  // window.
  auto at = [&](int r) { return window->mapFromGlobal(l.list->mapToGlobal(l.rowPos(r))); };
  l.click(1);  // expand G1
  l.devices.events.clear();
  QTest::mouseDClick(window, Qt::LeftButton, {}, at(3));  // G1/1
  EXPECT_EQ(l.devices.events.count("selection"), 1);
  EXPECT_EQ(l.list->selectedRow(), 3);
  QTest::mouseDClick(window, Qt::LeftButton, {}, at(0));  // G0 opens once and stays open
  EXPECT_TRUE(l.list->isExtended("G0"));
  EXPECT_EQ(l.titles(), (QStringList{"G0", "G0/0", "G0/1", "G1", "G1/0", "G1/1", "G1/2"}));
  l.devices.events.clear();
  // With G0 open its two children push G1 down to row 3, so G1/1 has moved from row 3 to row 5.
  QTest::mouseClick(window, Qt::LeftButton, {}, at(5));  // G1/1 again, later
  EXPECT_EQ(l.devices.events.count("selection"), 1);
}

TEST(NSMyOutLineView, RowAtWindowPoint) {
  List l({1, 1});
  const Point inRow1 = platform::ViewPoint::windowPoint(l.list, l.rowPos(1));
  EXPECT_EQ(l.list->rowAtPoint(inRow1), 1);
  // A hit also selects the row: row 1 is the second group and has id 2. The miss below returns -1
  // and keeps that selection.
  EXPECT_EQ(l.list->selectedViewID(), 2);
  EXPECT_EQ(l.list->rowAtPoint({-50, -50}), -1);
  EXPECT_EQ(l.list->selectedViewID(), 2);
}

TEST(NSMyOutLineView, DragReportsWindowPointsAndNeverToggles) {
  List l({2, 2});
  const QPoint from = l.rowPos(0), to = from + QPoint(40, 25);
  QTest::mousePress(l.list, Qt::LeftButton, {}, from);
  l.list->reloadData();  // skipped while pressed
  QTest::mouseMove(l.list, to);
  QTest::mouseRelease(l.list, Qt::LeftButton, {}, to);
  EXPECT_EQ(l.devices.events, QStringList({"begin", "move", "end"}));
  // Points and events are recorded together, so index 0 is the begin and index 2 the end.
  ASSERT_EQ(l.devices.points.size(), 3);
  const Point expectedBegin = platform::ViewPoint::windowPoint(l.list, from);
  const Point expectedEnd = platform::ViewPoint::windowPoint(l.list, to);
  EXPECT_EQ(l.devices.points[0], expectedBegin);
  EXPECT_EQ(l.devices.points[2], expectedEnd);
  // Window points: origin at the bottom left of the window's content.
  EXPECT_DOUBLE_EQ(expectedBegin.y, l.env.window.height() - l.list->mapTo(&l.env.window, from).y());
  EXPECT_FALSE(l.list->isExtended("G0"));
  EXPECT_EQ(l.titles(), QStringList({"G0", "G1"}));
}

TEST(NSMyOutLineView, RebuildDuringAPressIsSkipped) {
  List l({2});
  QTest::mousePress(l.list, Qt::LeftButton, {}, l.rowPos(0));
  // These counts go unseen until the release: its rebuild opens G0 and brings in G1 and G2 at the
  // same time.
  l.devices.children = {2, 2, 2};
  l.list->reloadData();
  EXPECT_EQ(l.list->rows().size(), 1);
  QTest::mouseRelease(l.list, Qt::LeftButton, {}, l.rowPos(0));  // a click on G0 rebuilds
  EXPECT_EQ(l.titles(), QStringList({"G0", "G0/0", "G0/1", "G1", "G2"}));
}

TEST(NSMyOutLineView, ClickBelowTheLastRowChangesNothing) {
  List l({2, 2});
  l.click(0);
  const QList<int32_t> before = l.ids();
  // Four rows of 30 fill the top 120 of 300, so y 295 is in the empty part.
  QTest::mouseClick(l.list, Qt::LeftButton, {}, QPoint(50, 295));
  EXPECT_EQ(l.ids(), before);
  EXPECT_EQ(l.list->selectedViewID(), 1);
  // The press and release must not leave an override cursor behind, as it would apply to the whole
  // application.
  EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST(NSMyOutLineView, QueriesDuringARebuildAnswerNothing) {
  List l({1, 1});
  QList<int32_t> answers;
  l.devices.duringViewRequest = [&] {
    answers << l.list->selectedRow();
    answers << (l.list->itemAtRow(0).isNull() ? -1 : 0);
    answers << l.list->rowAtPoint({1, 1});
  };
  // The hook was set after the constructor's own reload, so only this one is counted: two rows
  // with three queries each give six answers.
  l.list->reloadData();
  EXPECT_EQ(answers, QList<int32_t>({-1, -1, -1, -1, -1, -1}));
}

TEST(NSMyOutLineView, OddCountsAndManyGroups) {
  {
    List l({-4, 0});
    // A negative count is taken as no children, so the click opens nothing.
    l.click(0);
    EXPECT_EQ(l.titles(), QStringList({"G0", "G1"}));
  }
  {
    List l({});
    l.devices.children = {};
    l.list->reloadData();
    EXPECT_TRUE(l.list->rows().isEmpty());
  }
  QList<int> many(150, 1);
  List l(many);
  EXPECT_EQ(l.list->rows().size(), 150);
  // Group ids run from 1 to 150 and would reach into child ids starting at 100, so the base moves
  // to just past the last group.
  EXPECT_EQ(l.list->childBase(), 151);
  // The rows need 4500, more than the given 300, so the list grows to hold them.
  EXPECT_EQ(ViewFrame::frame(l.list).height, 150 * 30);
  l.list->itemAtRow(140);
  EXPECT_EQ(l.list->selectedViewID(), 141);
  l.list->reloadData();
  // A reload highlights only a selected group. Id 141 lies below the base of 151; with a base of
  // 100 it would pass for a child and the row would stay plain.
  EXPECT_EQ(l.colour(140), kSelected);  // group 141 is still a group
}

TEST(NSMyOutLineView, InAScrollViewTheListGrowsAndScrollsToTheClick) {
  ControlsWindow env(400, 400);
  Devices devices;
  devices.children = {20, 20, 20};
  BaseNSScrollView* scroll = BaseView_UI::AddBaseScrollViewToView({0, 0, 200, 300}, 0, &env.window);
  auto* list = new NSMyOutLineView({0, 0, 200, 300});
  scroll->setDocumentView(list);
  list->setRowHeight(30);
  list->setDelegate(&devices);
  list->reloadData();
  EXPECT_EQ(scroll->documentVisibleRect().y, 0);
  // Expand G0 by a click on its row, which is at the list's top.
  const QPoint g0 = list->mapFromGlobal(list->rows()[0].m_pItem->mapToGlobal(QPoint(50, 15)));
  QTest::mouseClick(list, Qt::LeftButton, {}, g0);
  // Three groups and the 20 children of G0 make 23 rows, 690 in all.
  EXPECT_EQ(ViewFrame::frame(list).height, 23 * 30);
  // The click was at y 285 of the old 300: t = 255, below 690 - 300, so it scrolls there.
  EXPECT_EQ(scroll->documentVisibleRect().y, 255);
}
