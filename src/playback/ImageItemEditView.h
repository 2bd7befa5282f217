#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

#include "platform/DelayedCall.h"
#include "platform/Geometry.h"
#include "platform/ScrollView.h"
#include "playback/IMAGEITEEDIT_NOTIFY.h"
#include "playback/SnapshotImageView.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseSkinEdgeView.h"


// The album's full-size view of one snapshot: a title band with the
// snapshot's title and the close, copy and delete buttons, and the picture
// below. Copy saves a copy where the operator chooses, as PNG, JPEG or TIFF
// as its name says (the save panel offers the three); any other name is
// saved as TIFF with ".tiff" added, and the band then tells so in place of
// the title for a few seconds. Delete goes without a question.
class ImageItemEditView : public BaseSkinEdgeView {
  Q_OBJECT
 public:
  static constexpr double kBandHeight = 50;
  // How long a tip after a copy stands in the band.
  static constexpr int64_t kTipMilliseconds = 5000;

  explicit ImageItemEditView(const platform::Rect& frame);

  void SetImagePath(const QString& path);
  const QString& imagePath() const { return m_imagePath; }
  IMAGEITEEDIT_NOTIFY* delegate() const { return m_delegate; }
  void setDelegate(IMAGEITEEDIT_NOTIFY* delegate) { m_delegate = delegate; }

  void CloseResponse();
  void CopyResponse();
  void DeleteResponse();

  BaseNSLable* titleLable() const { return m_pTitleLable; }
  playback::SnapshotImageView* imageView() const { return m_pImageView; }
  BaseNSButton* closeButton() const { return m_closeButton; }
  BaseNSButton* copyButton() const { return m_copyButton; }
  BaseNSButton* deleteButton() const { return m_deleteButton; }

 private:
  BaseNSButton* addBandButton(int fromRight, const char* titleKey);
  void copyTo(const QString& path, const QImage& picture);
  // Shows a text in the band in place of the title (on two lines when it is
  // longer than one), until the title comes back after kTipMilliseconds.
  void showTip(const QString& text);
  void showTitle(const QString& text);

  platform::Rect m_titleFrame;
  platform::DelayedCall m_titleBack;

  QString m_imagePath;
  // Changes with every picture shown and every delete, so that a save panel
  // answer for a picture no longer shown is dropped.
  quint64 m_pictureGeneration = 0;
  QPointer<playback::SnapshotImageView> m_pImageView;
  QPointer<platform::ScrollView> m_pScrollView;
  QPointer<BaseNSLable> m_pTitleLable;
  QPointer<BaseNSButton> m_closeButton, m_copyButton, m_deleteButton;
  IMAGEITEEDIT_NOTIFY* m_delegate = nullptr;
};
