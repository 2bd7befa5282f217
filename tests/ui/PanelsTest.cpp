/*
 * Draws colour panels and skin panels and checks what they show and where they place their parts.
 * The drawing tests put one panel on a magenta backdrop, grab the backdrop and read single pixels,
 * which tells a panel that paints nothing from one that paints a colour. The press test attaches a
 * recorder as the panel's delegate, and the skin tests compare the frames of child views with the
 * size given at construction.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Colors.h"
#include "platform/ImageView.h"
#include "TestEnvironment.h"
#include "ViewQueries.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseSkinBgView.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSActionColorView.h"
#include "ui/NSColorView.h"
#include "ui/ViewClickDelegate.h"

using platform::Rect;
using platform::ViewFrame;

namespace {

// No case expects a panel to paint this colour itself, so reading it back means that nothing was
// painted there.
const QColor kBackdrop(255, 0, 255);

// A magenta backdrop holding one panel, so that a panel drawing nothing
// shows magenta.
template <typename Panel>
struct OnBackdrop {
  QWidget backdrop;
  Panel* panel;
  explicit OnBackdrop(const Rect& frame) {
    backdrop.resize(200, 100);
    backdrop.setAutoFillBackground(true);
    QPalette p = backdrop.palette();
    p.setColor(QPalette::Window, kBackdrop);
    backdrop.setPalette(p);
    panel = new Panel(frame);
    ViewFrame::addSubview(&backdrop, panel);
    backdrop.show();
  }
  // The backdrop is grabbed, not the panel, so that the image includes what shows through an
  // unpainted panel.
  QColor centre() { return backdrop.grab().toImage().pixelColor(panel->geometry().center()); }
};

struct ClickRecorder : ViewClickDelegate {
  QList<QPair<NSActionColorView*, int>> clicks;
  void ViewDelegate_Click(NSActionColorView* view, int32_t tag) override { clicks.append({view, tag}); }
};

}  // namespace

TEST(NSColorView, DrawsItsColourExceptWhite) {
  OnBackdrop<NSColorView> s({10, 10, 100, 50});
  EXPECT_EQ(s.centre(), kBackdrop) << "a new panel draws nothing";
  s.panel->setBackgroundColor(0.32f, 0.27f, 0.25f);
  EXPECT_TRUE(near(s.centre(), platform::Colors::rgb(0.32, 0.27, 0.25))) << s.centre().name().toStdString();
  s.panel->setBackgroundColor(0.5f, 0.5f, 0.5f, 0.0f);
  EXPECT_TRUE(near(s.centre(), platform::Colors::rgb(0.5, 0.5, 0.5))) << "alpha is not used";
  // White stands for no colour: it makes the panel transparent again even after another colour was
  // drawn.
  s.panel->setBackgroundColor(1, 1, 1);
  EXPECT_EQ(s.centre(), kBackdrop);
}

// Two inputs are codes and not paint: white draws nothing, and full blue draws a light grey of
// 0.82. Half blue is drawn as given, so being pure blue is not enough to get the grey.
TEST(NSActionColorView, ColourMeanings) {
  const struct {
    float r, g, b;
    QColor drawn;
  } cases[] = {
      {1, 1, 1, kBackdrop},
      {0, 0, 1, platform::Colors::white(0.82)},
      {0, 0, 0.5f, platform::Colors::rgb(0, 0, 0.5)},
      {0.2f, 0.6f, 0.4f, platform::Colors::rgb(0.2, 0.6, 0.4)},
  };
  for (const auto& c : cases) {
    OnBackdrop<NSActionColorView> s({10, 10, 150, 40});
    s.panel->setBackgroundColor(c.r, c.g, c.b);
    EXPECT_TRUE(near(s.centre(), c.drawn)) << c.r << "," << c.g << "," << c.b << " drew " << s.centre().name().toStdString();
  }
}

TEST(NSActionColorView, RowHasRoundedCorners) {
  OnBackdrop<NSActionColorView> s({10, 10, 150, 40});
  s.panel->setBackgroundColor(0, 0, 0);
  const QImage image = s.backdrop.grab().toImage();
  const QPoint corner = s.panel->geometry().topLeft();
  // The corner pixel lies outside the rounding, while the point 10 further in on both axes is
  // filled.
  EXPECT_EQ(image.pixelColor(corner), kBackdrop);
  EXPECT_EQ(image.pixelColor(corner + QPoint(10, 10)), QColor(Qt::black));
}

TEST(NSActionColorView, EveryPressReportsTheTag) {
  OnBackdrop<NSActionColorView> s({10, 10, 150, 40});
  ClickRecorder recorder;
  s.panel->setTag(12);
  // No delegate is set yet, so this press must pass without a report; the two later ones make up
  // the count of 2.
  QTest::mousePress(s.panel, Qt::LeftButton);
  s.panel->setDelegate(&recorder);
  s.panel->setBackgroundColor(0, 0, 1);
  QTest::mousePress(s.panel, Qt::LeftButton);
  QTest::mousePress(s.panel, Qt::LeftButton);
  ASSERT_EQ(recorder.clicks.size(), 2) << "no delegate, no report; a selected row reports again";
  EXPECT_EQ(recorder.clicks[1].first, s.panel);
  EXPECT_EQ(recorder.clicks[1].second, 12);
  EXPECT_EQ(s.panel->getGroup(), 0);
  EXPECT_EQ(s.panel->getExpand(), 0);
}

TEST(NSActionColorView, SetUpWithAndWithoutIcon) {
  NSActionColorView plain({0, 0, 200, 30});
  plain.setUpUI(8, nullptr, "Basic");
  auto labels = childrenOf<BaseNSLable>(&plain, 2);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(ViewFrame::frame(labels[0]), (Rect{8, 0, 170, 20}));
  EXPECT_EQ(labels[0]->text(), "Basic");
  EXPECT_FALSE(plain.imageView());

  // The icon takes a 30 by 30 square at the left inset of 8, and the title moves right by that
  // width, from 8 to 38, keeping its size.
  NSActionColorView withIcon({0, 0, 200, 30});
  auto icon = GlobalFunctions::GetImage("dialog_bg2");
  ASSERT_TRUE(icon);
  withIcon.setUpUI(8, icon, "Live");
  ASSERT_TRUE(withIcon.imageView());
  EXPECT_EQ(ViewFrame::frame(withIcon.imageView()), (Rect{8, 0, 30, 30}));
  EXPECT_EQ(withIcon.imageView()->imageSize(), QSizeF(30, 30));
  // Read after setUpUI has shown the picture at 30 by 30, so a resize of the shared image itself
  // would be caught here.
  EXPECT_NE(icon->size(), QSizeF(30, 30)) << "the shared image keeps its own size";
  EXPECT_EQ(ViewFrame::frame(childrenOf<BaseNSLable>(&withIcon, 2).value(0)), (Rect{38, 0, 170, 20}));
}

// The body is inset by 10 on each side: 500 - 20 = 480 and 400 - 20 = 380. The reported content
// height is 385, 5 more than the body's, so the two must not be swapped.
TEST(BaseSkinEdgeView, ContentGeometry) {
  BaseSkinEdgeView panel({0, 0, 500, 400});
  EXPECT_EQ(panel.GetLeftEdgePosition(), 10);
  EXPECT_EQ(panel.GetViewContentWidth(), 480);
  EXPECT_EQ(panel.GetViewContentHeight(), 385);
  EXPECT_EQ(panel.GetBottomEdgeHeight(), 10);
  EXPECT_EQ(panel.GetLinePosition(), 5);
  ASSERT_TRUE(panel.bodyView());
  EXPECT_EQ(ViewFrame::frame(panel.bodyView()), (Rect{10, 10, 480, 380}));
  const auto top = GlobalFunctions::GetImage("live_top_image");
  ASSERT_TRUE(top);
  // The height follows the loaded picture, so it is compared with that picture and not with a
  // fixed number.
  EXPECT_EQ(panel.GetTopLightHeight(), top->size().height());
  EXPECT_GT(panel.GetTopLightHeight(), 0);
  const auto frameImages = childrenOf<platform::ImageView>(&panel);
  EXPECT_EQ(frameImages.size(), 11);
  EXPECT_EQ(panel.childAt(250, 200), panel.bodyView()) << "the body lies above the bands";
  const Rect topLine = ViewFrame::frame(panel.topLineView());
  EXPECT_EQ(topLine.x, 10);
  // y counts up, so a maximum of 400 means that the line touches the panel's top edge.
  EXPECT_EQ(topLine.maxY(), 400);
}

TEST(BaseSkinBgView, BackgroundWithAndWithoutEdge) {
  BaseSkinBgView edged({0, 0, 300, 200});
  ASSERT_TRUE(edged.backgroundView());
  // With an edge, which is the default, the background stops 10 short of the top: 200 - 10 = 190.
  // Without one it fills the panel.
  EXPECT_EQ(ViewFrame::frame(edged.backgroundView()), (Rect{0, 0, 300, 190}));
  EXPECT_NE(edged.backgroundView()->image(), GlobalFunctions::GetImage("dialog_bg2")) << "a fresh image";
  BaseSkinBgView plain({0, 0, 300, 200}, false);
  EXPECT_EQ(ViewFrame::frame(plain.backgroundView()), (Rect{0, 0, 300, 200}));
  EXPECT_EQ(plain.backgroundView()->imageSize(), QSizeF(300, 200));
}
