#pragma once

#include <QPointer>
#include <QString>

#include <array>
#include <vector>
#include <functional>

#include "configure/ConfigTable.h"
#include "configure/records/StreamEncodeTable.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/CHECKBOXNOTIFY.h"
#include "ui/COMBOBOXNOTIFY.h"
#include "ui/ComboItem.h"

// The widgets of a stream table (master or sub stream): the header, the
// scrolled rows of five selectors and the choose-all row, built into a
// page's content view from a StreamEncodeTable. The operator's choices go
// to the table; after each the widgets show the table again and the page
// hears of a lowered frame rate and of the new resource line.
class StreamTableView : public COMBOBOXNOTIFY, public CHECKBOXNOTIFY {
 public:
  // The texts and tags of one stream's table.
  struct Style {
    QString keyPrefix;  // "Configure_Record_MS_" or "Configure_Network_Substream_"
    int encodeBase = 2000;
    int chooseAllEncodeTag = 1999;
    int chooseAllTag = 1003;
    QString chooseAllKey;
    // Column widths with and without the Encode and Bitrate columns.
    std::array<double, 6> wide{};
    std::array<double, 4> narrow{};
  };
  static constexpr int kResolutionBase = 2100;
  static constexpr int kRateBase = 2200;
  static constexpr int kChooseAllResolutionTag = 2099;
  static constexpr int kChooseAllRateTag = 2199;
  static constexpr double kRowHeight = 36;
  static constexpr double kHeaderHeight = 40;

  StreamTableView(configure::StreamEncodeTable& table, Style style) : m_table(table), m_style(std::move(style)) {}
  ~StreamTableView() override;

  // Builds the widgets over the whole content view.
  void build(QWidget* content);
  // Shows the table's state in every widget.
  void refresh();
  // Takes the quality and bit-rate selectors the operator set (they report
  // nothing) into the table before a save.
  void takeUnreported();
  // Drops the delegates and forgets the widgets.
  void detach();

  std::function<void()> onAutoChange;
  std::function<void()> onResourceChanged;

  void ComboBoxNotify(int32_t tag) override;
  void CheckBoxNotify(int32_t tag) override;

  BaseNSComboBox* resolutionCombo(int row) const { return combo(row, 0); }
  BaseNSComboBox* rateCombo(int row) const { return combo(row, 1); }
  BaseNSComboBox* encodeCombo(int row) const { return combo(row, 2); }
  BaseNSComboBox* qualityCombo(int row) const { return combo(row, 3); }
  BaseNSComboBox* bitrateCombo(int row) const { return combo(row, 4); }
  BaseNSCheckBox* chooseAllBox() const { return m_chooseAll; }
  // Every selector and the choose-all box: what the stream's item shows.
  std::vector<QWidget*> controls() const;

 private:
  using Combos = std::array<QPointer<BaseNSComboBox>, 5>;
  BaseNSComboBox* combo(int row, int column) const;
  // Builds the widgets of a channel row or the choose-all row on the table's
  // line; columnOf gives the table column of each of the six columns (-1
  // for a hidden one).
  void buildRow(const ConfigTable& table, int line, int row, const std::array<int, 6>& columnOf);
  void show(const configure::ConfigSelector& selector, BaseNSComboBox* combo);
  void after();
  static ComboItemArray comboItems(const configure::ConfigSelector::Choices& choices);
  // Widens a column whose longest choice does not fit its selector, taking
  // the room from the columns that have more than their texts need.
  void fitColumns(std::array<double, 6>& widths, const std::array<QString, 6>& titles) const;

  configure::StreamEncodeTable& m_table;
  Style m_style;
  std::array<Combos, configure::StreamEncodeTable::kMaxChannels> m_rows{};
  Combos m_allRow{};
  QPointer<BaseNSCheckBox> m_chooseAll;
};
