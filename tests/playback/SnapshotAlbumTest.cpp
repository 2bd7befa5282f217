// The snapshot album on a test documents folder holding snapshots as the
// tile writes them: bitmaps with the 66-byte header, named ".png". The grid,
// its separators and document height, opening, deleting and copying.
#include "LogCapture.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "StallingDisk.h"
#include "media/BitmapHeader.h"
#include "platform/Localizable.h"
#include "platform/Paths.h"
#include "platform/SavePanel.h"
#include "platform/ViewFrame.h"
#include "playback/FolderReader.h"
#include "playback/ImageItem.h"
#include "playback/ImageItemEditView.h"
#include "playback/SnapshotAlbumView.h"
#include "playback/SnapshotImageView.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/NSColorView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using platform::Rect;
using platform::ViewFrame;

namespace {

const QString kAlbumUuid = QStringLiteral("98765432101234");
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A snapshot as the tile writes it: the header, then 24-bit rows from the
// bottom up; the top half red, the bottom half blue.
QByteArray snapshotBytes() {
  QByteArray bytes(int(media::BitmapHeader::kSize + media::BitmapHeader::ImageSize(kWidth, kHeight)), '\0');
  auto* out = reinterpret_cast<uint8_t*>(bytes.data());
  media::BitmapHeader::Write(out, kWidth, kHeight);
  uint8_t* pixel = out + media::BitmapHeader::kSize;
  for (int row = 0; row < kHeight; ++row) {  // row 0 is the bottom one
    const bool top = row >= kHeight / 2;
    for (int x = 0; x < kWidth; ++x) {
      *pixel++ = top ? 0 : 255;  // blue
      *pixel++ = 0;              // green
      *pixel++ = top ? 255 : 0;  // red
    }
  }
  return bytes;
}

void write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// The first bytes of a file.
QByteArray headOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.read(8) : QByteArray();
}

QString snapshotName(int channel, int second) {
  return QStringLiteral("Cam%1_2013-05-04_10-20-%2.png").arg(channel).arg(second, 2, 10, QLatin1Char('0'));
}

class Album : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = platform::Paths::documentsDir() + "/CAPTURE/" + kAlbumUuid;
    ASSERT_TRUE(QDir().mkpath(folder));
    window.resize(1000, 700);
    page = new SnapshotAlbumView({0, 0, 1000, 700});
    ViewFrame::addSubview(&window, page);
    window.show();
  }
  void TearDown() override {
    platform::SavePanel::setPresenter({});
  }

  // The page for the device, once its folder has been read.
  void showAlbum(const QString& uuid) {
    page->SetupImageUI(uuid);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !page->reading(); }, 20000));
  }
  void addSnapshots(int n) {
    for (int i = 0; i < n; ++i) write(folder + "/" + snapshotName(1 + i % 4, i), snapshotBytes());
  }
  QStringList itemPaths() const {
    QStringList paths;
    for (const auto& item : page->imageItems()) paths << (item ? item->imagePath() : QString("gone"));
    return paths;
  }
  // The frames of the thumbnails, in list order.
  QList<Rect> itemFrames() const {
    QList<Rect> frames;
    for (const auto& item : page->imageItems()) frames << ViewFrame::frame(item);
    return frames;
  }
  void clickItem(int index) {
    ImageItem* item = page->imageItems().at(index);
    QTest::mousePress(item, Qt::LeftButton, {}, item->rect().center());
  }
  void clickButton(BaseNSButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

  ProcessStateGuard state{{.root = "album", .manualClock = false, .recordAlerts = false}};
  const QString root = state.root();
  QString folder;
  QWidget window;
  SnapshotAlbumView* page = nullptr;
};

}  // namespace

TEST_F(Album, EmptyFolderShowsNoPhoto) {
  showAlbum(kAlbumUuid);
  EXPECT_TRUE(page->imageItems().isEmpty());
  EXPECT_TRUE(page->separators().isEmpty());
  ASSERT_NE(page->noPhotoLable(), nullptr);
  EXPECT_TRUE(page->noPhotoLable()->isVisible());
  EXPECT_EQ(page->noPhotoLable()->text(), platform::Localizable::text("Image_UI_No_Photo"));
  EXPECT_TRUE(page->albumPanel()->isVisible());
  EXPECT_FALSE(page->editView()->isVisible());
  EXPECT_EQ(page->editView()->tag(), SnapshotAlbumView::kEditViewTag);
}

// Before the first snapshot there is no capture folder: the album is empty,
// and showing it makes no folder (on a frozen disk that would hold the page).
TEST_F(Album, AMissingFolderIsAnEmptyAlbumAndIsNotMade) {
  QDir(platform::Paths::documentsDir() + "/CAPTURE").removeRecursively();
  showAlbum(kAlbumUuid);
  EXPECT_TRUE(page->imageItems().isEmpty());
  EXPECT_TRUE(page->noPhotoLable()->isVisible());
  EXPECT_EQ(page->noPhotoLable()->text(), platform::Localizable::text("Image_UI_No_Photo"));
  EXPECT_FALSE(QFileInfo::exists(platform::Paths::documentsDir() + "/CAPTURE"));
}

TEST_F(Album, FiveSnapshotsGiveTwoRowsAndOneSeparatorThenDeleteLeavesOneRow) {
  addSnapshots(5);
  showAlbum(kAlbumUuid);
  ASSERT_EQ(page->imageItems().size(), 5);
  EXPECT_FALSE(page->noPhotoLable()->isVisible());
  const playback::AlbumGrid& grid = *page->grid();
  const double docHeight = ViewFrame::frame(page->documentView()).height;
  const QList<Rect> frames = itemFrames();
  for (int k = 0; k < 5; ++k) {
    const auto place = grid.ThumbnailOrigin(size_t(k), docHeight);
    EXPECT_EQ(frames[k], (Rect{place.x, place.y, 130, 100})) << k;
  }
  EXPECT_EQ(frames[0].y, frames[3].y);
  EXPECT_LT(frames[4].y, frames[0].y);
  EXPECT_DOUBLE_EQ(frames[0].maxY(), docHeight - grid.VerticalGap());
  EXPECT_DOUBLE_EQ(frames[1].x - frames[0].maxX(), grid.HorizontalGap());
  ASSERT_EQ(page->separators().size(), 1);
  // The separator lies in the gap between the two rows.
  const Rect separator = ViewFrame::frame(page->separators()[0]);
  EXPECT_LT(separator.maxY(), frames[0].y);
  EXPECT_GT(separator.y, frames[4].maxY());
  EXPECT_DOUBLE_EQ(separator.x, 5);

  const QStringList before = itemPaths();
  clickItem(1);
  ASSERT_TRUE(page->editView()->isVisible());
  EXPECT_FALSE(page->albumPanel()->isVisible());
  clickButton(page->editView()->deleteButton());
  EXPECT_FALSE(QFile::exists(before[1]));
  QStringList expected = before;
  expected.removeAt(1);
  EXPECT_EQ(itemPaths(), expected);
  const QList<Rect> after = itemFrames();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(after[k].y, frames[0].y) << k;
  EXPECT_EQ(after[3].x, frames[3].x);
  EXPECT_TRUE(page->separators().isEmpty());
  EXPECT_TRUE(page->albumPanel()->isVisible());
  EXPECT_FALSE(page->editView()->isVisible());
  EXPECT_EQ(ViewFrame::frame(page->documentView()).height, docHeight);
}

TEST_F(Album, DeletingTheLastShowsNoPhoto) {
  addSnapshots(1);
  showAlbum(kAlbumUuid);
  clickItem(0);
  clickButton(page->editView()->deleteButton());
  EXPECT_TRUE(page->imageItems().isEmpty());
  EXPECT_TRUE(page->noPhotoLable()->isVisible());
  // A path that is not shown deletes nothing.
  write(folder + "/Cam1_keep.png", snapshotBytes());
  page->ImageItemEdit_Delete(folder + "/Cam1_keep.png");
  EXPECT_TRUE(QFile::exists(folder + "/Cam1_keep.png"));
}

TEST_F(Album, NamesHoldingTheMarkCountAndOtherEntriesOnlyForHeight) {
  write(folder + "/notes.png.txt", "text");
  write(folder + "/A.PNG", snapshotBytes());
  write(folder + "/.hidden", "x");
  ASSERT_TRUE(QDir(folder).mkdir("sub"));
  for (int i = 0; i < 3000; ++i) write(folder + QStringLiteral("/entry%1").arg(i), {});
  showAlbum(kAlbumUuid);
  ASSERT_EQ(page->imageItems().size(), 1);
  EXPECT_TRUE(page->imageItems()[0]->imagePath().endsWith("/notes.png.txt"));
  const double docHeight = ViewFrame::frame(page->documentView()).height;
  EXPECT_DOUBLE_EQ(docHeight, (page->grid()->VerticalGap() + 100) * 3004);
  // The one thumbnail hangs from the top of the tall document, in view.
  EXPECT_DOUBLE_EQ(itemFrames()[0].maxY(), docHeight - page->grid()->VerticalGap());
  const Rect visible = page->scrollView()->documentVisibleRect();
  EXPECT_DOUBLE_EQ(visible.maxY(), docHeight);
}

TEST_F(Album, ThumbnailShowsTheBitmapPixels) {
  write(folder + "/Cam1_a.png", snapshotBytes());
  showAlbum(kAlbumUuid);
  ASSERT_EQ(page->imageItems().size(), 1);
  const QImage thumbnail = page->imageItems()[0]->imageView()->picture();
  ASSERT_FALSE(thumbnail.isNull());
  EXPECT_EQ(thumbnail.size(), QSize(130, 100));
  EXPECT_EQ(QColor(thumbnail.pixel(65, 20)), QColor(Qt::red));
  EXPECT_EQ(QColor(thumbnail.pixel(65, 80)), QColor(Qt::blue));
}

TEST_F(Album, UnreadableEntriesGiveEmptyThumbnails) {
  write(folder + "/empty.png", {});
  write(folder + "/cut.png", snapshotBytes().left(100));
  write(folder + "/text.png", "not a picture at all");
  ASSERT_TRUE(QDir(folder).mkdir("x.png"));
  showAlbum(kAlbumUuid);
  ASSERT_EQ(page->imageItems().size(), 4);
  for (const auto& item : page->imageItems()) {
    const QImage picture = item->imageView()->picture();
    if (item->imagePath().endsWith("/cut.png")) continue;  // a reader may show the part that is there
    EXPECT_TRUE(picture.isNull()) << item->imagePath().toStdString();
  }
  clickItem(0);
  EXPECT_TRUE(page->editView()->isVisible());
}

TEST_F(Album, TitleWidensUnderscores) {
  write(folder + "/Cam1_x.png", snapshotBytes());
  showAlbum(kAlbumUuid);
  EXPECT_EQ(page->editView()->titleLable()->text(), platform::Localizable::text("Root_Item_Image"));
  clickItem(0);
  EXPECT_EQ(page->editView()->titleLable()->text(), "Cam1   x");
  EXPECT_FALSE(page->editView()->imageView()->picture().isNull());
  clickButton(page->editView()->closeButton());
  EXPECT_FALSE(page->editView()->isVisible());
  EXPECT_TRUE(page->albumPanel()->isVisible());
  EXPECT_TRUE(QFile::exists(folder + "/Cam1_x.png"));
}

TEST_F(Album, CopyWritesTheFormatItsNameSays) {
  const QString shot = folder + "/Cam2_2013-05-04_10-20-30.png";
  write(shot, snapshotBytes());
  std::function<void(const QString&)> answer;
  platform::SavePanel::Request asked;
  platform::SavePanel::setPresenter([&](const platform::SavePanel::Request& r, std::function<void(const QString&)> a) {
    asked = r;
    answer = std::move(a);
  });
  showAlbum(kAlbumUuid);
  clickItem(0);
  QImageReader original(shot);
  original.setDecideFormatFromContent(true);
  const QImage pixels = original.read().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(pixels.isNull());

  const QByteArray png("\x89PNG\r\n\x1a\n", 8), jpeg("\xff\xd8\xff", 3);
  const QByteArray tiffLittle("II*\0", 4), tiffBig("MM\0*", 4);
  struct Case {
    const char* chosen;   // the name the operator gives in the save panel
    const char* written;  // the file that holds the copy
    const char* format;   // what its content is, by its first bytes
    bool lossless;
  };
  const Case cases[] = {
      {"copy1.png", "copy1.png", "png", true},      {"copy2.jpg", "copy2.jpg", "jpeg", false},
      {"copy3.JPEG", "copy3.JPEG", "jpeg", false},  {"copy4.tiff", "copy4.tiff", "tiff", true},
      {"copy5.TIF", "copy5.TIF", "tiff", true},     {"copy6.bmp", "copy6.bmp.tiff", "tiff", true},
      {"copy7", "copy7.tiff", "tiff", true},        {"copy.8.txt", "copy.8.txt.tiff", "tiff", true},
  };
  const QString title = page->editView()->titleLable()->stringValue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    answer = nullptr;
    clickButton(page->editView()->copyButton());
    ASSERT_TRUE(answer);
    EXPECT_EQ(asked.fileName, "Cam2_2013-05-04_10-20-30.tiff");
    // The panel offers the three formats a name keeps, and every file; the
    // one of the name offered is chosen.
    EXPECT_EQ(asked.nameFilters, QStringList({"PNG picture (*.png)", "JPEG picture (*.jpg *.jpeg)",
                                              "TIFF picture (*.tiff *.tif)", "All files (*)"}));
    EXPECT_EQ(asked.selectedFilter, "TIFF picture (*.tiff *.tif)");
    answer(root + "/" + c.chosen);
    // A name that got ".tiff" added is told in the band, the others leave the title.
    const QString told = page->editView()->titleLable()->stringValue();
    if (QString(c.chosen) == c.written) EXPECT_EQ(told, title);
    else
      EXPECT_EQ(told, QString("Saved as TIFF under %1: only .png, .jpg, .jpeg, .tif and .tiff names keep their format")
                          .arg(c.written));
    const QString written = root + "/" + c.written;
    const QByteArray head = headOf(written);
    const QByteArray format(c.format);
    if (format == "png") { EXPECT_TRUE(head.startsWith(png)); }
    if (format == "jpeg") { EXPECT_TRUE(head.startsWith(jpeg)); }
    if (format == "tiff") { EXPECT_TRUE(head.startsWith(tiffLittle) || head.startsWith(tiffBig)); }
    if (QString(c.chosen) != c.written) { EXPECT_FALSE(QFile::exists(root + "/" + c.chosen)); }
    QImageReader reader(written);
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), format);
    const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back.size(), pixels.size());
    if (c.lossless) { EXPECT_EQ(back, pixels); }
  }
  EXPECT_TRUE(QDir(root).entryList({".*copy*", "*.new*"}, QDir::Files | QDir::Hidden).isEmpty());

  // A file already under the longer name was never chosen: it stays as it was.
  write(root + "/kept.txt.tiff", "other");
  clickButton(page->editView()->copyButton());
  answer(root + "/kept.txt");
  EXPECT_EQ(headOf(root + "/kept.txt.tiff"), "other");
  EXPECT_FALSE(QFile::exists(root + "/kept.txt"));
  EXPECT_EQ(page->editView()->titleLable()->stringValue(), "Not copied: a file named kept.txt.tiff is there already");
  // The next picture shown brings its title back.
  clickButton(page->editView()->closeButton());
  clickItem(0);
  EXPECT_EQ(page->editView()->titleLable()->stringValue(), title);
}

TEST_F(Album, CopyCancelledOrIntoNoFolderWritesNothing) {
  write(folder + "/Cam1_a.png", snapshotBytes());
  std::function<void(const QString&)> answer;
  platform::SavePanel::setPresenter(
      [&](const platform::SavePanel::Request&, std::function<void(const QString&)> a) { answer = std::move(a); });
  showAlbum(kAlbumUuid);
  clickItem(0);
  clickButton(page->editView()->copyButton());
  answer(QString());
  clickButton(page->editView()->copyButton());
  answer(root + "/no/such/folder/copy.tiff");
  EXPECT_FALSE(QFile::exists(root + "/no/such/folder/copy.tiff"));
  EXPECT_TRUE(page->editView()->isVisible());
}

TEST_F(Album, CopyAnswerIsDroppedAfterDeleteOrRebuild) {
  write(folder + "/Cam1_a.png", snapshotBytes());
  write(folder + "/Cam1_b.png", snapshotBytes());
  std::function<void(const QString&)> answer;
  platform::SavePanel::setPresenter(
      [&](const platform::SavePanel::Request&, std::function<void(const QString&)> a) { answer = std::move(a); });
  showAlbum(kAlbumUuid);
  clickItem(0);
  clickButton(page->editView()->copyButton());
  clickButton(page->editView()->deleteButton());
  answer(root + "/after-delete.tiff");
  EXPECT_FALSE(QFile::exists(root + "/after-delete.tiff"));

  clickItem(0);
  clickButton(page->editView()->copyButton());
  showAlbum(kAlbumUuid);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  answer(root + "/after-rebuild.tiff");
  EXPECT_FALSE(QFile::exists(root + "/after-rebuild.tiff"));
}

TEST_F(Album, EmptyUuidReadsTheCaptureFolderItself) {
  addSnapshots(2);
  showAlbum(QString());
  EXPECT_TRUE(page->imageItems().isEmpty());
  EXPECT_TRUE(page->noPhotoLable()->isVisible());
}

TEST_F(Album, UnsafeUuidReadsNoFolder) {
  write(platform::Paths::documentsDir() + "/CAPTURE/outside.png", snapshotBytes());
  showAlbum("../CAPTURE");
  EXPECT_TRUE(page->imageItems().isEmpty());
  EXPECT_TRUE(page->noPhotoLable()->isVisible());
}

TEST_F(Album, AFileWhereTheCaptureFolderShouldBeLeavesAnEmptyGrid) {
  QDir(platform::Paths::documentsDir() + "/CAPTURE").removeRecursively();
  write(platform::Paths::documentsDir() + "/CAPTURE", "a file where the folder should be");
  showAlbum(kAlbumUuid);
  EXPECT_TRUE(page->imageItems().isEmpty());
  EXPECT_TRUE(page->noPhotoLable()->isVisible());
  EXPECT_TRUE(QFileInfo(platform::Paths::documentsDir() + "/CAPTURE").isFile());
}

TEST_F(Album, SwitchingDevicesDiscardsTheThumbnails) {
  addSnapshots(3);
  showAlbum(kAlbumUuid);
  ASSERT_EQ(page->imageItems().size(), 3);
  showAlbum("5555");
  EXPECT_TRUE(page->imageItems().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(platform::Paths::documentsDir() + "/CAPTURE/5555"));
}

// The capture folder does not answer (a hung share; a frozen disk that the
// album would have made the folder on): the page says it is being read and
// the main thread goes on; a device picked meanwhile replaces the reading,
// whose late answer is dropped, and the page's own answer comes once the
// folder answers.
TEST_F(Album, AFolderThatDoesNotAnswerHoldsOnlyItsReading) {
  addSnapshots(2);
  StallingDisk disk;
  disk.Stall();
  page->SetupImageUI(kAlbumUuid);
  EXPECT_EQ(disk.MainThreadCalls(), 0) << "the window read the folder";
  ASSERT_TRUE(QTest::qWaitFor([&] { return disk.HeldCalls() == 1; }, 10000));
  EXPECT_TRUE(page->reading());
  EXPECT_TRUE(page->noPhotoLable()->isVisible());
  EXPECT_EQ(page->noPhotoLable()->text(), platform::Localizable::text("Image_UI_Reading"));
  bool served = false;
  QTimer::singleShot(0, [&] { served = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return served; }, 1000)) << "the main thread waits";

  page->SetupImageUI("5555");
  ASSERT_TRUE(QTest::qWaitFor([&] { return disk.HeldCalls() == 2; }, 10000));
  disk.Answer();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->reading(); }, 10000));
  QTest::qWait(50);  // the first answer has come and gone by now
  EXPECT_TRUE(page->imageItems().isEmpty()) << "the first device's answer was shown";
  EXPECT_EQ(page->noPhotoLable()->text(), platform::Localizable::text("Image_UI_No_Photo"));
  EXPECT_EQ(disk.MainThreadCalls(), 0);
  EXPECT_EQ(disk.HeldTooLong(), 0);
  EXPECT_TRUE(playback::FolderReader::WaitForReadings(std::chrono::seconds(10)));
  showAlbum(kAlbumUuid);
  EXPECT_EQ(page->imageItems().size(), 2);
}

// A page that goes while its folder does not answer: nothing waits, and the
// late answer reaches nothing. The process as it exits waits for a reading
// that hangs only a bounded time, and says so.
TEST_F(Album, AReadingThatHangsIsWaitedForOnlyABoundedTime) {
  StallingDisk disk;
  disk.Stall();
  page->SetupImageUI(kAlbumUuid);
  ASSERT_TRUE(QTest::qWaitFor([&] { return disk.HeldCalls() == 1; }, 10000));
  delete page;
  disk.Answer();
  EXPECT_TRUE(playback::FolderReader::WaitForReadings(std::chrono::seconds(10)));
  QTest::qWait(20);  // the answer goes nowhere

  page = new SnapshotAlbumView({0, 0, 1000, 700});
  ViewFrame::addSubview(&window, page);
  disk.Stall();
  page->SetupImageUI(kAlbumUuid);
  ASSERT_TRUE(QTest::qWaitFor([&] { return disk.HeldCalls() == 2; }, 10000));
  LogCapture log;
  QElapsedTimer took;
  took.start();
  EXPECT_FALSE(playback::FolderReader::WaitForReadings(
      std::chrono::milliseconds(playback::FolderReader::kEndWaitMilliseconds)));
  EXPECT_LT(took.elapsed(), 5000);
  EXPECT_TRUE(log.lines().join('\n').contains("not waited for")) << log.lines().join('\n').toStdString();
  disk.Answer();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !page->reading(); }, 10000));
  EXPECT_EQ(disk.HeldTooLong(), 0);
}
