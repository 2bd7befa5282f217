/*
 * Lays out and draws a cell from a frame, a title and an optional image. The static functions take
 * the image as an argument; the member versions pass the cell's own, while paint and the editor
 * placement ask imageForIndex, so a subclass can give each row another image. Title and image
 * rectangles share imageFactor, which keeps the two from overlapping.
 */
#include "ui/ImageAndTextCell.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "platform/Fonts.h"

namespace {
constexpr double kTallImage = 27;
}  // namespace

ImageAndTextCell::ImageAndTextCell(QObject* parent) : QStyledItemDelegate(parent) {}

bool ImageAndTextCell::isGroupCell(const QString& title) const { return !m_image && !title.isEmpty(); }

// The factor is the distance from the frame's right edge to the image's left edge, in image
// widths. A height of exactly 27 still gives 1.5; without an image the factor has no effect, as
// the width it multiplies is 0.
double ImageAndTextCell::imageFactor(const platform::NamedImage* image) {
  return image && image->size().height() > kTallImage ? 2.5 : 1.5;
}

// In a frame 200 wide, an image 16 by 16 takes 24 and the title gets 173, from 2 to 175. The image
// starts at 176, so one unit stays free between them. A change here has to be matched in
// imageRect.
QRectF ImageAndTextCell::titleRect(const QRectF& f, const platform::NamedImage* image) {
  const double iw = image ? image->size().width() : 0;
  return QRectF(f.x() + 2, f.y(), f.width() - (imageFactor(image) * iw + 3), f.height());
}

QRectF ImageAndTextCell::imageRect(const QRectF& f, const platform::NamedImage* image) {
  if (!image) return {};
  const QSizeF s = image->size();
  return QRectF(f.x() + f.width() - imageFactor(image) * s.width(), f.y() + (f.height() - s.height()) / 2, s.width(),
                s.height());
}

QRectF ImageAndTextCell::titleRectForBounds(const QRectF& f) const { return titleRect(f, m_image.get()); }

QRectF ImageAndTextCell::imageRectForBounds(const QRectF& f) const { return imageRect(f, m_image.get()); }

// The offset is rounded down to whole units: a frame 30 high and a text 17 high give 6, not 6.5.
QRectF ImageAndTextCell::groupTextRect(const QRectF& f, double textHeight) {
  const double d = std::floor((f.height() - textHeight) / 2);
  return QRectF(f.x(), f.y() + d, f.width(), f.height() - 3 * d);
}

QSizeF ImageAndTextCell::cellSize(const QSizeF& platformSize) const {
  const double iw = m_image ? m_image->size().width() : 0;
  return QSizeF(platformSize.width() + iw + 3, platformSize.height());
}

void ImageAndTextCell::drawWithFrame(QPainter& painter, const QRectF& frame, const QString& title, const QFont& font,
                                     const QColor& color) const {
  draw(painter, frame, title, font, color, m_image.get());
}

void ImageAndTextCell::draw(QPainter& painter, const QRectF& frame, const QString& title, const QFont& font,
                            const QColor& color, const platform::NamedImage* image) {
  // The painter belongs to the caller, so font, pen and composition mode are put back at the end.
  painter.save();
  painter.setFont(font);
  painter.setPen(color);
  if (image) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    image->draw(painter, imageRect(frame, image));
    painter.drawText(titleRect(frame, image), Qt::AlignLeft | Qt::AlignVCenter, title);
  } else if (!title.isEmpty()) {
    const double textHeight = QFontMetricsF(font).height();
    painter.drawText(groupTextRect(frame, textHeight), Qt::AlignLeft | Qt::AlignTop, title);
  }
  painter.restore();
}

// The base class's paint is not called, so no selection or focus is drawn here. The font is the
// system font, whatever the option carries.
void ImageAndTextCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto image = imageForIndex(index);
  draw(*painter, QRectF(option.rect), index.data(Qt::DisplayRole).toString(), platform::Fonts::systemFont(),
       option.palette.color(QPalette::Text), image.get());
}

QSize ImageAndTextCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return cellSize(QSizeF(QStyledItemDelegate::sizeHint(option, index))).toSize();
}

void ImageAndTextCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  // The row's own image decides the width, so the editor leaves that image uncovered.
  if (editor) editor->setGeometry(titleRect(QRectF(option.rect), imageForIndex(index).get()).toRect());
}
