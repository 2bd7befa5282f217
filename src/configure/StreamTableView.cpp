/*
 * Shows a StreamEncodeTable as rows of combo boxes and carries the operator's choices back into
 * it. build() sizes the columns, creates the boxes and ends in refresh(), which copies the table's
 * state into them. A resolution, rate or encode choice comes back as a tag to ComboBoxNotify(),
 * goes into the table, and after() then redraws all the rows, so that the boxes follow whatever
 * the table made of the choice. Quality and bit-rate boxes have no delegate, so their values reach
 * the table only through takeUnreported().
 */
#include "configure/StreamTableView.h"

#include <QFontMetricsF>

#include "configure/ComboValue.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

using configure::ConfigSelector;
using configure::StreamEncodeTable;

namespace {
constexpr double kComboInset = 10;  // a selector's distance from its column's sides
constexpr double kComboHeight = 30;
QString streamText(const QString& key) { return GlobalFunctions::GetLocalString(key); }
}  // namespace

// The boxes are held by QPointer and not deleted here, so they may outlive this object; detach()
// clears the delegate pointers that would otherwise dangle.
StreamTableView::~StreamTableView() { detach(); }

// Two of the arguments take the value cut to 32 bits; the last one carries it whole, for values
// such as bit rates read back as long long.
ComboItemArray StreamTableView::comboItems(const ConfigSelector::Choices& choices) {
  ComboItemArray items;
  for (const auto& c : choices) {
    items.append(ComboItem::make(c.title, static_cast<int32_t>(c.value), static_cast<int32_t>(c.value), c.value));
  }
  return items;
}

// Columns 0 to 4 are resolution, rate, encode, quality and bit rate. kChooseAll is tested before
// the range check because it is a marker, not an index into m_rows. The result is also null for a
// hidden column or a row that was not built.
BaseNSComboBox* StreamTableView::combo(int row, int column) const {
  if (column < 0 || column >= 5) return nullptr;
  if (row == StreamEncodeTable::kChooseAll) return m_allRow[static_cast<size_t>(column)];
  if (row < 0 || row >= StreamEncodeTable::kMaxChannels) return nullptr;
  return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// The old boxes are let go first, so a second build() leaves none of them reporting here. With a
// null content view the object simply stays without widgets.
void StreamTableView::build(QWidget* content) {
  detach();
  if (!content) return;
  const platform::Rect bounds = platform::ViewFrame::bounds(content);
  const double w = bounds.width;
  const bool wide = m_table.setup().showEncodeAndBitrate;
  // Column starts and widths: channel, resolution, rate, encode, quality, bit rate.
  std::array<double, 6> widths{};
  // A width of 0 marks a hidden column from here on. The narrow style has only four shares, and
  // its last one goes to Quality at index 4, not to Encode at index 3.
  if (wide) {
    for (size_t i = 0; i < 6; ++i) widths[i] = m_style.wide[i] * w;
  } else {
    widths = {m_style.narrow[0] * w, m_style.narrow[1] * w, m_style.narrow[2] * w, 0, m_style.narrow[3] * w, 0};
  }
  static const char* const kColumns[6] = {"Channel", "Resolution", "FPS", "Encode", "Quality", "Bitrate"};
  std::array<QString, 6> titles;
  for (size_t i = 0; i < 6; ++i) titles[i] = streamText(m_style.keyPrefix + kColumns[i]);
  fitColumns(widths, titles);
  // Hidden columns are left out of the ConfigTable, so the indices shift: in the narrow layout
  // columnOf becomes 0, 1, 2, -1, 3, -1.
  QList<ConfigTable::Column> columns;
  std::array<int, 6> columnOf{};
  for (size_t i = 0; i < 6; ++i) {
    columnOf[i] = widths[i] > 0 ? static_cast<int>(columns.size()) : -1;
    if (widths[i] > 0) columns.append({titles[i], widths[i]});
  }
  const int rows = m_table.rowCount();
  ConfigTable::Layout layout;
  layout.headerHeight = kHeaderHeight;
  layout.rowHeight = kRowHeight;
  layout.controlHeight = kComboHeight;
  // The extra line is for the choose-all row, which sits at line index rows, just below the last
  // channel.
  const ConfigTable table =
      ConfigTable::build(content, bounds, columns, rows + 1, layout);
  if (!table.valid()) return;
  for (int r = 0; r < rows; ++r) buildRow(table, r, r, columnOf);
  if (m_table.chooseAllShown()) buildRow(table, rows, StreamEncodeTable::kChooseAll, columnOf);
  refresh();
}

// Shifts width between visible columns and keeps their sum. With widths 100 and 200 and needs 130
// and 140, missing is 30 and spare 60: given is 1 and taken 0.5, which yields 130 and 170. If
// missing exceeds spare, each short column gets the same fraction of its shortfall and the roomy
// ones shrink to their need.
void StreamTableView::fitColumns(std::array<double, 6>& widths, const std::array<QString, 6>& titles) const {
  const QFontMetricsF title(platform::Fonts::boldSystemFont());
  constexpr double kAroundTitle = 12;
  std::array<double, 6> need{};
  for (size_t i = 0; i < 6; ++i) need[i] = title.horizontalAdvance(titles[i]) + kAroundTitle;
  // The inset counts twice because the cell leaves it free on both sides of the box. The channel
  // column has no selector, so its need comes from its title alone.
  auto widen = [&](size_t column, const configure::ConfigSelector& selector) {
    QStringList choices;
    for (const auto& c : selector.items()) choices << c.title;
    need[column] = std::max(need[column], BaseNSComboBox::widthFor(choices, kComboHeight) + 2 * kComboInset);
  };
  const int rows = m_table.rowCount();
  // Here -1 stands for the choose-all row, so its choices are measured too when it is shown.
  for (int r = -1; r < rows; ++r) {
    if (r < 0 && !m_table.chooseAllShown()) continue;
    const auto& row = m_table.row(r < 0 ? StreamEncodeTable::kChooseAll : r);
    const configure::ConfigSelector* selectors[5] = {&row.resolution, &row.rate, &row.encode, &row.quality,
                                                     &row.bitrate};
    for (size_t k = 0; k < 5; ++k) widen(k + 1, *selectors[k]);
  }
  double spare = 0;
  double missing = 0;
  for (size_t i = 0; i < 6; ++i) {
    if (widths[i] <= 0) continue;
    if (need[i] > widths[i]) missing += need[i] - widths[i];
    else spare += widths[i] - need[i];
  }
  // Either everything fits or no column has room to give; returning here also keeps both divisions
  // below from dividing by zero.
  if (missing <= 0 || spare <= 0) return;
  const double given = std::min(1.0, spare / missing);
  const double taken = std::min(1.0, missing / spare);
  for (size_t i = 0; i < 6; ++i) {
    if (widths[i] <= 0) continue;
    if (need[i] > widths[i]) widths[i] += (need[i] - widths[i]) * given;
    else widths[i] -= (widths[i] - need[i]) * taken;
  }
}

// line is the position in the drawn table, row the index in the StreamEncodeTable; they differ
// only for the choose-all row, where row is kChooseAll and must not be used as an index.
void StreamTableView::buildRow(const ConfigTable& table, int line, int row, const std::array<int, 6>& columnOf) {
  const bool all = row == StreamEncodeTable::kChooseAll;
  Combos& combos = all ? m_allRow : m_rows[static_cast<size_t>(row)];
  if (all) {
    m_chooseAll = table.addChooseAll(line, streamText(m_style.chooseAllKey), m_style.chooseAllTag, this);
  } else {
    table.addRowNumber(line);
  }
  const int resolutionTag = all ? kChooseAllResolutionTag : kResolutionBase + row;
  const int rateTag = all ? kChooseAllRateTag : kRateBase + row;
  const int encodeTag = all ? m_style.chooseAllEncodeTag : m_style.encodeBase + row;
  // The first three tags encode the row, so row 3 gets 2103 for resolution and 2203 for rate.
  // Quality and bit rate share tag 1, which identifies no row, and are given no delegate below.
  const int tags[5] = {resolutionTag, rateTag, encodeTag, 1, 1};
  for (size_t k = 0; k < 5; ++k) {
    const int column = columnOf[k + 1];
    // The pointer stays null for a hidden column, as detach() left it, and show() skips it.
    if (column < 0) continue;
    BaseNSComboBox* box =
        BaseView_UI::AddComboToView(table.cell(column, line, kComboInset), {}, 0, tags[k], table.document());
    if (box) {
      box->setTag(tags[k]);
      if (k < 3) box->setDelegate(this);
    }
    combos[k] = box;
  }
  table.addRowLine(line);
}

void StreamTableView::show(const ConfigSelector& selector, BaseNSComboBox* box) {
  if (!box) return;
  const ComboItemArray wanted = comboItems(selector.items());
  // The list is replaced only if its length, a value or a title differs, so a redraw after each
  // choice leaves unchanged boxes alone.
  bool same = wanted.size() == box->items().size();
  for (qsizetype i = 0; same && i < wanted.size(); ++i) {
    same = wanted[i]->m_iItemLONGLONGValue == box->items()[i]->m_iItemLONGLONGValue &&
           wanted[i]->m_strItemTitle == box->items()[i]->m_strItemTitle;
  }
  if (!same) box->SetItemArray(wanted);
  // The value follows the list so that it applies to the items now in the box. Without a selection
  // in the table, no value is set.
  if (selector.selectedIndex() >= 0) box->SetLongLongValue(selector.longValue());
  box->SetEnable(selector.enabled);
}

// Rows are indexed by the table's count, so rowCount() must not exceed kMaxChannels. It may run
// before build(), as null boxes are skipped.
void StreamTableView::refresh() {
  auto showRow = [this](const StreamEncodeTable::Row& row, const Combos& combos) {
    const ConfigSelector* selectors[5] = {&row.resolution, &row.rate, &row.encode, &row.quality, &row.bitrate};
    for (size_t k = 0; k < 5; ++k) show(*selectors[k], combos[k]);
  };
  for (int r = 0; r < m_table.rowCount(); ++r) showRow(m_table.row(r), m_rows[static_cast<size_t>(r)]);
  if (m_table.chooseAllShown()) showRow(m_table.row(StreamEncodeTable::kChooseAll), m_allRow);
}

void StreamTableView::takeUnreported() {
  auto take = [this](int r, const Combos& combos) {
    // A box without items has no choice to offer, so the table keeps its own value.
    if (configure::comboHasItems(combos[3])) m_table.chooseQuality(r, combos[3]->GetLongLongValue());
    if (configure::comboHasItems(combos[4])) m_table.chooseBitrate(r, combos[4]->GetLongLongValue());
  };
  for (int r = 0; r < m_table.rowCount(); ++r) take(r, m_rows[static_cast<size_t>(r)]);
  if (m_table.chooseAllShown()) take(StreamEncodeTable::kChooseAll, m_allRow);
}

// Goes through all kMaxChannels rows, not just those in use; unbuilt rows and hidden columns are
// null and drop out.
std::vector<QWidget*> StreamTableView::controls() const {
  std::vector<QWidget*> out;
  auto add = [&out](QWidget* control) {
    if (control) out.push_back(control);
  };
  for (const Combos& combos : m_rows) {
    for (const auto& box : combos) add(box);
  }
  for (const auto& box : m_allRow) add(box);
  add(m_chooseAll);
  return out;
}

// Deletes nothing. Boxes already destroyed read as null through QPointer, so this can run after
// the content view is gone, and more than once.
void StreamTableView::detach() {
  auto drop = [](Combos& combos) {
    for (auto& box : combos) {
      if (box) box->setDelegate(nullptr);
      box = nullptr;
    }
  };
  for (auto& combos : m_rows) drop(combos);
  drop(m_allRow);
  if (m_chooseAll) m_chooseAll->setDelegate(nullptr);
  m_chooseAll = nullptr;
}

void StreamTableView::after() {
  refresh();
  // The callbacks come after the redraw, so the page finds the boxes up to date. The tip is taken
  // before onAutoChange is tested, so it is taken even when nobody listens.
  if (m_table.takeAutoChangeTip() && onAutoChange) onAutoChange();
  if (onResourceChanged) onResourceChanged();
}

void StreamTableView::ComboBoxNotify(int32_t tag) {
  const int rows = m_table.rowCount();
  auto value = [this](int row, int column) { return configure::comboLongValue(combo(row, column)); };
  // With 8 rows, tag 2103 falls in 2100 to 2107 and means row 3, resolution. With the default
  // encode base of 2000, the ranges and the choose-all tags 2099 and 2199 stay apart only while
  // there are fewer than 100 rows.
  if (tag >= kResolutionBase && tag < kResolutionBase + rows) {
    m_table.chooseResolution(tag - kResolutionBase, value(tag - kResolutionBase, 0));
  } else if (tag >= kRateBase && tag < kRateBase + rows) {
    m_table.chooseRate(tag - kRateBase, value(tag - kRateBase, 1));
  } else if (tag >= m_style.encodeBase && tag < m_style.encodeBase + rows) {
    m_table.chooseEncode(tag - m_style.encodeBase, value(tag - m_style.encodeBase, 2));
  } else if (tag == kChooseAllResolutionTag) {
    m_table.chooseResolution(StreamEncodeTable::kChooseAll, value(StreamEncodeTable::kChooseAll, 0));
  } else if (tag == kChooseAllRateTag) {
    m_table.chooseRate(StreamEncodeTable::kChooseAll, value(StreamEncodeTable::kChooseAll, 1));
  } else if (tag == m_style.chooseAllEncodeTag) {
    m_table.chooseEncode(StreamEncodeTable::kChooseAll, value(StreamEncodeTable::kChooseAll, 2));
  } else {
    // An unknown tag changes nothing, so the redraw and the callbacks are skipped.
    return;
  }
  after();
}

void StreamTableView::CheckBoxNotify(int32_t tag) {
  if (tag != m_style.chooseAllTag || !m_chooseAll) return;
  // Must come before after(), whose redraw would put the table's older quality and bit-rate values
  // over what the operator just picked.
  takeUnreported();
  m_table.setChooseAll(m_chooseAll->GetCheckState());
  after();
}
