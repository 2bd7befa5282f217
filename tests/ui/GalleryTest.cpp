// Renders every skinned control into one picture, for a person to look at:
// <build>/tests/ui/controls_gallery.png. Nothing is compared with it.
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "TestEnvironment.h"
#include "ui/BaseActionButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPageControl.h"
#include "ui/BaseNSPasswordEdit.h"
#include "ui/BaseNSSchedule.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseNSSlider.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseUIMacEdit.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"
#include "ui/HoverTableRowView.h"
#include "ui/NSMyOutLineView.h"
#include "ui/NewTableView.h"
#include "ui/TableSourceModel.h"

namespace {

// Six rows, titled "Channel 1" to "Channel 6", for the table in the picture.
struct Rows : TableDataSource {
  int numberOfRowsInTableView() const override { return 6; }
  QString objectValueForRow(int row) const override { return QString("Channel %1").arg(row + 1); }
};

// A tree of two levels whose items are just strings. The null string stands for the root, and a
// slash marks a camera: the root has three recorders, each recorder has two cameras, and "Recorder
// 1/Camera 2" has no children. The test is for null, so an empty but non-null string would count
// as a recorder.
struct Tree : OUTLINE_VIEW_PROTOCOL {
  int32_t myOutlineView(NSMyOutLineView*, const QString& item) override { return item.isNull() ? 3 : item.contains('/') ? 0 : 2; }
  QString myOutlineView(NSMyOutLineView*, int32_t child, const QString& of) override {
    // The parent's full name becomes the front part of the child's, which keeps cameras of
    // different recorders distinct.
    return of.isNull() ? QString("Recorder %1").arg(child + 1) : QString("%1/Camera %2").arg(of).arg(child + 1);
  }
  QWidget* myOutlineView(NSMyOutLineView*, const void*, const QString& item) override {
    // Only the part after the last slash is shown; for a recorder, which has no slash, that is the
    // whole name. Cameras are indented to 24 instead of 6.
    auto* label = new QLabel(item.section('/', -1));
    label->setStyleSheet("color: white;");
    platform::ViewFrame::setFrame(label, {item.contains('/') ? 24.0 : 6.0, 2, 180, 22});
    return label;
  }
};

}  // namespace

// Fails only if the list does not open or the picture cannot be made and saved; how the controls
// look is left to the eye. Positions count y from the bottom of the 640 high window, so the
// sections run downwards as y falls, each under its caption.
TEST(Gallery, EveryControlInOnePicture) {
  ControlsWindow env(900, 640);
  QWidget* w = &env.window;
  // A widget fills its background from the palette only with this set; the brown then lies behind
  // the controls that draw pale text.
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, QColor(0x6b, 0x57, 0x4a));
  w->setPalette(p);
  const QColor pale = BaseView_UI::paleColor();
  auto caption = [&](double x, double y, const char* text) {
    BaseView_UI::AddLableToView({x, y, 200, 16}, text, 0, w)->setTextColor(pale);
  };

  caption(10, 615, "check boxes");
  BaseView_UI::AddCheckBoxToView({10, 580, 140, 30}, "Checked", true, 1, w);
  BaseView_UI::AddCheckBoxToView({150, 580, 140, 30}, "Unchecked", false, 2, w);
  BaseView_UI::AddCheckBoxToView({290, 580, 140, 30}, "Small", true, 3, 0, w);
  BaseView_UI::AddCheckBoxToView({430, 580, 140, 30}, "Switched off", true, 4, w)->SetCheckEnable(false);

  caption(10, 555, "switches, buttons");
  BaseView_UI::AddBaseUISwitchToView({10, 515, 94, 40}, true, 0, w);
  BaseView_UI::AddBaseUISwitchToView({120, 515, 94, 40}, false, 0, w);
  BaseView_UI::AddActionButtonToView({230, 522, 26, 26}, "", GlobalFunctions::GetImage("choose"), nullptr, 1, w);

  caption(10, 495, "combo box (list open below), limit, password and address fields");
  auto* combo = BaseView_UI::AddComboToView({10, 460, 160, 28},
                                            {ComboItem::make("CIF", 1), ComboItem::make("D1", 2), ComboItem::make("720P", 3)},
                                            1, 1, w);
  BaseView_UI::AddSpecialEditToView({190, 460, 150, 28}, "Front door", "", 0, w);
  BaseView_UI::AddLimitPasswordEditToView({350, 460, 150, 28}, "secret", "", 0, w);
  auto* mac = env.add(new BaseUIMacEdit({520, 460, 235, 28}));
  // Fills the six fields with 0A, 1A, 2A, 3A, 4A and 5A, so a field out of order is easy to see.
  for (int i = 0; i < 6; ++i) mac->SetMacAddress(i, 0x10 * i + 0x0A);

  caption(10, 440, "slider, page dots");
  BaseView_UI::AddSliderToView({10, 405, 300, 30}, 0, 100, 0, true, false, w)->SetSliderValue(60);
  auto* pages = env.add(new BaseNSPageControl({330, 412, 200, 16}));
  pages->SetPages(4);
  pages->setdisplayedPage(1);

  caption(10, 385, "tab bar");
  auto* tabs = BaseView_UI::AddBaseNSTabBarToView({10, 300, 600, 80}, 0, w);
  tabs->setItems({new BaseUITabBarItem("By time", GlobalFunctions::GetImage("choose"), 1),
                  new BaseUITabBarItem("By event", GlobalFunctions::GetImage("choose"), 2),
                  new BaseUITabBarItem("By file", GlobalFunctions::GetImage("choose"), 3)});
  tabs->setSelectedItem(tabs->getItem(2));

  caption(10, 280, "time ruler and day schedule bar");
  BaseView_UI::AddTimeLableToView({10, 250, 600, 24}, w);
  auto* schedule = BaseView_UI::AddScheduleToView({10, 215, 600, 30}, 0, w);
  // Times are seconds of the day: midnight to 6:00, then 12:00 to 13:30 (43200 to 48600), then
  // 20:00 to the end of the day at 86400. The first and last spans reach both ends of the bar.
  schedule->SetSchedule(0, 6 * 3600, true);
  schedule->SetSchedule(12 * 3600, 13 * 3600 + 1800, true);
  schedule->SetSchedule(20 * 3600, 86400, true);

  caption(10, 195, "table in a scroll view, hover rows, outline list");
  Rows rows;
  BaseNSScrollView* scroll = BaseView_UI::AddBaseScrollViewToView({10, 10, 200, 180}, 0, w);
  auto* table = new NewTableView({0, 0, 200, 180});
  table->setModel(new TableSourceModel(&rows, table));
  // The table is made as high as all its rows, so the scroll view around it does the scrolling.
  table->setFixedHeight(table->contentHeight());
  scroll->setDocumentView(table, true);
  table->selectRowSilently(1);
  for (int i = 0; i < 3; ++i) {
    // The rows are 34 high and 35 apart, at y 150, 115 and 80, which leaves a gap of one between
    // them. The middle one is drawn selected.
    auto* row = env.add(new HoverTableRowView({230, 150 - 35.0 * i, 220, 34}));
    row->setSelected(i == 1);
  }
  Tree tree;
  BaseNSScrollView* treeScroll = BaseView_UI::AddBaseScrollViewToView({470, 10, 220, 180}, 0, true, w);
  auto* outline = new NSMyOutLineView({0, 0, 220, 180});
  treeScroll->setDocumentView(outline);
  outline->setRowHeight(26);
  outline->setDelegate(&tree);
  // The delegate has to be set before this, as it supplies the rows, and the click below needs at
  // least one row to exist.
  outline->reloadData();
  QTest::mouseClick(outline, Qt::LeftButton, {}, outline->rows()[0].m_pItem->geometry().center());

  // grab() draws the window and its children, but the open list is a separate top-level window. It
  // is therefore opened afterwards, grabbed by itself and painted into the finished picture.
  QImage picture = w->grab().toImage();
  QTest::mouseClick(combo->chooseButton(), Qt::LeftButton);
  ASSERT_TRUE(combo->myPopover());
  const QImage list = combo->myPopover()->grab().toImage();
  {
    // The inner block ends the painter before the picture is saved; QPoint counts from the top
    // left here, unlike the frames above.
    QPainter painter(&picture);
    painter.drawImage(QPoint(720, 250), list);
  }
  combo->closePopOver();
  const QString path = testenv::binaryDir() + "/controls_gallery.png";
  ASSERT_TRUE(picture.save(path));
  EXPECT_FALSE(picture.isNull());
}
