/*
 * Checks layout, selection and click reporting of a tab bar, and the same for a row of page dots.
 * Tab layout is tested both through a static function that takes plain numbers and through the
 * frames of real views in a test window. Frames count y up from the bottom of the parent, so a
 * tab's title at y 0 sits below its image at y 15. Clicks are sent as mouse events, and their
 * effect is read back from a recording delegate or from the page numbers.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "PixelProbe.h"
#include "TestEnvironment.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSPageControl.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

using platform::Rect;
using platform::ViewFrame;

namespace {
struct TabListener : BaseUITabBarDelegate {
  QList<int32_t> tags;
  void tabBar(BaseNSTabBar*, BaseUITabBarItem* item) override { tags << item->tag(); }
};
}  // namespace

// Tabs are 130 wide while they fit, and the space left over is shared among the gaps, outer
// margins included, up to 20 each. At 430, 3 tabs leave 40 for 4 gaps, so 10 each. At 600 the
// share would be 52.5, so 20 is used and the row of 430 is centred from 85.
TEST(BaseNSTabBar, LayoutForWidthsAndCounts) {
  const struct {
    int n;
    double width;
    QList<double> xs;
    double itemWidth;
  } cases[] = {
      {3, 600, {85, 235, 385}, 130},  // wide: gaps of 20, centred
      {3, 430, {10, 150, 290}, 130},  // gaps fill the bar
      {3, 300, {0, 100, 200}, 100},   // too narrow: no gaps
      {1, 130, {0}, 130},             // exactly one tab
      {2, 1000, {360, 510}, 130},
      {0, 600, {}, 0},                // nothing to lay out
      {-2, 600, {}, 0},
  };
  for (const auto& c : cases) {
    const QList<Rect> frames = BaseNSTabBar::tabFrames(c.n, c.width, 80);
    ASSERT_EQ(frames.size(), c.xs.size()) << c.n << " in " << c.width;
    for (qsizetype i = 0; i < frames.size(); ++i) {
      EXPECT_DOUBLE_EQ(frames[i].x, c.xs[i]) << c.n << " in " << c.width << " item " << i;
      EXPECT_DOUBLE_EQ(frames[i].width, c.itemWidth);
      EXPECT_DOUBLE_EQ(frames[i].y, 10);
      EXPECT_DOUBLE_EQ(frames[i].height, 60);
    }
  }
}

TEST(BaseNSTabBar, ItemsSelectionAndClicks) {
  ControlsWindow env;
  TabListener listener;
  BaseNSTabBar* bar = BaseView_UI::AddBaseNSTabBarToView({0, 400, 600, 80}, 0, &env.window);
  bar->setDelegate(&listener);
  bar->setItems({new BaseUITabBarItem("A", GlobalFunctions::GetImage("choose"), 11),
                 new BaseUITabBarItem("B", nullptr, 12), new BaseUITabBarItem("C", nullptr, 13)});
  ASSERT_EQ(bar->items().size(), 3);
  // Items are found by tag, not by position: tag 12 is the middle tab, so its x is the 235 of the
  // 600 wide case above.
  EXPECT_EQ(ViewFrame::frame(bar->getItem(12)), (Rect{235, 10, 130, 60}));
  EXPECT_EQ(bar->selectedItem(), nullptr);
  EXPECT_EQ(bar->getItem(99), nullptr);

  BaseUITabBarItem* a = bar->getItem(11);
  EXPECT_EQ(ViewFrame::frame(a->selectImageView()), (Rect{0, 0, 130, 85}));
  EXPECT_EQ(ViewFrame::frame(a->titleLable()), (Rect{0, 0, 130, 15}));
  EXPECT_EQ(ViewFrame::frame(a->imageView()), (Rect{42.5, 15, 45, 45}));
  EXPECT_TRUE(a->selectImageView()->isHidden());

  // Selecting from code moves the selection without telling the delegate; a click does both.
  bar->setSelectedItem(bar->getItem(13));
  EXPECT_EQ(bar->selectedItem(), bar->getItem(13));
  EXPECT_TRUE(listener.tags.isEmpty());
  QTest::mouseClick(a, Qt::LeftButton, {}, at(a, 60, 5));  // on the title
  EXPECT_EQ(bar->selectedItem(), a);
  EXPECT_FALSE(a->selectImageView()->isHidden());
  EXPECT_FALSE(bar->getItem(13)->GetSelect());
  // The tab is already selected, yet the click is reported again, which gives the second 11.
  QTest::mouseClick(a, Qt::LeftButton);
  EXPECT_EQ(listener.tags, QList<int32_t>({11, 11}));

  BaseUITabBarItem stranger("X", nullptr, 1);
  // An item the bar does not hold clears the selection; the old one is not kept.
  bar->setSelectedItem(&stranger);
  EXPECT_EQ(bar->selectedItem(), nullptr);
}

// Every tab's title reads on the bar's band, selected or not, in the bars
// of the search page (61 high) and of the information page (80 high): under
// each pixel of the title's line of text, what the bar draws without the
// title is dark enough for its white text.
TEST(BaseNSTabBar, EveryTitleReadsOnTheBand) {
  for (double height : {61.0, 80.0}) {
    ControlsWindow env;
    BaseNSTabBar* bar = BaseView_UI::AddBaseNSTabBarToView({0, 100, 600, height}, 0, &env.window);
    bar->setItems({new BaseUITabBarItem("System", GlobalFunctions::GetImage("information_system.png"), 1),
                   new BaseUITabBarItem("Network", GlobalFunctions::GetImage("information_network.png"), 2),
                   new BaseUITabBarItem("Online users", GlobalFunctions::GetImage("information_users.png"), 3)});
    bar->setSelectedItem(bar->getItem(1));
    for (const auto& item : bar->items()) {
      BaseNSLable* title = item->titleLable();
      const QFontMetrics metrics(title->font());
      const int width = metrics.horizontalAdvance(item->title());
      // The line of text is taken as centred in the label and starting at its top, then mapped to
      // the bar, whose coordinates the image uses.
      const QRect text(title->mapTo(bar, QPoint((title->width() - width) / 2, 0)),
                       QSize(width, std::min(metrics.height(), title->height())));
      // Hidden so that the image holds just what lies behind the text; otherwise the title's own
      // white pixels would be compared with white.
      title->hide();
      const QImage face = pixelprobe::render(bar);
      title->show();
      // 21 is the highest contrast ratio possible, black against white, so it is a neutral start
      // for a minimum. The limit of 4.5 is the WCAG one for normal text.
      double least = 21;
      for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
          least = std::min(least, pixelprobe::contrast(title->textColor(), face.pixelColor(x, y)));
      EXPECT_GE(least, 4.5) << "bar " << height << " high, tab " << item->title().toStdString()
                            << (item->GetSelect() ? " (selected)" : "");
    }
  }
}

// Each dot takes 16 points and the row is centred: 4 dots need 64, and (200 - 64) / 2 gives 68.
// The third dot's tag is 100 plus its index 2.
TEST(BaseNSPageControl, DotsAndPages) {
  ControlsWindow env;
  auto* pages = env.add(new BaseNSPageControl({0, 0, 200, 16}));
  pages->SetPages(4);
  QList<double> xs;
  for (BaseNSButton* dot : pages->dots()) xs << ViewFrame::frame(dot).x;
  EXPECT_EQ(xs, QList<double>({68, 84, 100, 116}));
  EXPECT_EQ(pages->dots()[2]->tag(), 102);
  EXPECT_EQ(pages->numberOfPages(), 4);

  pages->setdisplayedPage(0);
  EXPECT_EQ(pages->dots()[0]->image(), GlobalFunctions::GetImage("page_on"));
  pages->setdisplayedPage(2);
  EXPECT_EQ(pages->currentPage(), 2);
  EXPECT_EQ(pages->lastPage(), 0);
  // Showing the current page again must not overwrite the last page with it, so 0 stays.
  pages->setdisplayedPage(2);
  EXPECT_EQ(pages->lastPage(), 0);
  EXPECT_EQ(pages->dots()[2]->image(), GlobalFunctions::GetImage("page_on"));
  EXPECT_EQ(pages->dots()[0]->image(), GlobalFunctions::GetImage("page_off"));

  QTest::mouseClick(pages->dots()[3], Qt::LeftButton);
  EXPECT_EQ(pages->currentPage(), 3);
  EXPECT_EQ(pages->lastPage(), 2);
}

// The first x is (width - 16 * n) / 2 and is not limited at 0: 3 dots in 16 points start at -16
// and overhang both sides equally.
TEST(BaseNSPageControl, CountsLayoutsForWidths) {
  const struct {
    int n;
    double width;
    double firstX;
  } cases[] = {{1, 100, 42}, {4, 64, 0}, {5, 100, 10}, {3, 16, -16}};
  for (const auto& c : cases) {
    ControlsWindow env;
    auto* pages = env.add(new BaseNSPageControl({0, 0, c.width, 16}));
    pages->SetPages(c.n);
    ASSERT_EQ(pages->dots().size(), c.n);
    EXPECT_DOUBLE_EQ(ViewFrame::frame(pages->dots()[0]).x, c.firstX) << c.n << " in " << c.width;
  }
}

TEST(BaseNSPageControl, ZeroAndNegativeCountsAddNothing) {
  ControlsWindow env;
  auto* pages = env.add(new BaseNSPageControl({0, 0, 200, 16}));
  for (int n : {0, -3, INT32_MIN}) {
    pages->SetPages(n);
    EXPECT_TRUE(pages->dots().isEmpty()) << n;
    EXPECT_EQ(pages->numberOfPages(), 0) << n;
  }
  pages->setdisplayedPage(5);  // no dots: nothing to draw, no crash
  // The page number is stored as given, not limited to the count of dots.
  EXPECT_EQ(pages->currentPage(), 5);
}
