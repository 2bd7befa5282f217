/*
 * Helpers for widget tests that find children by type and tag, list their positions and compare
 * painted colours. childrenOf sorts by x, and asWidgets and xsOf keep the order they are given.
 */
#pragma once

#include <QImage>
#include <QList>
#include <QWidget>
#include <algorithm>

#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"

// Direct children of a type, optionally with a tag, left to right.
template <typename T>
QList<T*> childrenOf(QWidget* parent, int tag = -1) {
  QList<T*> found;
  for (T* child : parent->findChildren<T*>(Qt::FindDirectChildrenOnly)) {
    // A negative tag switches the filter off, so the default takes every direct child of the type.
    if (tag < 0 || platform::ViewTag::tag(child) == tag) found.append(child);
  }
  std::sort(found.begin(), found.end(), [](T* a, T* b) { return a->x() < b->x(); });
  return found;
}

inline QList<double> xsOf(const QList<QWidget*>& views) {
  QList<double> xs;
  for (QWidget* v : views) xs.append(platform::ViewFrame::frame(v).x);
  return xs;
}

template <typename T>
QList<QWidget*> asWidgets(const QList<T*>& list) {
  return QList<QWidget*>(list.begin(), list.end());
}

// Colours compared with one step of slack for rounding.
inline bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 && std::abs(a.blue() - b.blue()) <= 1 &&
         std::abs(a.alpha() - b.alpha()) <= 1;
}

// Renders the whole widget on each call; x and y count image pixels, which differ from widget
// units on a scaled display.
inline QColor pixelAt(QWidget* widget, int x, int y) { return widget->grab().toImage().pixelColor(x, y); }
