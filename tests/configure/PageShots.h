#pragma once

// Pictures of a page for a person to look at, written where
// CMS_SCREENSHOT_DIR names, else into the test's scratch folder. Every
// picture is checked as it is taken, as the client's tour checks its
// screens: it shows the page whole, drawn (not of one colour), no control of
// it is cut off by an edge of what holds it, no text is wider than its room
// or runs under a key, and every text and key title reads at 4.5:1 at least
// on what lies under it.
#include "ScreenChecks.h"
#include "TestEnvironment.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace pageshots {

inline QString folder() {
  static const QString dir = [] {
    const QString set = qEnvironmentVariable("CMS_SCREENSHOT_DIR");
    return set.isEmpty() ? testenv::scratchDir(QStringLiteral("screenshots")) : set;
  }();
  return dir;
}

// How many colours a picture holds, counted up to two.
inline int colours(const QImage& picture) {
  if (picture.isNull()) return 0;
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != first) return 2;
  return 1;
}

// Takes the picture of `shown` (the page or the window it is on) as
// <name>.png, and checks it.
inline void take(QWidget& shown, const QString& name) {
  SCOPED_TRACE(name.toStdString());
  const QImage picture = shown.grab().toImage();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), shown.size() * shown.devicePixelRatio());
  EXPECT_TRUE(picture.save(folder() + "/" + name + ".png"));
  EXPECT_GT(colours(picture), 1) << "a picture of one colour";
  QStringList wrong = screencheck::clippedControls(&shown);
  wrong << screencheck::cutTexts(&shown) << screencheck::lowContrastTexts(&shown) << screencheck::lowContrastKeys(&shown);
  for (const QString& w : wrong) ADD_FAILURE() << w.toStdString();
}

}  // namespace pageshots
