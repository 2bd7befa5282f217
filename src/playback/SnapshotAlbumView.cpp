/*
 * Builds the pictures page from a folder reading and keeps thumbnails, row separators and label in
 * step as snapshots are opened and deleted. SetupImageUI replaces the old views, makes the grid
 * and starts the reading; the result comes back through a callback that places the thumbnails,
 * draws the separators and settles the label. m_pImageArray is the shared state: an item's index
 * in it is its place in the grid, and its size decides the separators and the label. The edit view
 * and the album panel share one frame and are shown in turn.
 */
#include "playback/SnapshotAlbumView.h"

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "playback/ImageItem.h"
#include "playback/ImageItemEditView.h"
#include "playback/PicturesLog.h"
#include "playback/SnapshotFolder.h"
#include "playback/SnapshotPicture.h"
#include "playback/records/SnapshotListing.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"

#include <QFile>

using platform::Rect;
using platform::ViewFrame;
using playback::AlbumGrid;

// What the reading thread found in the folder: its entries of all kinds
// and the snapshots' paths with their pictures at the thumbnail size.
struct SnapshotAlbumView::Read {
  // Sets the document's height, so it may be larger than the number of paths.
  qsizetype entries = 0;
  // Runs parallel to pictures: index k in both means the same snapshot.
  QStringList paths;
  QList<QImage> pictures;
};

// On the reading thread.
SnapshotAlbumView::Read SnapshotAlbumView::readFolder(const QString& folder) {
  Read read;
  const QStringList entries = playback::SnapshotListing::Entries(folder);
  read.entries = entries.size();
  read.paths = playback::SnapshotListing::SnapshotPaths(folder, entries);
  const QSize size{int(AlbumGrid::kThumbWidth), int(AlbumGrid::kThumbHeight)};
  // A file that cannot be read still adds a null picture, which keeps the two lists aligned.
  // QImage, unlike QPixmap, may be used off the main thread.
  for (const QString& path : read.paths) read.pictures << playback::SnapshotPicture::LoadScaled(path, size);
  return read;
}

namespace {

// The document view gets the same three values in SetupImageUI, so no edge shows where it meets
// the scroll view.
QColor albumColor() { return platform::Colors::rgb(0.5, 0.45, 0.38); }

// Takes the view off the screen at once but leaves its deletion to the event loop, so code still
// running on the view can return first. Null is accepted, as a QPointer may have been cleared
// already.
void dropView(QWidget* view) {
  if (!view) return;
  ViewFrame::removeFromSuperview(view);
  view->deleteLater();
}

}  // namespace

SnapshotAlbumView::SnapshotAlbumView(const Rect& frame) : DetailPage(frame) {}

SnapshotAlbumView::~SnapshotAlbumView() {
  // The children go with the page; they must not call back into it.
  for (const QPointer<ImageItem>& item : m_pImageArray)
    if (item) item->setDelegate(nullptr);
  if (m_pEditView) m_pEditView->setDelegate(nullptr);
}

// Delegates are cleared before the views are dropped, because deleteLater keeps them alive for a
// while and they must not report to the page by then.
void SnapshotAlbumView::removeOldViews() {
  for (const QPointer<ImageItem>& item : m_pImageArray)
    if (item) item->setDelegate(nullptr);
  m_pImageArray.clear();
  m_pSPImageArray.clear();
  if (m_pEditView) m_pEditView->setDelegate(nullptr);
  dropView(m_pEditView);
  dropView(m_pClearView);  // with the scroll view, the document and all on it
}

void SnapshotAlbumView::SetupImageUI(const QString& uuid) {
  DetailPage::SetupImageUI(uuid);
  removeOldViews();
  const Rect bounds = ViewFrame::bounds(this);
  const Rect panelFrame{20, 20, bounds.width - 20, bounds.height - 40};

  // Has the same frame as the album panel and stays hidden until a thumbnail is clicked.
  m_pEditView = new ImageItemEditView(panelFrame);
  m_pEditView->setDelegate(this);
  m_pEditView->setTag(kEditViewTag);
  ViewFrame::addSubview(this, m_pEditView);
  m_pEditView->hide();

  m_pClearView = new BaseSkinEdgeView(panelFrame);
  ViewFrame::addSubview(this, m_pClearView);

  const double contentWidth = m_pClearView->GetViewContentWidth();
  const double contentHeight = m_pClearView->GetViewContentHeight();
  // The document starts at the panel's height, and the grid below is made from the same width and
  // height, so its gaps fit this first size.
  m_pImageItemView = new NSColorView({0, 0, contentWidth, panelFrame.height});
  m_pImageItemView->setBackgroundColor(0.5f, 0.45f, 0.38f);

  m_pCfgScrollView = AddBaseScrollViewToView({10, 10, contentWidth, contentHeight}, 0, m_pClearView);
  m_pCfgScrollView->setBackgroundColor(albumColor());
  m_pCfgScrollView->setDrawsBackground(true);
  m_pCfgScrollView->setDocumentView(m_pImageItemView);

  // Subtracting 15, half the label's height of 30, centres it on the middle of the content height.
  m_pNoPhotoLable = AddLableToView({0, contentHeight / 2 - 15, contentWidth, 30},
                                   GlobalFunctions::GetLocalString(QStringLiteral("Image_UI_No_Photo")), 0,
                                   m_pImageItemView);
  m_pNoPhotoLable->setAlignment(2);  // centred
  m_pNoPhotoLable->setTextColor(platform::Colors::rgb(0.24, 0.2, 0.17));
  m_pNoPhotoLable->setFont(platform::Fonts::boldSystemFont(1.7));

  // The grid must exist before the reading starts: ReadDeviceImage reads nothing without it.
  m_grid = std::make_unique<AlbumGrid>(contentWidth, panelFrame.height);
  ReadDeviceImage(uuid);
}

// Reads the frame without a null check, so callers make sure first that the document view exists.
double SnapshotAlbumView::documentHeight() const { return ViewFrame::frame(m_pImageItemView).height; }

void SnapshotAlbumView::ReadDeviceImage(const QString& uuid) {
  m_pImageArray.clear();
  m_reader.Drop();
  const QString folder = playback::SnapshotFolder::Path(uuid);
  // An empty folder path means the UUID was refused; nothing is read then and the album stays
  // empty.
  if (m_pImageItemView && m_grid && !folder.isEmpty()) {
    // The reading gets its own copy of the path and touches no member of the page; widgets are
    // handled only in the second function.
    m_reader.Read<Read>([folder] { return readFolder(folder); },
                        [this](Read read) {
                          placeThumbnails(read);
                          UpdateSPImage();
                          showNoPhotoWhenEmpty();
                        });
  }
  // Sets the label right after the start, so the text for a running reading can show until the
  // callback sets it again.
  showNoPhotoWhenEmpty();
}

void SnapshotAlbumView::placeThumbnails(const Read& read) {
  if (!m_pImageItemView || !m_grid) return;
  const double visible = ViewFrame::frame(m_pCfgScrollView).height;
  const double height = m_grid->DocumentHeight(size_t(read.entries), visible, documentHeight());
  // The height changes only when the entries need more than the visible part; otherwise the
  // document keeps its size and scroll position.
  if (height != documentHeight()) {
    ViewFrame::setFrameSize(m_pImageItemView, {ViewFrame::frame(m_pImageItemView).width, height});
    m_pCfgScrollView->syncDocumentSize();
    // With y growing upwards the first row lies at the high end: a document 1000 high with 400
    // visible is scrolled to y 600 to show its top.
    m_pCfgScrollView->scrollPoint({0, height - visible});
  }
  // Items are appended in the order of k, so UpdateUI can later find each place from the array
  // index alone.
  for (qsizetype k = 0; k < read.paths.size(); ++k) {
    const AlbumGrid::Place place = m_grid->ThumbnailOrigin(size_t(k), height);
    AddImageItem({place.x, place.y, AlbumGrid::kThumbWidth, AlbumGrid::kThumbHeight}, read.paths[k],
                 read.pictures.value(k), m_pImageItemView);
  }
}

void SnapshotAlbumView::AddImageItem(const Rect& frame, const QString& path, const QImage& picture,
                                     QWidget* parent) {
  auto* item = new ImageItem(frame, path, picture);
  item->setDelegate(this);
  ViewFrame::addSubview(parent, item);
  m_pImageArray.append(item);
}

// Drops all separators and makes them anew from the current number of items, so it must run after
// m_pImageArray has changed.
void SnapshotAlbumView::UpdateSPImage() {
  for (const QPointer<platform::ImageView>& separator : m_pSPImageArray) dropView(separator);
  m_pSPImageArray.clear();
  if (!m_pImageItemView || !m_grid) return;
  const size_t count = AlbumGrid::SeparatorCount(size_t(m_pImageArray.size()));
  if (count == 0) return;
  auto image = GlobalFunctions::GetImage(QStringLiteral("image_sp"));
  // Without the image a height of 2 still gives the frames a size.
  const double imageHeight = image ? image->naturalSize().height() : 2;
  const Rect document = ViewFrame::frame(m_pImageItemView);
  for (size_t r = 1; r <= count; ++r) {
    // SeparatorTop counts down from the document's top, while frames start at their bottom-left
    // corner. With a distance of 130 in a document 500 high, top is 370, and an image 2 high is
    // placed at y 368.
    const double top = document.height - m_grid->SeparatorTop(r);
    m_pSPImageArray.append(
        AddImageViewToView({5, top - imageHeight, document.width - 10, imageHeight}, image, 0, m_pImageItemView));
  }
}

// Moves the items to the places their indexes now give. The document's height is left alone, so it
// does not shrink after a deletion.
void SnapshotAlbumView::UpdateUI() {
  if (!m_grid || !m_pImageItemView) return;
  const double height = documentHeight();
  for (qsizetype i = 0; i < m_pImageArray.size(); ++i) {
    // An item whose view is gone is skipped but still holds its place in the grid.
    if (!m_pImageArray[i]) continue;
    const AlbumGrid::Place place = m_grid->ThumbnailOrigin(size_t(i), height);
    ViewFrame::setFrameOrigin(m_pImageArray[i], {place.x, place.y});
  }
}

int SnapshotAlbumView::GetImageIndex(const ImageItem* item) const {
  for (qsizetype i = 0; i < m_pImageArray.size(); ++i)
    if (m_pImageArray[i] == item) return int(i);
  return -1;
}

// While the folder is being read the label says so instead.
void SnapshotAlbumView::showNoPhotoWhenEmpty() {
  if (!m_pNoPhotoLable) return;
  const char* key = m_reader.Reading() ? "Image_UI_Reading" : "Image_UI_No_Photo";
  m_pNoPhotoLable->setStringValue(GlobalFunctions::GetLocalString(QString::fromLatin1(key)));
  m_pNoPhotoLable->setVisible(m_pImageArray.isEmpty());
}

void SnapshotAlbumView::ImageItem_Clicked(ImageItem* item) {
  // Clicks from an item no longer in the array are ignored.
  if (GetImageIndex(item) < 0 || !m_pEditView) return;
  qCInfo(lcPictures) << "showing snapshot" << item->imagePath();
  m_pEditView->SetImagePath(item->imagePath());
  m_pEditView->show();
  if (m_pClearView) m_pClearView->hide();
}

void SnapshotAlbumView::ImageItemEdit_Close() {
  if (m_pEditView) m_pEditView->hide();
  if (m_pClearView) m_pClearView->show();
}

void SnapshotAlbumView::ImageItemEdit_Delete(const QString& path) {
  // Finds the first item with this path; an unknown path leaves both the album and the file
  // untouched.
  qsizetype index = -1;
  for (qsizetype i = 0; i < m_pImageArray.size() && index < 0; ++i)
    if (m_pImageArray[i] && m_pImageArray[i]->imagePath() == path) index = i;
  if (index < 0) return;
  // Taking the item out first moves every later index down by one, which the three updates at the
  // end rely on. Deleting one of five snapshots leaves four, a single row, so the only separator
  // goes too.
  QPointer<ImageItem> item = m_pImageArray.takeAt(index);
  item->setDelegate(nullptr);
  dropView(item);
  // A failed removal is not told; the thumbnail goes all the same.
  if (!QFile::remove(path)) qCInfo(lcPictures) << "snapshot could not be removed";
  UpdateUI();
  UpdateSPImage();
  showNoPhotoWhenEmpty();
}
