/*
 * Checks fonts, pointer and window placement as Qt reports them after the platform classes have
 * set them. The override cursor and the screen size set for tests belong to the whole process, so
 * the tests that change them put them back at their end.
 */
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "platform/Cursor.h"
#include "platform/Fonts.h"
#include "platform/ModalWindow.h"
#include "platform/Screen.h"
#include "TestEnvironment.h"

using platform::Cursor;

TEST(Fonts, StandardSizeTimesFactorInLayoutPixels) {
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
  for (const double factor : {1.0, 1.2, 1.3, 0.8}) {
    const QFont f = platform::Fonts::systemFont(factor);
    // Points become pixels by dpi / 72. At 96 dpi and factor 1.0 the font must have 9.75 points,
    // as 9.75 * 96 / 72 = 13.
    EXPECT_NEAR(f.pointSizeF() * dpi / 72.0, 13.0 * factor, 1e-6) << factor;
    EXPECT_FALSE(f.bold());
  }
  EXPECT_TRUE(platform::Fonts::boldSystemFont().bold());
}

TEST(Cursor, OneOverrideUntilTheArrow) {
  Cursor::set(Cursor::Shape::OpenHand);
  ASSERT_TRUE(QGuiApplication::overrideCursor());
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::OpenHandCursor);
  // Qt keeps override cursors on a stack. This shape must replace the first, not be pushed on it,
  // or one arrow would leave the open hand showing.
  Cursor::set(Cursor::Shape::ClosedHand);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
  Cursor::set(Cursor::Shape::Arrow);
  EXPECT_FALSE(QGuiApplication::overrideCursor()) << "one arrow gives the normal pointer back";
}

TEST(Screen, SizeCanBeSetByTests) {
  EXPECT_FALSE(platform::Screen::size().isEmpty());
  platform::Screen::setSizeForTests(QSize(1440, 900));
  EXPECT_EQ(platform::Screen::size(), QSize(1440, 900));
  // Window rectangles are unflipped screen rectangles.
  platform::ModalWindow window;
  window.setScreenFrame({100, 100, 300, 100});
  // The rectangle's y counts from the bottom of the screen, Qt's from the top: 900 - 100 - 100
  // puts the window's top at 700.
  EXPECT_EQ(window.pos(), QPoint(100, 900 - 100 - 100));
  EXPECT_EQ(window.size(), QSize(300, 100));
  platform::Screen::setSizeForTests(std::nullopt);
}
