/*
 * Keeps a scroll origin of its own beside Qt's scroll bars, which stay hidden but still do the
 * moving. The document sits in a holder widget that takes its size; a resize of the document
 * resizes the holder, and applyOrigin() then puts the origin back within the new bar ranges. Bar
 * movements from elsewhere flow the other way, into the origin, and m_applying tells the two
 * directions apart. Vertically the origin counts from the top when flipped, else from the bottom.
 */
#include "platform/ScrollView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/ViewFrame.h"

namespace platform {

ScrollView::ScrollView(const Rect& frame) {
  ViewFrame::setFrame(this, frame);
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_holder = new QWidget;
  m_holder->installEventFilter(this);
  setWidget(m_holder);
  setDrawsBackground(false);
  // A new range changes what a bar value means for an origin counted from the bottom, so the
  // origin is applied again.
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &ScrollView::onRangeChanged);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollView::onValueChanged);
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &ScrollView::onRangeChanged);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!m_applying) m_originX = value;
  });
}

void ScrollView::setBackgroundColor(const QColor& color) {
  QPalette p = viewport()->palette();
  p.setColor(QPalette::Window, color);
  p.setColor(QPalette::Base, color);
  viewport()->setPalette(p);
  viewport()->setBackgroundRole(QPalette::Window);
  setDrawsBackground(color.alpha() != 0);
}

void ScrollView::setDrawsBackground(bool draws) {
  viewport()->setAutoFillBackground(draws);
  setAutoFillBackground(false);
}

void ScrollView::setDocumentView(QWidget* document, bool flipped) {
  if (m_document) {
    m_document->removeEventFilter(this);
    ViewFrame::removeFromSuperview(m_document);
  }
  m_document = document;
  m_flipped = flipped;
  // A new document starts at origin 0: its top when flipped, its bottom otherwise.
  m_originX = 0;
  m_originY = 0;
  if (!document) {
    m_holder->resize(0, 0);
    return;
  }
  const Rect f = ViewFrame::frame(document);
  m_holder->resize(int(f.width), int(f.height));
  ViewFrame::addSubview(m_holder, document);
  ViewFrame::setFrame(document, {0, 0, f.width, f.height});
  document->installEventFilter(this);
  syncDocumentSize();
}

void ScrollView::syncDocumentSize() {
  if (!m_document) return;
  const QSize old = m_holder->size();
  m_holder->resize(m_document->size());
  ViewFrame::relayout(m_holder);
  // Qt holds back the resize event of a hidden widget until it is shown, so the holder is sent one
  // by hand.
  if (!m_holder->isVisible()) {
    QResizeEvent resized(m_holder->size(), old);
    QCoreApplication::sendEvent(m_holder, &resized);
  }
  applyOrigin();
}

double ScrollView::maxOrigin() const { return std::max(0, verticalScrollBar()->maximum()); }

double ScrollView::maxOriginX() const { return std::max(0, horizontalScrollBar()->maximum()); }

void ScrollView::applyOrigin() {
  m_applying = true;
  const int max = verticalScrollBar()->maximum();
  // A document too short (or too narrow) for the origin pulls it back for good.
  m_originY = std::clamp(m_originY, 0.0, maxOrigin());
  m_originX = std::clamp(m_originX, 0.0, maxOriginX());
  // Unflipped, with a maximum of 300 and an origin of 100, the bar goes to 200; m_applying keeps
  // the truncated value from being stored back over a fractional origin.
  verticalScrollBar()->setValue(m_flipped ? int(m_originY) : int(max - m_originY));
  horizontalScrollBar()->setValue(int(m_originX));
  m_applying = false;
}

void ScrollView::onRangeChanged() { applyOrigin(); }

void ScrollView::onValueChanged(int value) {
  if (m_applying) return;
  m_originY = m_flipped ? value : verticalScrollBar()->maximum() - value;
}

void ScrollView::scrollPoint(const Point& point) {
  m_originX = std::clamp(point.x, 0.0, maxOriginX());
  m_originY = std::clamp(point.y, 0.0, maxOrigin());
  applyOrigin();
}

// The y is given in the origin's own direction, so when unflipped it is the distance from the
// document's bottom up to the bottom of the view.
Rect ScrollView::documentVisibleRect() const {
  const double viewH = viewport()->height();
  const double origin = std::clamp(m_originY, 0.0, maxOrigin());
  return {double(horizontalScrollBar()->value()), origin, double(viewport()->width()), viewH};
}

bool ScrollView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == m_document && m_document) {
    // The holder follows the document, which stays at the holder's origin.
    if (m_holder->size() != m_document->size()) syncDocumentSize();
  }
  return QScrollArea::eventFilter(watched, event);
}

// Starts at the parent, so a scroll view asked about itself finds the one around it, or nullptr.
ScrollView* ScrollView::enclosingScrollView(const QWidget* view) {
  for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* scroll = qobject_cast<ScrollView*>(w)) return scroll;
  }
  return nullptr;
}

}  // namespace platform
