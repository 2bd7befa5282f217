/*
 * Builds small widget trees and checks the effects that Layer adds to plain QWidgets: a border
 * drawn above the children, a rounded mask that follows the size, and opacity multiplied down the
 * tree. Drawing is judged by pixels taken from grab(). The last test follows a spinner through
 * showing and hiding.
 */
#include "platform/Layer.h"

#include <QImage>
#include <gtest/gtest.h>

#include "platform/BorderOverlay.h"
#include "platform/Spinner.h"
#include "platform/ViewFrame.h"
#include "TestEnvironment.h"

using platform::Layer;
using platform::ViewFrame;

namespace {
// Returns a widget of one flat colour. The palette's Window colour is painted only because
// autofill is on. The caller must give the widget an owner or a parent.
QWidget* filled(const QColor& color, const platform::Rect& frame) {
  auto* w = new QWidget;
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, color);
  w->setPalette(p);
  ViewFrame::setFrame(w, frame);
  return w;
}
}  // namespace

TEST(Layer, BorderLiesAboveChildrenAddedLater) {
  QWidget* view = filled(Qt::white, {0, 0, 100, 80});
  std::unique_ptr<QWidget> owner(view);
  Layer::setCornerRadius(view, 6);
  Layer::setBorder(view, 2, Qt::black);
  // The green child covers the whole view and comes after the border, so black edge pixels prove
  // that the overlay was raised above it again.
  ViewFrame::addSubview(view, filled(Qt::green, {0, 0, 100, 80}));
  const QImage image = view->grab().toImage();
  EXPECT_EQ(image.pixelColor(50, 0), QColor(Qt::black)) << "top edge";
  EXPECT_EQ(image.pixelColor(0, 40), QColor(Qt::black)) << "left edge";
  EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::green)) << "inside";
  auto* overlay = view->findChild<platform::BorderOverlay*>();
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_FALSE(overlay->mask().contains(QPoint(50, 40))) << "the overlay covers the ring only";
}

TEST(Layer, CornerRadiusClipsTheViewAndFollowsItsSize) {
  QWidget view;
  view.resize(100, 80);
  view.show();
  Layer::setCornerRadius(&view, 6);
  EXPECT_FALSE(view.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(view.mask().contains(QPoint(50, 40)));
  // The point (150, 40) lies outside the old 100-wide shape, and (199, 79) is the new corner. A
  // mask computed just once would fail here.
  view.resize(200, 80);
  EXPECT_TRUE(view.mask().contains(QPoint(150, 40)));
  EXPECT_FALSE(view.mask().contains(QPoint(199, 79)));
}

TEST(Layer, OpacityMultipliesDownTheTree) {
  QWidget parent;
  auto* child = new QWidget(&parent);
  Layer::setOpacity(&parent, 0.7);
  Layer::setOpacity(child, 0.7);
  // 0.7 times 0.7 is not exactly 0.49 in binary floating point, hence the tolerance.
  EXPECT_NEAR(Layer::effectiveOpacity(child), 0.49, 1e-9);
  // A new grandchild reports its own value of 1.0, not the product of its ancestors' opacities.
  EXPECT_DOUBLE_EQ(Layer::opacity(new QWidget(child)), 1.0);
}

TEST(Spinner, TurnsOnlyWhileAnimatingAndShown) {
  QWidget parent;
  parent.resize(100, 100);
  auto* spinner = new platform::Spinner;
  ViewFrame::setFrame(spinner, {20, 20, 60, 60});
  ViewFrame::addSubview(&parent, spinner);
  spinner->startAnimation();
  EXPECT_FALSE(spinner->isTurning()) << "not on screen yet";
  parent.show();
  EXPECT_TRUE(spinner->isTurning());
  parent.hide();
  EXPECT_FALSE(spinner->isTurning());
  // Hiding pauses the turning but keeps the request to animate, so showing the parent again
  // resumes it without another startAnimation().
  parent.show();
  EXPECT_TRUE(spinner->isTurning());
  spinner->stopAnimation();
  EXPECT_FALSE(spinner->isTurning());
  EXPECT_FALSE(spinner->isAnimating());
}
