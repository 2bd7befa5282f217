/*
 * Paints a table's background and selection bar beneath its cells. paintEvent fills the viewport
 * and the row named by drawnSelectedRow, then lets QTableView draw the text over it. For the bar
 * to stay visible and be the only highlight, the item delegate and the palette are both stripped
 * of the style's selection look.
 */
#include "ui/NewTableView.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "platform/Colors.h"
#include "platform/ViewFrame.h"

namespace {

// Draws the text only: the table paints the selection itself.
class PlainTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The option is const, so the states are removed from a copy; left in, they would let the
    // style draw its own highlight over the bar.
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    QStyledItemDelegate::paint(painter, plain, index);
  }
};

}  // namespace

QColor NewTableView::listBackground() { return platform::Colors::rgb(0.5, 0.45, 0.38); }

QColor NewTableView::selectionColor() { return platform::Colors::white(0.82); }

NewTableView::NewTableView(const platform::Rect& frame) {
  platform::ViewFrame::setFrame(this, frame);
  setItemDelegate(new PlainTextDelegate(this));
  setShowGrid(false);
  setFrameShape(QFrame::NoFrame);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
  QPalette p = palette();
  p.setColor(QPalette::Base, listBackground());
  p.setColor(QPalette::Text, Qt::black);
  // The selection is this table's own drawing; the style draws none.
  p.setColor(QPalette::Highlight, Qt::transparent);
  p.setColor(QPalette::HighlightedText, Qt::black);
  setPalette(p);
  setRowHeight(30);
}

void NewTableView::setRowHeight(int height) {
  m_rowHeight = height;
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A minimum of 1 admits rows lower than the style's own minimum section size.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(height);
}

int NewTableView::contentHeight() const { return model() ? model()->rowCount() * m_rowHeight : 0; }

void NewTableView::selectRowSilently(int row) {
  if (!selectionModel()) return;
  // The view listens to the same signals, so it does not hear of the change either; that is why
  // the viewport is updated by hand at the end.
  const QSignalBlocker quiet(selectionModel());
  selectionModel()->clearSelection();
  if (model() && row >= 0 && row < model()->rowCount())
    selectionModel()->select(model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  viewport()->update();
}

int NewTableView::selectedRow() const {
  if (!selectionModel()) return -1;
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// Row 0 stands in for drawing only: with nothing selected, selectedRow still answers -1.
int NewTableView::drawnSelectedRow() const {
  if (!model() || model()->rowCount() == 0) return -1;
  const int selected = selectedRow();
  return selected >= 0 ? selected : 0;
}

void NewTableView::paintEvent(QPaintEvent* event) {
  {
    // This painter lives in its own block so that it ends before QTableView opens another on the
    // viewport; Qt allows one active painter per device.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), listBackground());
    const int row = drawnSelectedRow();
    if (row >= 0) {
      const QRect rowRect(0, rowViewportPosition(row), viewport()->width(), QTableView::rowHeight(row));
      painter.fillRect(rowRect, selectionColor());
    }
  }
  QTableView::paintEvent(event);
}
