#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

#include "ui/BaseNSButton.h"

class PtzPageHost;

// The advanced table of the PTZ page: a row per channel with the set
// buttons of its presets, cruises and track, each carrying 1100 + channel.
class PtzAdvancedTable {
 public:
  static constexpr int kSetButtonBase = 1100;
  static constexpr int kMaxChannels = 32;
  static constexpr int kColumns = 3;

  // Builds the header and the rows of n channels in the content view.
  void build(QWidget* content, int n, PtzPageHost& host);
  void forget();
  BaseNSButton* setButton(int column, int channel) const;
  // The scroll view of the rows.
  QWidget* scroll() const { return m_scroll; }

 private:
  QPointer<QWidget> m_scroll;
  std::array<std::array<QPointer<BaseNSButton>, kMaxChannels>, kColumns> m_setButtons;
};
