/*
 * Builds a two-level list of row views from the delegate's answers and turns mouse input into
 * clicks and drags. A plain release goes to clickAt, which flips and chooses the row under it,
 * records the expansion and, for a group, calls reloadData; that deletes the row views and asks
 * the delegate afresh. Two things outlast a rebuild: m_pExpandItemArray, searched by title, and
 * m_chosen, from which findChosenRow gets the new id. m_bMouseOptioning holds off rebuilds during
 * a press or drag, and m_bRebuilding keeps reloadData from being entered twice.
 */
#include "ui/NSMyOutLineView.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QThread>
#include <algorithm>
#include <utility>

#include "platform/Cursor.h"
#include "platform/ScrollView.h"
#include "platform/ViewFrame.h"
#include "platform/ViewPoint.h"

Q_LOGGING_CATEGORY(lcOutline, "cms.ui.outline", QtWarningMsg)

using platform::Point;
using platform::Rect;
using platform::ViewFrame;

namespace {
constexpr int32_t kChildIdBase = 100;
}  // namespace

NSMyOutLineView::NSMyOutLineView(const Rect& frame) : NSColorView(frame), m_InitHeight(float(frame.height)) {}

NSMyOutLineView::~NSMyOutLineView() { m_delegate = nullptr; }

// While reloadData runs, m_pItemArray is only partly filled, and the delegate it calls may ask
// back. The row queries test this first and give their empty answer instead of reading a
// half-built list.
bool NSMyOutLineView::queryAllowed(const char* what) const {
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
    qCWarning(lcOutline) << what << "asked off the main thread";
    return false;
  }
  if (m_bRebuilding) {
    qCWarning(lcOutline) << what << "asked while the list rebuilds";
    return false;
  }
  return true;
}

// The pointer leads into m_pExpandItemArray, so it holds only until recordExpansion next changes
// that list.
const OutLineViewItem* NSMyOutLineView::expansionOf(const QString& title) const {
  for (const OutLineViewItem& entry : m_pExpandItemArray) {
    if (entry.m_Title == title) return &entry;
  }
  return nullptr;
}

bool NSMyOutLineView::isExtended(const QString& item) const {
  const OutLineViewItem* entry = expansionOf(item);
  return entry && entry->m_bExband;
}

// One row per group plus the children of the expanded ones: 3 groups, one of them expanded with 4
// children, give 7. It has to agree with the loops in reloadData, because the height is set from
// it before a row is placed. A negative child count is taken as 0.
int32_t NSMyOutLineView::rowCount(int32_t groups) {
  int32_t count = groups;
  for (int32_t i = 0; i < groups; ++i) {
    const QString item = m_delegate->myOutlineView(this, i, QString());
    if (isExtended(item)) count += std::max(0, m_delegate->myOutlineView(this, item));
  }
  return count;
}

// y is the row's lower edge, counted up from the bottom of the list. Without content the row is
// still placed, so the rows below keep their positions.
NSColorView* NSMyOutLineView::addRowView(QWidget* content, double y, double width) {
  auto* row = new NSColorView({0, y, width, m_rowHeight});
  // Presses on a row belong to the list.
  row->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (content) ViewFrame::addSubview(row, content);
  ViewFrame::addSubview(this, row);
  return row;
}

void NSMyOutLineView::reloadData() {
  // The request is dropped, not kept for later. Whoever ends a press must clear m_bMouseOptioning
  // before calling here, or nothing is rebuilt.
  if (m_bMouseOptioning || m_bRebuilding) return;
  m_bRebuilding = true;
  // A view that is already gone leaves its QPointer null, and deleting null does nothing.
  for (OutLineViewItem& row : m_pItemArray) delete row.m_pItem.data();
  m_pItemArray.clear();
  if (!m_delegate) {
    findChosenRow();
    m_bRebuilding = false;
    return;
  }
  const int32_t groups = std::max(0, m_delegate->myOutlineView(this, QString()));
  // Group ids run from 1 to groups, and isGroupId needs the child ids to start above them: with
  // 150 groups the first child id is 151.
  m_childBase = std::max(kChildIdBase, groups + 1);
  const Rect f = ViewFrame::frame(this);
  // The list never gets lower than it was at construction. With an initial height of 300 and 4
  // rows of 30 it stays 300 high, the first row lies at y 270 and the free space is below the
  // rows.
  const double height = std::max(double(m_InitHeight), double(rowCount(groups)) * m_rowHeight);
  ViewFrame::setFrame(this, {f.x, f.y, f.width, height});
  if (auto* scroll = platform::ScrollView::enclosingScrollView(this)) scroll->syncDocumentSize();

  double y = height - m_rowHeight;
  // Child ids run on from one expanded group to the next: if the first has 4 children with ids 100
  // to 103, the next starts at 104. Collapsed groups use up no ids.
  int32_t childId = m_childBase;
  for (int32_t i = 0; i < groups; ++i) {
    OutLineViewItem group;
    group.m_Title = m_delegate->myOutlineView(this, i, QString());
    QWidget* view = m_delegate->myOutlineView(this, static_cast<const void*>(nullptr), group.m_Title);
    const int32_t children = std::max(0, m_delegate->myOutlineView(this, group.m_Title));
    group.m_pItem = addRowView(view, y, f.width);
    y -= m_rowHeight;
    group.m_bGroup = true;
    group.m_bExband = isExtended(group.m_Title);
    group.m_Id = i + 1;
    m_pItemArray.append(group);
    if (!group.m_bExband) continue;
    for (int32_t j = 0; j < children; ++j) {
      OutLineViewItem child;
      child.m_Title = m_delegate->myOutlineView(this, j, group.m_Title);
      QWidget* childView = m_delegate->myOutlineView(this, static_cast<const void*>(nullptr), child.m_Title);
      child.m_pItem = addRowView(childView, y, f.width);
      y -= m_rowHeight;
      child.m_pParentTitle = group.m_Title;
      child.m_Id = childId + j;
      m_pItemArray.append(child);
    }
    childId += children;
  }
  // colourRows compares ids with m_SelectedViewID, so the chosen row's new id must be found before
  // it.
  findChosenRow();
  colourRows();
  m_bRebuilding = false;
}

// The copy is kept without its view, since the choice outlives the row view that the next rebuild
// deletes.
void NSMyOutLineView::choose(const OutLineViewItem& row) {
  m_SelectedViewID = row.m_Id;
  m_chosen = row;
  m_chosen->m_pItem = nullptr;
}

// Row ids are given anew at each rebuild: the selection is the chosen row's
// new id, or none when the row is no longer listed.
void NSMyOutLineView::findChosenRow() {
  // No row has id 0, as groups start at 1 and children higher still, so 0 stands for no selection.
  m_SelectedViewID = 0;
  if (!m_chosen) return;
  for (const OutLineViewItem& row : m_pItemArray) {
    // The title alone would not do: a child may have the same title as a group, or as a child of
    // another group.
    if (row.m_Title == m_chosen->m_Title && row.m_bGroup == m_chosen->m_bGroup &&
        row.m_pParentTitle == m_chosen->m_pParentTitle) {
      m_SelectedViewID = row.m_Id;
      return;
    }
  }
  // The choice is forgotten for good here; a row of that name that comes back later is not
  // selected again.
  m_chosen.reset();
}

void NSMyOutLineView::deselectAll() {
  m_SelectedViewID = 0;
  m_chosen.reset();
  colourRows();
}

void NSMyOutLineView::colourRows() {
  for (const OutLineViewItem& row : m_pItemArray) {
    if (!row.m_pItem) continue;
    // Only a selected group turns grey; a selected child keeps the brown of the other rows.
    if (row.m_Id == m_SelectedViewID && isGroupId(m_SelectedViewID)) row.m_pItem->setBackgroundColor(0.82f, 0.82f, 0.82f);
    else row.m_pItem->setBackgroundColor(0.5f, 0.45f, 0.38f);
  }
}

// The index counts the listed rows, groups and children together, so it changes when a group above
// is expanded or collapsed.
int32_t NSMyOutLineView::selectedRow() {
  if (!queryAllowed("selectedRow")) return -1;
  for (qsizetype i = 0; i < m_pItemArray.size(); ++i) {
    if (m_pItemArray[i].m_Id == m_SelectedViewID) return int32_t(i);
  }
  return -1;
}

QString NSMyOutLineView::itemAtRow(int32_t row) {
  if (!queryAllowed("itemAtRow")) return {};
  if (row < 0 || row >= m_pItemArray.size()) return {};
  choose(m_pItemArray[row]);
  return m_pItemArray[row].m_Title;
}

// Answers only for the selected row, so a click, itemAtRow or rowAtPoint must have chosen it
// first. The id test tells apart children with equal titles in different groups. A group gives a
// null string.
QString NSMyOutLineView::parentForItem(const QString& item) {
  if (!queryAllowed("parentForItem")) return {};
  for (const OutLineViewItem& row : m_pItemArray) {
    if (row.m_Title != item || row.m_Id != m_SelectedViewID) continue;
    return row.m_bGroup ? QString() : row.m_pParentTitle;
  }
  return {};
}

// A hit also makes the row the selected one; a miss leaves the selection as it was.
int32_t NSMyOutLineView::rowAtPoint(const Point& windowPoint) {
  if (!queryAllowed("rowAtPoint")) return -1;
  const Point p = platform::ViewPoint::convertPoint(windowPoint, nullptr, this);
  for (qsizetype i = 0; i < m_pItemArray.size(); ++i) {
    const OutLineViewItem& row = m_pItemArray[i];
    if (row.m_pItem && ViewFrame::frame(row.m_pItem).contains(p)) {
      choose(row);
      return int32_t(i);
    }
  }
  return -1;
}

// pos and geometry() both count from the list's top left corner, so nothing is converted here,
// unlike in rowAtPoint. The first direct child of the row view that has a tool tip supplies it.
QString NSMyOutLineView::toolTipAt(const QPoint& pos) const {
  for (const OutLineViewItem& row : m_pItemArray) {
    if (!row.m_pItem || !row.m_pItem->geometry().contains(pos)) continue;
    for (const QWidget* content : row.m_pItem->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!content->toolTip().isEmpty()) return content->toolTip();
    return QString();
  }
  return QString();
}

bool NSMyOutLineView::event(QEvent* event) {
  // Row views are transparent to the mouse, so Qt sends the tool tip request to the list, which
  // has to look up the row itself.
  if (event->type() != QEvent::ToolTip) return NSColorView::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString tip = toolTipAt(help->pos());
  if (tip.isEmpty()) {
    QToolTip::hideText();
    return NSColorView::event(event);
  }
  QToolTip::showText(help->globalPos(), tip, this);
  return true;
}

void NSMyOutLineView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  m_bSecondPress = false;
  m_bMouseOptioning = true;
  m_bMouseDragged = false;
  if (m_delegate) m_delegate->myOutlineView_Delegate_Item_Drag_Begin(platform::ViewPoint::windowPoint(this, event->position()));
}

void NSMyOutLineView::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!(event->buttons() & Qt::LeftButton)) return;
  m_bMouseOptioning = true;
  m_bMouseDragged = true;
  if (m_delegate) m_delegate->myOutlineView_Delegate_Item_Drag_Move(platform::ViewPoint::windowPoint(this, event->position()));
}

void NSMyOutLineView::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const Point windowPoint = platform::ViewPoint::windowPoint(this, event->position());
  // Tested before m_bSecondPress, so that a drag begun by a second press ends as a drag; the flag
  // it leaves set is cleared by the next press.
  if (m_bMouseDragged) {
    m_bMouseDragged = false;
    if (m_delegate) m_delegate->myOutlineView_Delegate_Item_Drag_End(windowPoint);
    // Has to come before reloadData, which would otherwise return at once. This rebuild also makes
    // up for requests dropped during the drag.
    m_bMouseOptioning = false;
    reloadData();
    return;
  }
  if (std::exchange(m_bSecondPress, false)) {
    m_bMouseOptioning = false;
    platform::Cursor::set(platform::Cursor::Shape::Arrow);
    return;
  }
  clickAt(windowPoint);
}

// The window system reports the second press of a double click as a double
// click instead of a press: it begins a press as any other, but its release
// is not a click.
void NSMyOutLineView::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
  // Set after the call above, because mousePressEvent clears the flag.
  m_bSecondPress = true;
}

void NSMyOutLineView::recordExpansion(const OutLineViewItem& row) {
  // The old record goes first, so a title has at most one record, and a collapsed group has none.
  m_pExpandItemArray.erase(std::remove_if(m_pExpandItemArray.begin(), m_pExpandItemArray.end(),
                                          [&](const OutLineViewItem& e) { return e.m_Title == row.m_Title; }),
                           m_pExpandItemArray.end());
  if (!row.m_bExband) return;
  OutLineViewItem entry = row;
  entry.m_pItem = nullptr;
  m_pExpandItemArray.append(entry);
}

void NSMyOutLineView::clickAt(const Point& windowPoint) {
  const Point p = platform::ViewPoint::convertPoint(windowPoint, nullptr, this);
  auto hit = std::find_if(m_pItemArray.begin(), m_pItemArray.end(), [&](const OutLineViewItem& row) {
    return row.m_pItem && ViewFrame::frame(row.m_pItem).contains(p);
  });
  // A click beside the rows keeps the selection and only ends the press.
  if (hit == m_pItemArray.end()) {
    m_bMouseOptioning = false;
    platform::Cursor::set(platform::Cursor::Shape::Arrow);
    return;
  }
  // hit points into m_pItemArray, which reloadData clears further down, so it must not be used
  // after that call.
  OutLineViewItem row = *hit;
  row.m_bExband = !row.m_bExband;
  hit->m_bExband = row.m_bExband;
  choose(row);
  // A group's id is its delegate index plus one: id 3 asks for item 2. A group without children is
  // put back to collapsed, so no record is made for it.
  const bool inBounds = row.m_bGroup && row.m_Id >= 1 && row.m_Id <= m_pItemArray.size() + 1;
  const bool hasChildren =
      inBounds && m_delegate &&
      m_delegate->myOutlineView(this, m_delegate->myOutlineView(this, row.m_Id - 1, QString())) > 0;
  if (!hasChildren) row.m_bExband = false;
  recordExpansion(row);
  m_bMouseOptioning = false;
  if (row.m_bGroup) reloadData();
  else if (m_delegate) m_delegate->myOutlineViewSelectionDidChange();
  scrollAfterClick(p.y);
  m_bMouseOptioning = false;
  platform::Cursor::set(platform::Cursor::Shape::Arrow);
}

void NSMyOutLineView::scrollAfterClick(double clickY) {
  // Read after a group's rebuild, so this is the new height. A list no higher than at construction
  // is not scrolled.
  const double height = ViewFrame::frame(this).height;
  if (height <= m_InitHeight) return;
  auto* scroll = platform::ScrollView::enclosingScrollView(this);
  if (!scroll) return;
  const double t = std::max(0.0, clickY - m_rowHeight);
  // With height 900, initial height 300, rows of 30 and a click at 400, t is 370 and so is bottom.
  // A flipped scroll view with 300 in sight is then given 900 - 370 - 300 = 230. A click at 700
  // gives t 670, which is not below 600, so bottom becomes 900.
  const double bottom = t < height - m_InitHeight ? t : height;
  // A scroll view that counts from the top is given the same rows in sight.
  const double fromTop = height - bottom - scroll->documentVisibleRect().height;
  scroll->scrollPoint({0, scroll->isDocumentFlipped() ? fromTop : bottom});
}
