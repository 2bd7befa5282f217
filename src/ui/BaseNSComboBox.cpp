/*
 * Shows the selected item's title in a read-only field and offers the others in a popover list.
 * m_iSelectIndex into m_pItemArray is the single source for the value getters, and the widget
 * itself serves as the data source of the list's table. ChooseResponse builds the list once,
 * refreshes it and puts it into a new popover; a chosen row comes back through onRowChosen, which
 * updates index and title before telling the delegate. The popover lives for one opening, while
 * the list container stays with m_pTableView until releaseAllResource.
 */
#include "ui/BaseNSComboBox.h"

#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QRegion>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseNSText.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"
#include "ui/NewTableView.h"
#include "ui/TableSourceModel.h"

using platform::Rect;
using platform::ViewFrame;

BaseNSComboBox::BaseNSComboBox(const Rect& frame, const ComboItemArray& items, int32_t selectIndex)
    : m_iSelectIndex(selectIndex), m_pItemArray(items) {
  ViewFrame::setFrame(this, frame);
  m_pComboText = new BaseNSText({0, 0, frame.width, frame.height});
  m_pComboText->setReadOnly(true);
  m_pComboText->setFocusPolicy(Qt::NoFocus);
  m_pComboText->setFont(platform::Fonts::systemFont(1.2));
  // Depends on the exact text "color: black;" in the field's style sheet; if that wording changes,
  // replace finds nothing and the brown is not applied.
  m_pComboText->setStyleSheet(m_pComboText->styleSheet().replace(QStringLiteral("color: black;"),
                                                                 QStringLiteral("color: %1;").arg(BaseView_UI::brownColor().name())));
  if (const ComboItem* item = current()) m_pComboText->setStringValue(item->m_strItemTitle);
  ViewFrame::addSubview(this, m_pComboText);

  auto choose = GlobalFunctions::GetImage(QStringLiteral("choose"));
  // The key is a square as high as the box, flush with its right end: a 120 by 26 frame puts it at
  // x = 94.
  m_ChooseBtn = new BaseNSButton({frame.width - frame.height, 0, frame.height, frame.height}, QString(), choose, choose, 1);
  connect(m_ChooseBtn, &QAbstractButton::clicked, this, [this] { ChooseResponse(m_ChooseBtn); });
  ViewFrame::addSubview(this, m_ChooseBtn);
}

BaseNSComboBox::~BaseNSComboBox() { releaseAllResource(); }

double BaseNSComboBox::widthFor(const QStringList& titles, double height) {
  const QFontMetricsF metrics(platform::Fonts::systemFont(1.2));
  double widest = 0;
  // With a widest title of 60.2 and a height of 26 the result is 61 + 12 + 2 + 26 = 101. The font
  // must stay the one the constructor gives the field, or the measure no longer fits.
  for (const QString& t : titles) widest = std::max(widest, metrics.horizontalAdvance(t));
  // The field's border, padding and margins on both sides, and the choose key.
  return std::ceil(widest) + 2 * (1 + 3 + 2) + 2 + height;
}

double BaseNSComboBox::widthFor(const ComboItemArray& items, double height) {
  QStringList titles;
  for (const auto& item : items)
    if (item) titles << item->m_strItemTitle;
  return widthFor(titles, height);
}

// Null for an index outside the array as well as for an empty entry; the getters then answer 0 or
// an empty string.
const ComboItem* BaseNSComboBox::current() const {
  if (m_iSelectIndex < 0 || m_iSelectIndex >= m_pItemArray.size()) return nullptr;
  return m_pItemArray[m_iSelectIndex].get();
}

int32_t BaseNSComboBox::GetIntValue() const { return current() ? current()->m_iItemINTValue : 0; }

int32_t BaseNSComboBox::GetLongValue() const { return current() ? current()->m_iItemLONGValue : 0; }

int64_t BaseNSComboBox::GetLongLongValue() const { return current() ? current()->m_iItemLONGLONGValue : 0; }

QString BaseNSComboBox::GetStrValue() const { return current() ? current()->m_strItemTitle : QString(""); }

template <typename Match>
void BaseNSComboBox::selectFirst(Match match) {
  for (qsizetype i = 0; i < m_pItemArray.size(); ++i) {
    if (!m_pItemArray[i] || !match(*m_pItemArray[i])) continue;
    m_iSelectIndex = int32_t(i);
    m_pComboText->setStringValue(m_pItemArray[i]->m_strItemTitle);
    if (m_pItemTable) reloadList();
    return;
  }
}

void BaseNSComboBox::SetIntVale(int32_t value) {
  selectFirst([value](const ComboItem& item) { return item.m_iItemINTValue == value; });
}

void BaseNSComboBox::SetLongValue(int32_t value) {
  selectFirst([value](const ComboItem& item) { return item.m_iItemLONGValue == value; });
}

void BaseNSComboBox::SetLongLongValue(int64_t value) {
  selectFirst([value](const ComboItem& item) { return item.m_iItemLONGLONGValue == value; });
}

void BaseNSComboBox::SetItemArray(const ComboItemArray& items) {
  m_pItemArray = items;
  // From here on the getters answer from the first item, or with their defaults if the new array
  // is empty.
  m_iSelectIndex = 0;
  // The rows an open list shows follow the new items; the title stays.
  if (m_pItemTable) reloadList();
}

void BaseNSComboBox::SetEnable(bool enable) {
  if (m_ChooseBtn) m_ChooseBtn->setEnabled(enable);
}

int32_t BaseNSComboBox::tag() const { return platform::ViewTag::tag(this); }

void BaseNSComboBox::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }

int BaseNSComboBox::numberOfRowsInTableView() const { return int(m_pItemArray.size()); }

// An empty entry still counts as a row, so row numbers and array indices stay equal; it shows as
// blank text.
QString BaseNSComboBox::objectValueForRow(int row) const {
  if (row < 0 || row >= m_pItemArray.size() || !m_pItemArray[row]) return {};
  return m_pItemArray[row]->m_strItemTitle;
}

// Three items give 30 * 4 = 120; from eleven on the height is fixed at 300.
double BaseNSComboBox::listHeight(qsizetype n) { return n <= 10 ? kRowHeight * double(n + 1) : 300.0; }

void BaseNSComboBox::reloadList() {
  if (!m_model || !m_pItemTable) return;
  // The model comes first, because both the selection and the content height below depend on its
  // rows.
  m_model->reload();
  m_pItemTable->selectRowSilently(m_iSelectIndex);
  ViewFrame::setFrameSize(m_pItemTable, {ViewFrame::frame(m_pItemTable).width, double(m_pItemTable->contentHeight())});
  if (m_pItemScrollView) m_pItemScrollView->syncDocumentSize();
  fitListToRows();
}

void BaseNSComboBox::fitListToRows() {
  if (!m_pItemScrollView || !m_pTableView || !m_pItemTable) return;
  const Rect list = ViewFrame::bounds(m_pTableView.get());
  const double border = m_pItemScrollView->hasBorder() ? 2 : 0;
  // At least one row's height is kept, so an empty list still shows a strip. Three rows of 30 with
  // the border need 92; in a container 115 high, h is then 92.
  const double rows = std::max(double(kRowHeight), double(m_pItemTable->contentHeight())) + border;
  const double h = std::min(list.height, rows);
  // The rows keep to the list's edge nearest the box.
  const bool above = m_myPopover && m_myPopover->isVisible() &&
                     m_myPopover->geometry().center().y() < mapToGlobal(QPoint(0, 0)).y();
  // With y growing upwards, list.height - h (115 - 92 = 23) holds the rows at the container's top,
  // next to a box above them; 0 holds them at the bottom when the popover is above the box.
  ViewFrame::setFrame(m_pItemScrollView, {0, above ? 0 : list.height - h, list.width, h});
  if (m_myPopover) m_myPopover->setMask(QRegion(m_pItemScrollView->geometry()));
}

// The container has no parent: m_pTableView owns it and the popover only borrows it. Its size
// comes from the item count at this moment.
void BaseNSComboBox::buildList() {
  const double W = ViewFrame::frame(this).width;
  const double L = listHeight(m_pItemArray.size());
  const Rect listFrame{0, 0, W + 30, L - 5};
  m_pTableView = std::make_unique<QWidget>();
  ViewFrame::setFrame(m_pTableView.get(), {10, 10, listFrame.width, listFrame.height});

  m_pItemScrollView = new BaseNSScrollView(listFrame);  // with its line border
  m_pItemScrollView->setBackgroundColor(platform::Colors::rgb(0.5, 0.45, 0.38));
  ViewFrame::addSubview(m_pTableView.get(), m_pItemScrollView);

  m_pItemTable = new NewTableView(listFrame);
  m_model = new TableSourceModel(this, m_pItemTable);
  m_pItemTable->setModel(m_model);
  m_pItemTable->setRowHeight(kRowHeight);
  // Must follow setModel, which gives the view a new selection model; a connection made earlier
  // would listen to the old one.
  connect(m_pItemTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    onRowChosen(m_pItemTable->selectedRow());
  });
  m_pItemScrollView->setDocumentView(m_pItemTable, true);
}

void BaseNSComboBox::ChooseResponse(QWidget* /*sender*/) {
  if (!m_pItemTable) buildList();
  reloadList();
  if (!m_myPopover) {
    m_myPopover = new platform::Popover;
    m_myPopover->setContentView(m_pTableView.get());
    m_myPopover->setClosedHandler([this] { onPopoverClosed(); });
  }
  // The list drops from the whole box, not from the key that opened it.
  m_myPopover->showUnder(this, rect());
  // Repeated after showing, since only a visible popover tells whether it landed above or below
  // the box.
  fitListToRows();
}

void BaseNSComboBox::onRowChosen(int row) {
  // Only the operator's choice of an existing row counts.
  if (row < 0 || row >= m_pItemArray.size() || !m_pItemArray[row] || !m_pItemTable) return;
  // Index and title are set before the delegate is called, so the getters already give the new
  // value inside ComboBoxNotify.
  m_iSelectIndex = row;
  m_pComboText->setStringValue(m_pItemArray[row]->m_strItemTitle);
  // The rows are the same: a repaint shows the new selection without
  // resetting the table under the click that is being handled.
  m_pItemTable->viewport()->update();
  if (m_delegate) m_delegate->ComboBoxNotify(tag());
}

void BaseNSComboBox::onPopoverClosed() {
  if (!m_myPopover) return;
  // The list is taken out first, so that it does not go down with the popover while m_pTableView
  // still owns it. deleteLater is used because this runs from the popover's own closed handler.
  m_myPopover->setContentView(nullptr);
  m_myPopover->deleteLater();
  m_myPopover = nullptr;
}

void BaseNSComboBox::closePopOver() {
  if (m_myPopover) m_myPopover->closePopover();
}

void BaseNSComboBox::releaseAllResource() {
  if (m_myPopover) {
    // The handler is dropped first, so that tearing the popover down cannot call back into
    // onPopoverClosed. The content is then detached before the delete, leaving m_pTableView to
    // destroy it exactly once.
    m_myPopover->setClosedHandler({});
    m_myPopover->setContentView(nullptr);
    delete m_myPopover.data();
  }
  m_pTableView.reset();
  m_pItemArray.clear();
}
