#include <QTest>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "TestEnvironment.h"
#include "platform/ModalWindow.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseView_UI.h"

namespace {

struct Counter : COMBOBOXNOTIFY {
  QList<int32_t> tags;
  void ComboBoxNotify(int32_t tag) override { tags << tag; }
};

ComboItemArray itemsWithInts(std::initializer_list<int32_t> values) {
  ComboItemArray items;
  int n = 0;
  for (int32_t v : values) items << ComboItem::make(QString("item %1").arg(n++), v, v, v);
  return items;
}

ComboItemArray count(int n) {
  ComboItemArray items;
  for (int i = 0; i < n; ++i) items << ComboItem::make(QString::number(i), i);
  return items;
}

void open(BaseNSComboBox* combo) { QTest::mouseClick(combo->chooseButton(), Qt::LeftButton); }

void chooseRow(BaseNSComboBox* combo, int row) {
  NewTableView* table = combo->itemTable();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
}

}  // namespace

TEST(BaseNSComboBox, MatchingByValueWidth) {
  ControlsWindow env;
  BaseNSComboBox* combo = BaseView_UI::AddComboToView({10, 10, 150, 26}, itemsWithInts({5, 7, 7}), 0, 4, &env.window);
  combo->SetIntVale(7);
  EXPECT_EQ(combo->selectIndex(), 1);
  EXPECT_EQ(combo->comboText()->stringValue(), "item 1");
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
  EXPECT_EQ(combo->itemTable()->model()->rowCount(), 2);
  combo->closePopOver();
}

TEST(BaseNSComboBox, IndexOutsideTheItemsReadsEmpty) {
  ControlsWindow env;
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
  EXPECT_EQ(combo->comboText()->stringValue(), "2");
  EXPECT_EQ(combo->GetIntValue(), 40);
  EXPECT_EQ(combo->itemTable()->model()->rowCount(), 2);
  combo->closePopOver();
}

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
  elsewhere->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  open(combo);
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
  EXPECT_FALSE(combo->comboText()->isReadOnly() == false);
}

TEST(BaseNSComboBox, PanelGoesBelowWhenThereIsNoRoomAbove) {
  const QRect screen(0, 0, 800, 600);
  EXPECT_EQ(platform::Popover::placement(QRect(100, 300, 26, 26), QSize(180, 115), screen), QPoint(23, 185));
  EXPECT_EQ(platform::Popover::placement(QRect(100, 50, 26, 26), QSize(180, 115), screen), QPoint(23, 76));
  EXPECT_EQ(platform::Popover::placement(QRect(0, 300, 26, 26), QSize(180, 115), screen).x(), 0);
}
