#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "configure/records/ConfigSelector.h"

namespace configure {

// The record-basics items of a recorder: recycling (275), and per channel
// record enable, pre-record and post-record seconds and expiry (769 to 772),
// per audio channel audio recording (773); the selectors' lists and the save
// block. Items are read within their payloads and 32 values.
class RecordBasicRecords {
 public:
  static constexpr int kMax = 32;
  static constexpr int kRecycleItem = 275;
  static constexpr int kRecordItem = 769, kPreItem = 770, kPostItem = 771, kExpiryItem = 772, kAudioItem = 773;
  static constexpr int64_t kDay = 86400;
  // Pre-record lists stop at one hour.
  static constexpr int64_t kPreRecordLimit = 3600;

  // What one row of the table shows.
  struct Row {
    bool record = false;
    bool audio = false;
    int64_t pre = 0, post = 0, expiry = 0;
  };

  bool take(int itemId, std::span<const uint8_t> payload);
  // A channel's row as received.
  Row row(int channel) const;

  // 5, 10, ... up to 5 x (max / 5).
  static ConfigSelector::Choices preRecordItems(uint32_t maxTime);
  static ConfigSelector::Choices postRecordItems();
  // Never, then 1 to 60 days.
  static ConfigSelector::Choices expiryItems();

  // The block of 64 + 16 N + 4 A bytes: each channel from its row, or from
  // the choose-all row while chooseAll; audio entries without a row keep
  // what the recorder sent unless chooseAll.
  std::optional<std::vector<uint8_t>> saveBlock(long channels, long audioChannels, const std::vector<Row>& rows,
                                                const Row& all, bool chooseAll, bool recycle) const;

  uint32_t m_lRecyleRecord = 0;
  std::array<uint32_t, kMax> m_lRecordEnable{}, m_lPreAlarmRecTime{}, m_lPostAlarmRecTime{}, m_lHoldRecTime{},
      m_lAudioRecEnable{};
};

}  // namespace configure
