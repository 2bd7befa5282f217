#include "platform/ImageRegistry.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/ImageView.h"
#include "platform/ViewFrame.h"
#include "TestEnvironment.h"

using platform::ImageRegistry;

namespace {

class ImageRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = testenv::scratchDir("images");
    QImage red(4, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    red.save(m_dir + "/plain.png");
    red.save(m_dir + "/line.png");
    QImage blue(3, 3, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    blue.save(m_dir + "/picture.jpg");
    QFile svg(m_dir + "/vector.svg");
    svg.open(QIODevice::WriteOnly);
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="6"><rect width="10" height="6" fill="#00ff00"/></svg>)");
    svg.close();
    ImageRegistry::setImagesDir(m_dir);
  }
  void TearDown() override { ImageRegistry::setImagesDir(QString()); }
  QString m_dir;
};

}  // namespace

TEST_F(ImageRegistryTest, FindsNamesWithOrWithoutExtension) {
  const struct {
    const char* name;
    QSizeF size;
  } cases[] = {{"plain", {4, 2}}, {"line.png", {4, 2}}, {"vector", {10, 6}}, {"picture", {3, 3}}};
  for (const auto& c : cases) {
    const auto image = ImageRegistry::named(c.name);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->size(), c.size) << c.name;
  }
  EXPECT_FALSE(ImageRegistry::named("missing"));
  EXPECT_FALSE(ImageRegistry::named(""));
}

TEST_F(ImageRegistryTest, OneSharedObjectPerNameWithASharedSize) {
  const auto first = ImageRegistry::named("plain");
  const auto second = ImageRegistry::named("plain");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), second.get());
  first->setSize(QSizeF(40, 20));
  EXPECT_EQ(second->size(), QSizeF(40, 20));
  EXPECT_EQ(second->naturalSize(), QSizeF(4, 2));
}

TEST_F(ImageRegistryTest, FreshImagesAreNewObjects) {
  const auto shared = ImageRegistry::named("plain");
  const auto fresh = ImageRegistry::freshNamed("plain", "png");
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh.get(), shared.get());
  EXPECT_NE(ImageRegistry::freshNamed("plain", "png").get(), fresh.get());
  EXPECT_FALSE(ImageRegistry::freshNamed("plain", "tiff"));
}

TEST_F(ImageRegistryTest, ImageViewDrawsTheImageAtItsSharedSize) {
  QWidget parent;
  parent.resize(20, 10);
  auto* view = new platform::ImageView;
  platform::ViewFrame::setFrame(view, {0, 0, 20, 10});
  platform::ViewFrame::addSubview(&parent, view);
  const auto image = ImageRegistry::named("plain");
  view->setImage(image);
  image->setSize(QSizeF(20, 10));
  QImage full = view->grab().toImage();
  EXPECT_EQ(full.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(full.pixelColor(18, 8), QColor(Qt::red));
  // Another user shrinks the shared image: this view now draws it small, centred.
  image->setSize(QSizeF(4, 2));
  QImage small = view->grab().toImage();
  EXPECT_EQ(small.pixelColor(10, 5), QColor(Qt::red));
  EXPECT_NE(small.pixelColor(1, 1), QColor(Qt::red));
}
