/*
 * Drives the combo box as a user would and checks what it reports: which item a value picks, how
 * the list is sized, placed, opened and closed, and when the delegate hears of a choice. A box is
 * built by AddComboToView into a shown ControlsWindow, and clicks on its button and on the rows of
 * its table do the rest. The placement rules are also checked as plain arithmetic on rectangles,
 * with no window at all. An open list is a window of its own, so each test that opens one closes
 * it again before it ends.
 */
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "TestEnvironment.h"
#include "platform/ModalWindow.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseView_UI.h"

namespace {

// Keeps the tag of each notice in order, so a test can check both how many came and from which
// box.
struct Counter : COMBOBOXNOTIFY {
  QList<int32_t> tags;
  void ComboBoxNotify(int32_t tag) override { tags << tag; }
};

// Puts each number into all three value fields, so the int, long and long long setters can find it
// alike. Titles are numbered by position: {5, 7, 7} gives "item 0", "item 1" and "item 2", which
// tells the two sevens apart.
ComboItemArray itemsWithInts(std::initializer_list<int32_t> values) {
  ComboItemArray items;
  int n = 0;
  for (int32_t v : values) items << ComboItem::make(QString("item %1").arg(n++), v, v, v);
  return items;
}

// Title, int value and row number agree here: item 2 is titled "2" and holds 2, so a wrong row
// shows up in either reading.
ComboItemArray count(int n) {
  ComboItemArray items;
  for (int i = 0; i < n; ++i) items << ComboItem::make(QString::number(i), i);
  return items;
}

void open(BaseNSComboBox* combo) { QTest::mouseClick(combo->chooseButton(), Qt::LeftButton); }

// The click goes to the viewport because a Qt item view takes its mouse events there, and
// visualRect() is given in viewport coordinates. The callers open the list first.
void chooseRow(BaseNSComboBox* combo, int row) {
  NewTableView* table = combo->itemTable();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
}

}  // namespace

// Each step starts from the choice the step before left behind, so a value without a match shows
// as an unchanged selection. The order of the calls matters.
TEST(BaseNSComboBox, MatchingByValueWidth) {
  ControlsWindow env;
  BaseNSComboBox* combo = BaseView_UI::AddComboToView({10, 10, 150, 26}, itemsWithInts({5, 7, 7}), 0, 4, &env.window);
  // Two items hold 7; the search stops at the first of them, index 1.
  combo->SetIntVale(7);
  EXPECT_EQ(combo->selectIndex(), 1);
  EXPECT_EQ(combo->comboText()->stringValue(), "item 1");
  // No item holds 9, so index 1 stays chosen instead of falling back to nothing.
  combo->SetIntVale(9);
  EXPECT_EQ(combo->selectIndex(), 1);
  EXPECT_EQ(combo->GetStrValue(), "item 1");

  // All 64 bits take part: values equal in their low 32 bits differ.
  ComboItemArray wide{ComboItem::make("low", 0, 0, 0x1'0000'0005LL), ComboItem::make("high", 0, 0, 0x2'0000'0005LL),
                      ComboItem::make("neg", 0, -1, -1)};
  combo->SetItemArray(wide);
  combo->SetLongLongValue(0x2'0000'0005LL);
  EXPECT_EQ(combo->GetLongLongValue(), 0x2'0000'0005LL);
  EXPECT_EQ(combo->GetStrValue(), "high");
  // 5 is the low half of both "low" and "high". A comparison cut to 32 bits would move to "low";
  // with all 64 nothing matches and "high" stays.
  combo->SetLongLongValue(5);
  EXPECT_EQ(combo->GetStrValue(), "high");
  combo->SetLongValue(-1);
  EXPECT_EQ(combo->GetStrValue(), "neg");
  EXPECT_EQ(combo->GetLongLongValue(), -1);

  // A missing entry reads as nothing and is never matched or shown.
  combo->SetItemArray({nullptr, ComboItem::make("x", 1)});
  EXPECT_EQ(combo->GetIntValue(), 0);
  EXPECT_EQ(combo->GetStrValue(), "");
  combo->SetIntVale(1);
  EXPECT_EQ(combo->GetStrValue(), "x");
  QTest::mouseClick(combo->chooseButton(), Qt::LeftButton);
  // The missing entry still takes up a row, which keeps row numbers equal to item indexes.
  EXPECT_EQ(combo->itemTable()->model()->rowCount(), 2);
  combo->closePopOver();
}

TEST(BaseNSComboBox, IndexOutsideTheItemsReadsEmpty) {
  ControlsWindow env;
  // Three items allow the indexes 0 to 2, so 4 points past the end; each getter has to answer with
  // 0 or an empty string instead of reading there.
  BaseNSComboBox* combo = BaseView_UI::AddComboToView({10, 10, 150, 26}, count(3), 4, 1, &env.window);
  EXPECT_EQ(combo->comboText()->stringValue(), "");
  EXPECT_EQ(combo->GetIntValue(), 0);
  EXPECT_EQ(combo->GetLongValue(), 0);
  EXPECT_EQ(combo->GetLongLongValue(), 0);
  EXPECT_EQ(combo->GetStrValue(), "");
  BaseNSComboBox* empty = BaseView_UI::AddComboToView({10, 50, 150, 26}, {}, 0, 1, &env.window);
  EXPECT_EQ(empty->GetStrValue(), "");
  open(empty);  // an empty list opens without rows
  EXPECT_EQ(empty->itemTable()->model()->rowCount(), 0);
  empty->closePopOver();
}

TEST(BaseNSComboBox, SetItemArrayKeepsTheTitleAndResetsAnOpenList) {
  ControlsWindow env;
  BaseNSComboBox* combo = BaseView_UI::AddComboToView({10, 10, 150, 26}, count(3), 2, 1, &env.window);
  open(combo);
  combo->SetItemArray(itemsWithInts({40, 41}));
  // The title and the value part company here: the text still shows "2" from the old items, while
  // the value is already read from the first new one, 40.
  EXPECT_EQ(combo->comboText()->stringValue(), "2");
  EXPECT_EQ(combo->GetIntValue(), 40);
  EXPECT_EQ(combo->itemTable()->model()->rowCount(), 2);
  combo->closePopOver();
}

// Up to ten items the height is 30 for each plus 25: 3 give 115 and 10 give 325. From 11 on it is
// fixed at 295, so a longer list is lower than one of ten.
TEST(BaseNSComboBox, ListSizeComesFromTheFirstOpening) {
  const struct {
    int items;
    double height;
  } cases[] = {{3, 115}, {10, 325}, {11, 295}, {12, 295}};
  for (const auto& c : cases) {
    ControlsWindow env;
    BaseNSComboBox* combo = BaseView_UI::AddComboToView({10, 10, 150, 26}, count(c.items), 0, 1, &env.window);
    open(combo);
    ASSERT_TRUE(combo->myPopover()) << c.items;
    EXPECT_EQ(combo->myPopover()->size(), QSize(180, int(c.height))) << c.items;
    combo->closePopOver();
    // One item alone would give 55 by the same sum; the height seen at the first opening has to
    // stay instead.
    combo->SetItemArray(count(1));
    open(combo);
    EXPECT_EQ(combo->myPopover()->size(), QSize(180, int(c.height))) << c.items << " after the items changed";
    combo->closePopOver();
  }
}

TEST(BaseNSComboBox, ChoosingARowNotifiesOnceAndKeepsTheListOpen) {
  ControlsWindow env;
  Counter counter;
  BaseNSComboBox* combo = BaseView_UI::AddComboToView({10, 10, 150, 26}, count(5), 1, 33, &env.window);
  combo->setDelegate(&counter);
  // Setting a value from code must not reach the delegate either; the empty tag list checked after
  // opening covers this call as well.
  combo->SetIntVale(3);
  open(combo);
  EXPECT_TRUE(counter.tags.isEmpty());  // opening marks the current row silently
  EXPECT_EQ(combo->itemTable()->selectedRow(), 3);
  chooseRow(combo, 4);
  EXPECT_EQ(counter.tags, QList<int32_t>({33}));
  EXPECT_EQ(combo->GetIntValue(), 4);
  EXPECT_EQ(combo->comboText()->stringValue(), "4");
  EXPECT_TRUE(combo->myPopover() && combo->myPopover()->isVisible());
  combo->closePopOver();
}

TEST(BaseNSComboBox, ListIsATopLevelPanelThatAPressOutsideCloses) {
  ControlsWindow env;
  BaseNSComboBox* combo = BaseView_UI::AddComboToView({10, 10, 150, 26}, count(3), 0, 1, &env.window);
  auto* elsewhere = BaseView_UI::AddLableToView({300, 300, 100, 30}, "elsewhere", 0, &env.window);
  // Labels let presses through to what lies behind them, so that is turned off to make this one
  // take the press itself.
  elsewhere->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  open(combo);
  // A QPointer turns null if the panel is deleted, so it can be tested after a close where a plain
  // pointer would dangle.
  QPointer<platform::Popover> panel = combo->myPopover();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->isWindow());
  EXPECT_EQ(panel->windowType(), Qt::Tool);  // not a grabbing pop-up
  EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(panel->contentView()->parentWidget(), panel.data());

  // Presses inside the list and on an application-modal window keep it open.
  chooseRow(combo, 1);
  EXPECT_TRUE(panel->isVisible());
  platform::ModalWindow alert;
  alert.resize(200, 100);
  alert.open();
  QTest::mouseClick(&alert, Qt::LeftButton);
  EXPECT_TRUE(panel->isVisible());
  alert.hide();

  QTest::mouseClick(elsewhere, Qt::LeftButton);
  EXPECT_FALSE(combo->myPopover());
  // The list itself is kept for the next opening.
  NewTableView* table = combo->itemTable();
  open(combo);
  EXPECT_EQ(combo->itemTable(), table);
  EXPECT_TRUE(combo->myPopover()->isVisible());
  combo->closePopOver();
  EXPECT_FALSE(combo->myPopover());
}

TEST(BaseNSComboBox, DisabledButtonOpensNothingAndTheTitleStays) {
  ControlsWindow env;
  BaseNSComboBox* combo = BaseView_UI::AddComboToView({10, 10, 150, 26}, count(3), 2, 1, &env.window);
  combo->SetEnable(false);
  open(combo);
  EXPECT_FALSE(combo->myPopover());
  EXPECT_EQ(combo->comboText()->stringValue(), "2");
  // The double negation holds when the text field is read-only.
  EXPECT_FALSE(combo->comboText()->isReadOnly() == false);
}

TEST(BaseNSComboBox, PanelGoesBelowWhenThereIsNoRoomAbove) {
  const QRect screen(0, 0, 800, 600);
  // Centred over the anchor: x is 100 + 13 - 90 = 23, and y is 300 - 115 = 185, so the panel ends
  // where the anchor begins.
  EXPECT_EQ(platform::Popover::placement(QRect(100, 300, 26, 26), QSize(180, 115), screen), QPoint(23, 185));
  // Above would start at 50 - 115 = -65, off the screen, so the panel starts at the anchor's lower
  // edge, 50 + 26 = 76.
  EXPECT_EQ(platform::Popover::placement(QRect(100, 50, 26, 26), QSize(180, 115), screen), QPoint(23, 76));
  // Centring would give 0 + 13 - 90 = -77, which is moved to the screen's left edge.
  EXPECT_EQ(platform::Popover::placement(QRect(0, 300, 26, 26), QSize(180, 115), screen).x(), 0);
}

TEST(BaseNSComboBox, ListPlacementDropsUnderTheAnchorWithItsLeftEdge) {
  const QRect area(0, 0, 800, 600);
  const QSize list(180, 115);
  // Below means anchor y + 26. At y 500 the list would end at 641, past 600, so it goes above at
  // 500 - 115 = 385. At x 700 it would end at 880, so x is pulled back to 800 - 180 = 620.
  const struct {
    QRect anchor;
    QPoint at;
  } cases[] = {
      {{100, 50, 150, 26}, {100, 76}},     // room below: under it
      {{100, 300, 150, 26}, {100, 326}},   // room on both sides: still under it
      {{100, 500, 150, 26}, {100, 385}},   // no room below: above it
      {{700, 50, 150, 26}, {620, 76}},     // kept inside on the right
      {{-20, 50, 150, 26}, {0, 76}},       // and on the left
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::Popover::listPlacement(c.anchor, list, area), c.at) << c.anchor.x() << "," << c.anchor.y();
  // Room on neither side: the side with more room, as much as fits.
  EXPECT_EQ(platform::Popover::listPlacement({100, 40, 150, 26}, list, QRect(0, 0, 800, 150)), QPoint(100, 35));
  // Here 34 are free below and 90 above, so above wins; 90 - 115 = -25 is then held at 0. In the
  // case before, 84 below beat 40 above, and 150 - 115 = 35 lets the list cover the box.
  EXPECT_EQ(platform::Popover::listPlacement({100, 90, 150, 26}, list, QRect(0, 0, 800, 150)), QPoint(100, 0));
}

TEST(BaseNSComboBox, ListOpensUnderTheBoxAlignedWithIt) {
  ControlsWindow env;
  // Near the window's top: the list drops under the box from its left edge,
  // its rows at the list's top.
  BaseNSComboBox* top = BaseView_UI::AddComboToView({40, 500, 150, 26}, count(3), 0, 1, &env.window);
  open(top);
  platform::Popover* panel = top->myPopover();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->geometry().topLeft(), top->mapToGlobal(QPoint(0, top->height())));
  auto* scroll = panel->findChild<BaseNSScrollView*>();
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->geometry().topLeft(), QPoint(0, 0));
  top->closePopOver();

  // Near the window's bottom there is no room under it: above, still aligned.
  BaseNSComboBox* bottom = BaseView_UI::AddComboToView({300, 10, 150, 26}, count(3), 0, 1, &env.window);
  open(bottom);
  panel = bottom->myPopover();
  ASSERT_TRUE(panel);
  // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge that
  // touches the box.
  EXPECT_EQ(panel->geometry().bottomLeft() + QPoint(0, 1), bottom->mapToGlobal(QPoint(0, 0)));
  bottom->closePopOver();
}

TEST(BaseNSComboBox, EscapeClosesTheListAndTheWindowGetsTheKeyboardBack) {
  ControlsWindow env;
  BaseNSComboBox* combo = BaseView_UI::AddComboToView({10, 10, 150, 26}, count(3), 0, 1, &env.window);
  env.window.activateWindow();
  open(combo);
  QPointer<platform::Popover> panel = combo->myPopover();
  ASSERT_TRUE(panel && panel->isVisible());
  // Activation arrives through the event loop, so the test waits for it; otherwise the return of
  // the keyboard to the window could not be told from never having lost it.
  panel->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == panel; }, 1000));
  chooseRow(combo, 2);
  QTest::keyClick(combo->itemTable(), Qt::Key_Escape);
  EXPECT_FALSE(combo->myPopover());
  // Closing may delete the panel or only hide it; either is accepted.
  EXPECT_TRUE(!panel || !panel->isVisible());
  EXPECT_EQ(combo->GetIntValue(), 2) << "Escape keeps the choice made";
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &env.window; }, 1000))
      << "the window the list was opened from has the keyboard again";

  // Escape pressed in the window closes the open list as well; an alert over
  // it keeps its own Escape.
  open(combo);
  ASSERT_TRUE(combo->myPopover());
  platform::ModalWindow alert;
  alert.resize(200, 100);
  alert.open();
  QTest::keyClick(&alert, Qt::Key_Escape);
  EXPECT_TRUE(combo->myPopover() && combo->myPopover()->isVisible());
  alert.hide();
  QTest::keyClick(&env.window, Qt::Key_Escape);
  EXPECT_FALSE(combo->myPopover());
}

TEST(BaseNSComboBox, ListIsDrawnInABorderedScrollViewAsHighAsItsRows) {
  ControlsWindow env;
  BaseNSComboBox* combo = BaseView_UI::AddComboToView({10, 10, 150, 26}, count(3), 0, 1, &env.window);
  open(combo);
  platform::Popover* panel = combo->myPopover();
  ASSERT_TRUE(panel);
  auto* scroll = panel->findChild<BaseNSScrollView*>();
  ASSERT_TRUE(scroll);
  EXPECT_TRUE(scroll->hasBorder());
  // The window keeps the list's size; its rows lie at its edge next to the
  // box (the list is above it here) and presses beside them go through.
  EXPECT_EQ(panel->size(), QSize(180, 115));
  ASSERT_LT(panel->geometry().bottom(), combo->mapToGlobal(QPoint(0, 0)).y());
  const int rows = 3 * BaseNSComboBox::kRowHeight + 2;
  // With the list above the box, the rows lie against the panel's lower edge, so their top is the
  // panel height less their own. The mask must match this frame exactly, or the empty strip over
  // the rows would take presses.
  EXPECT_EQ(scroll->geometry(), QRect(0, 115 - rows, 180, rows));
  EXPECT_EQ(panel->mask(), QRegion(scroll->geometry()));
  const QImage drawn = scroll->grab().toImage();
  // The sample is taken in the leftmost column at half height, where only the border line can be.
  EXPECT_EQ(drawn.pixelColor(0, drawn.height() / 2).rgb(), QColor::fromRgbF(0.5, 0.5, 0.5).rgb()) << "the line border";
  combo->closePopOver();

  // A long list fills the window and scrolls.
  BaseNSComboBox* longer = BaseView_UI::AddComboToView({10, 50, 150, 26}, count(12), 0, 1, &env.window);
  open(longer);
  ASSERT_TRUE(longer->myPopover());
  // The mask covers the full 180 x 295, so no strip is left out beside the rows.
  EXPECT_EQ(longer->myPopover()->mask(), QRegion(0, 0, 180, 295));
  longer->closePopOver();
}
