#pragma once

#include <QStyledItemDelegate>
#include <memory>

#include "platform/NamedImage.h"

// A table cell that draws a text with an image at its right end. The title
// keeps clear of the image, which sits vertically centred with room on its
// right (1.5 image widths from the right edge, 2.5 for images above 27
// high). A cell with a title and no image is a group cell and draws its text
// centred vertically; with neither it draws nothing. Editing uses the title
// rectangle. The image is the cell's own unless imageForIndex answers one.
class ImageAndTextCell : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit ImageAndTextCell(QObject* parent = nullptr);

  const std::shared_ptr<platform::NamedImage>& image() const { return m_image; }
  void setImage(std::shared_ptr<platform::NamedImage> image) { m_image = std::move(image); }
  bool isGroupCell(const QString& title) const;

  // Geometry in the cell frame (Qt coordinates; the image is centred in
  // either orientation, so the frame's direction does not matter).
  QRectF titleRectForBounds(const QRectF& frame) const;
  QRectF imageRectForBounds(const QRectF& frame) const;
  // The group cell's text rectangle for a text of the given height.
  static QRectF groupTextRect(const QRectF& frame, double textHeight);
  QSizeF cellSize(const QSizeF& platformSize) const;

  // Draws the cell: the text in the title rectangle, the image beside it.
  void drawWithFrame(QPainter& painter, const QRectF& frame, const QString& title, const QFont& font,
                     const QColor& color) const;
  // The same with another image (a row's own).
  static void draw(QPainter& painter, const QRectF& frame, const QString& title, const QFont& font, const QColor& color,
                   const platform::NamedImage* image);
  static QRectF titleRect(const QRectF& frame, const platform::NamedImage* image);
  static QRectF imageRect(const QRectF& frame, const platform::NamedImage* image);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 protected:
  virtual std::shared_ptr<platform::NamedImage> imageForIndex(const QModelIndex&) const { return m_image; }

 private:
  static double imageFactor(const platform::NamedImage* image);

  std::shared_ptr<platform::NamedImage> m_image;
};
