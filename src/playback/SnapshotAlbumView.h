#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

#include "pages/DetailPage.h"
#include "platform/ImageView.h"
#include "playback/FolderReader.h"
#include "playback/IMAGEITEEDIT_NOTIFY.h"
#include "playback/IMAGEITEM_NOTIFY.h"
#include "playback/ImageItem.h"
#include "playback/ImageItemEditView.h"
#include "playback/records/AlbumGrid.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/NSColorView.h"


// The pictures page: the snapshots of one device's capture folder as a grid
// of thumbnails, four to a row, in a scrolling panel; a thumbnail opens the
// full-size view, from which a snapshot is copied or deleted. It works on
// local files only and serves every device family. The folder is read once
// per device handed to the page, off the main thread (a folder that does not
// answer holds only the album, which says it is being read); a missing
// folder is an empty album, and showing it makes none.
class SnapshotAlbumView : public DetailPage, public IMAGEITEM_NOTIFY, public IMAGEITEEDIT_NOTIFY {
  Q_OBJECT
 public:
  static constexpr int kEditViewTag = 1001;

  explicit SnapshotAlbumView(const platform::Rect& frame);
  ~SnapshotAlbumView() override;

  void SetupImageUI(const QString& uuid) override;
  // Starts reading the device's folder; the thumbnails are placed when it
  // has been read.
  void ReadDeviceImage(const QString& uuid);
  void AddImageItem(const platform::Rect& frame, const QString& path, const QImage& picture, QWidget* parent);
  void UpdateSPImage();
  void UpdateUI();
  int GetImageIndex(const ImageItem* item) const;

  void ImageItem_Clicked(ImageItem* item) override;
  void ImageItemEdit_Close() override;
  void ImageItemEdit_Delete(const QString& path) override;

  // What the page shows, for its owner and tests.
  const QList<QPointer<ImageItem>>& imageItems() const { return m_pImageArray; }
  const QList<QPointer<platform::ImageView>>& separators() const { return m_pSPImageArray; }
  ImageItemEditView* editView() const { return m_pEditView; }
  BaseSkinEdgeView* albumPanel() const { return m_pClearView; }
  BaseNSScrollView* scrollView() const { return m_pCfgScrollView; }
  NSColorView* documentView() const { return m_pImageItemView; }
  BaseNSLable* noPhotoLable() const { return m_pNoPhotoLable; }
  const playback::AlbumGrid* grid() const { return m_grid.get(); }
  // The folder is being read: the label says so.
  bool reading() const { return m_reader.Reading(); }

 private:
  void removeOldViews();
  struct Read;
  static Read readFolder(const QString& folder);
  void placeThumbnails(const Read& read);
  void showNoPhotoWhenEmpty();
  double documentHeight() const;

  QPointer<ImageItemEditView> m_pEditView;
  QPointer<BaseSkinEdgeView> m_pClearView;
  QPointer<BaseNSScrollView> m_pCfgScrollView;
  QPointer<NSColorView> m_pImageItemView;
  QPointer<BaseNSLable> m_pNoPhotoLable;
  QList<QPointer<ImageItem>> m_pImageArray;
  QList<QPointer<platform::ImageView>> m_pSPImageArray;
  std::unique_ptr<playback::AlbumGrid> m_grid;
  playback::FolderReader m_reader;
};
