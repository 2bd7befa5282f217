#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "configure/records/_ptz_serial_info.h"

namespace configure {

// The serial settings of the PTZ cameras, item 515: one record per channel,
// channel 0 first, of which the first 32 are kept; the table the page
// shows, and the save block built from the page's rows.
class PtzSerialTable {
 public:
  static constexpr int kItem = 515;
  static constexpr int kMaxChannels = 32;
  // The choose-all row's baud rate when built: 9600.
  static constexpr int kDefaultBaud = 6;

  // One channel row as the page's controls stand. A protocol list without
  // entries gives no protocol, which saves as 0.
  struct Row {
    bool enable = false;
    QString address;
    int baud = 0;
    std::optional<int> protocol;
  };
  // The choose-all row: when on, every channel saves its enable flag, baud
  // rate and protocol, each channel keeping its own address.
  struct AllRow {
    bool on = false;
    bool enable = true;
    int baud = kDefaultBaud;
    std::optional<int> protocol;
  };
  struct Save {
    std::optional<std::vector<uint8_t>> block;
    // A channel's address field is empty: nothing is saved.
    bool addressNil = false;
  };

  // The texts of the baud-rate choices; the value of each is its index.
  static QStringList baudTitles();

  // Item 515 fills the table from record 0 on (at most 32); shorter replies
  // leave the channels they do not reach as they were. False for other items.
  bool read(int itemId, std::span<const uint8_t> payload);
  const _ptz_serial_info& at(int channel) const;

  // The block {12, 1, 3}, {515, n, 4 n, 4} and the n records of the rows.
  static Save saveBlock(const std::vector<Row>& rows, const AllRow& all);

 private:
  std::array<_ptz_serial_info, kMaxChannels> m_info{};
};

}  // namespace configure
