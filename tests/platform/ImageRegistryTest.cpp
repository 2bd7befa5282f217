/*
 * Writes small image files into a scratch folder, points the registry at it, and checks lookup by
 * name, sharing, fresh copies and the list of names that found no file. The folder is static state
 * of the registry, so the fixture sets it before each test and clears it afterwards. One test
 * carries a shared image on into two ImageViews, whose drawing sizes must stay apart from each
 * other and from the image.
 */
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
    // The blue picture is 3 by 3 where the red ones are 4 by 2, so a size alone tells which file a
    // lookup has opened.
    QImage blue(3, 3, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    blue.save(m_dir + "/picture.jpg");
    QFile svg(m_dir + "/vector.svg");
    svg.open(QIODevice::WriteOnly);
    // The width and height attributes are what give the vector image its expected size of 10 by 6.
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
    // The image is dereferenced on the next line, so a failed lookup has to end the test here.
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->size(), c.size) << c.name;
  }
  // A name without a file and an empty name both give a null result.
  EXPECT_FALSE(ImageRegistry::named("missing"));
  EXPECT_FALSE(ImageRegistry::named(""));
}

TEST_F(ImageRegistryTest, OneSharedObjectPerName) {
  const auto first = ImageRegistry::named("plain");
  const auto second = ImageRegistry::named("plain");
  // Two null results would also compare equal, so the first must be a real image before the
  // pointers are compared.
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(second->size(), QSizeF(4, 2));
}

TEST_F(ImageRegistryTest, FreshImagesAreNewObjects) {
  const auto shared = ImageRegistry::named("plain");
  const auto fresh = ImageRegistry::freshNamed("plain", "png");
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh.get(), shared.get());
  // The first fresh image is still held here, so its address cannot be reused and a different
  // pointer really means a second object.
  EXPECT_NE(ImageRegistry::freshNamed("plain", "png").get(), fresh.get());
  // The extension is taken literally: plain.png is in the folder, but it does not stand in for
  // plain.tiff.
  EXPECT_FALSE(ImageRegistry::freshNamed("plain", "tiff"));
}

// Two views of one shared image, each at the size given to it: setting one
// view's size leaves the other's drawing as it was.
TEST_F(ImageRegistryTest, EachImageViewDrawsTheSharedImageAtItsOwnSize) {
  QWidget parent;
  parent.resize(40, 10);
  auto* wide = new platform::ImageView;
  auto* small = new platform::ImageView;
  // The frames split the 40 by 10 parent in two halves of 20 by 10, so both views have the same
  // room and differ in image size alone.
  platform::ViewFrame::setFrame(wide, {0, 0, 20, 10});
  platform::ViewFrame::setFrame(small, {20, 0, 20, 10});
  platform::ViewFrame::addSubview(&parent, wide);
  platform::ViewFrame::addSubview(&parent, small);
  const auto image = ImageRegistry::named("plain");
  wide->setImage(image);
  small->setImage(image);
  EXPECT_EQ(small->imageSize(), QSizeF(4, 2));  // the image's own size until one is set
  wide->setImageSize(QSizeF(20, 10));
  small->setImageSize(QSizeF(4, 2));
  const QImage first = wide->grab().toImage();
  EXPECT_EQ(first.pixelColor(1, 1), QColor(Qt::red));
  // The point (18, 8) lies close to the far corner, so it is red only if the 4 by 2 image was
  // stretched over the whole 20 by 10 view.
  EXPECT_EQ(first.pixelColor(18, 8), QColor(Qt::red));
  const QImage centred = small->grab().toImage();
  EXPECT_EQ(centred.pixelColor(10, 5), QColor(Qt::red));
  // A 4 by 2 image centred in 20 by 10 covers x 8 to 11 and y 4 to 5. That makes (10, 5) red and
  // leaves (1, 1) to the background.
  EXPECT_NE(centred.pixelColor(1, 1), QColor(Qt::red));
  // A later size on the small view does not reach the wide one.
  small->setImageSize(QSizeF(2, 1));
  EXPECT_EQ(wide->imageSize(), QSizeF(20, 10));
  EXPECT_EQ(wide->grab().toImage().pixelColor(1, 1), QColor(Qt::red));
  // The views' sizes never reach the shared image, which would otherwise come out wrong for its
  // next user.
  EXPECT_EQ(image->size(), QSizeF(4, 2));
}

TEST_F(ImageRegistryTest, NamesThatFindNoFileAreListedOnceEach) {
  ImageRegistry::named("plain");
  ImageRegistry::freshNamed("line", "png");
  // Successful lookups through either method must leave the list empty.
  EXPECT_TRUE(ImageRegistry::missingNames().isEmpty());
  ImageRegistry::named("absent");
  ImageRegistry::named("absent");
  ImageRegistry::freshNamed("flash", "png");
  ImageRegistry::freshNamed("flash", "png");
  // A miss through named() is listed by the bare name, one through freshNamed() with its
  // extension, and a repeated miss adds nothing.
  EXPECT_EQ(ImageRegistry::missingNames(), (QStringList{"absent", "flash.png"}));
  // The path is the same as before, so it is the call itself, not a change of folder, that empties
  // the list.
  ImageRegistry::setImagesDir(m_dir);
  EXPECT_TRUE(ImageRegistry::missingNames().isEmpty()) << "another folder starts afresh";
}
