#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

#include "platform/Geometry.h"

class BaseNSCheckBox;
class BaseNSLable;
class CHECKBOXNOTIFY;

// The table builder of the configuration pages: a header band of titled
// columns, under it the rows, all of one height, in a scroll view of their
// own (or, for a table inside a scrolled dialog, straight in the parent),
// and the cells' rectangles, row titles, row lines and choose-all row.
//
// Usage:
//
//   ConfigTable::Layout layout;                 // 40-point header, 36-point rows
//   const ConfigTable t = ConfigTable::build(
//       content, ViewFrame::bounds(content),    // header along the area's top
//       {{text("..._Channel"), 0.1 * w}, {text("..._Record"), 0.2 * w}, ...},
//       n + 1, layout);                         // room for n rows and the choose-all row
//   if (!t.valid()) return;
//   for (int r = 0; r < n; ++r) {
//     t.addRowNumber(r);                        // "1", "2", ... in column 0
//     AddComboToView(t.cell(1, r, 10), items, 0, 1, t.document());
//     AddCheckBoxToView(t.centred(2, r, 30), {}, state, 1, t.document());
//     t.addRowLine(r);
//   }
//   m_chooseAll = t.addChooseAll(n, text("..._ChooseAll"), kChooseAllTag, this);
//
// Rows count from the top: row 0 is the first under the header. Rectangles
// are in the document's points (the parent's for a table without a scroll
// view), bottom-left origin like every frame of the client. A row's
// controls stand in its control band: controlHeight points high, lift
// points above the row's bottom line.
class ConfigTable {
 public:
  struct Column {
    QString title;
    double width = 0;
  };
  struct Layout {
    double headerHeight = 40;
    double rowHeight = 36;
    double controlHeight = 30;
    double lift = 3;
    // Points between the header band and the scroll view under it.
    double gap = 0;
    // false: no scroll view; the rows follow the header band in the parent.
    bool scrolled = true;
    QColor background = QColor(0x3c, 0x3c, 0x3c);
    // The document is narrower than the scroll view by this (its scroller's room).
    double documentInset = 0;
    // Points of document below the last row slot.
    double bottomRoom = 0;
    // The header drawn in a band view of its own with rounded corners.
    bool corneredHeader = false;
    // Row titles and the choose-all text in the pale text colour.
    bool paleTitles = true;
  };

  // Builds the header band along the top of area (the parent's points) and
  // the rows below it, with room for rowSlots rows (the document is never
  // lower than the visible part). A table whose scroll view could not be
  // made is not valid(). A document given is used (and framed) in place of
  // a plain widget.
  static ConfigTable build(QWidget* parent, const platform::Rect& area, const QList<Column>& columns, int rowSlots,
                           const Layout& layout, QWidget* document = nullptr);
  static ConfigTable build(QWidget* parent, const platform::Rect& area, const QList<Column>& columns, int rowSlots) {
    return build(parent, area, columns, rowSlots, Layout{});
  }

  bool valid() const { return !m_document.isNull(); }
  // Where the rows' controls go: the scroll view's document, or the parent.
  QWidget* document() const { return m_document; }
  double documentHeight() const { return m_documentHeight; }
  double documentWidth() const { return m_documentWidth; }
  const Layout& layout() const { return m_layout; }
  int columnCount() const { return static_cast<int>(m_x.size()); }

  // The bottom line of a row.
  double rowY(int row) const { return m_rowsTop - (row + 1) * m_layout.rowHeight; }
  double columnX(int column) const;
  double columnWidth(int column) const;
  // A column's control band less margin on each side.
  platform::Rect cell(int column, int row, double margin) const;
  // A control width x height centred in a column's control band.
  platform::Rect centred(int column, int row, double width, double height) const;
  platform::Rect centred(int column, int row, double width) const {
    return centred(column, row, width, m_layout.controlHeight);
  }

  // A centred title in column 0 of a row, height points high.
  BaseNSLable* addRowTitle(int row, const QString& title, double height) const;
  BaseNSLable* addRowTitle(int row, const QString& title) const {
    return addRowTitle(row, title, m_layout.controlHeight);
  }
  BaseNSLable* addRowNumber(int row) const;
  // The line along a row's bottom, offset points up (down when negative).
  void addRowLine(int row, double offset = 0) const;
  // The choose-all check box in column 0 of a row, unchecked, reporting to
  // delegate.
  BaseNSCheckBox* addChooseAll(int row, const QString& title, int tag, CHECKBOXNOTIFY* delegate) const;

 private:
  Layout m_layout;
  QPointer<QWidget> m_document;
  double m_documentWidth = 0;
  double m_documentHeight = 0;
  double m_rowsTop = 0;
  double m_left = 0;  // the rows' left edge
  std::vector<double> m_x, m_w;
};
