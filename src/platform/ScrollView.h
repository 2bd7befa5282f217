#pragma once

#include <QPointer>
#include <QScrollArea>

#include "platform/Geometry.h"

namespace platform {

// A scroll view with the unflipped origin: the visible origin is kept in
// document points counted from the bottom, so a document taller than the
// view first shows its bottom, growing or shrinking the document keeps the
// visible part, and scrollPoint((0, t)) puts t at the bottom of the visible
// area (clamped); x counts from the left, as in the document, and
// scrollPoint((x, 0)) puts x at the left edge (clamped). A flipped document (a list that stacks from the top)
// counts from its top instead. The document keeps its own size; its frame
// origin is always (0, 0).
class ScrollView : public QScrollArea {
  Q_OBJECT
 public:
  explicit ScrollView(const Rect& frame = {});

  void setDocumentView(QWidget* document, bool flipped = false);
  QWidget* documentView() const { return m_document; }
  bool isDocumentFlipped() const { return m_flipped; }
  // The visible rectangle in document points (unflipped unless flipped).
  Rect documentVisibleRect() const;
  // Puts the document point at the origin of the visible area.
  void scrollPoint(const Point& point);
  void setBackgroundColor(const QColor& color);
  void setDrawsBackground(bool draws);
  // Takes up a new document size at once, also while the view is hidden
  // (resizes of hidden widgets are reported only when they are shown).
  void syncDocumentSize();

  // The scroll view around view, if view is (inside) the document of one.
  static ScrollView* enclosingScrollView(const QWidget* view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onRangeChanged();
  void onValueChanged(int value);
  void applyOrigin();
  double maxOrigin() const;
  double maxOriginX() const;

  QPointer<QWidget> m_document;
  QWidget* m_holder = nullptr;
  bool m_flipped = false;
  double m_originX = 0;  // from the left
  double m_originY = 0;  // from the bottom (or the top when flipped)
  bool m_applying = false;
};

}  // namespace platform
