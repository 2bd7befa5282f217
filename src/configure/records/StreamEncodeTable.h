#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "configure/records/ConfigSelector.h"
#include "configure/records/_encode_info.h"
#include "configure/records/_ncfg_info_frame_rate_ex.h"

namespace configure {

class DeviceCapabilities;

// What a stream table is built for: which stream, the channels, the video
// format and the frame's flags of the moment.
struct StreamTableSetup {
  enum class Stream { Master, Sub };
  Stream stream = Stream::Master;
  long channelCount = 0;
  bool pal = false;
  bool showEncodeAndBitrate = false;
  // Master stream: the frame's frame-resource flag; the sub stream always
  // has the choose-all row.
  bool showChooseAll = true;
  bool hdChip = false;
  uint32_t productType = 0;
  _ncfg_info_spec_frame_rate_ex spec;
};

// The table of a stream page without its widgets: per channel five selectors
// (resolution, frame rate, encode type, quality, bit rate), the choose-all
// row, and the rule that keeps the channels within the recorder's budget by
// lowering frame rates. The page shows the selectors and forwards every
// choice of the user here; a lowering asks the page for the tip.
class StreamEncodeTable {
 public:
  static constexpr int kMaxChannels = 32;
  // The frame-rate lists stop at the widest rate a record can carry.
  static constexpr int64_t kMaxRate = 255;
  static constexpr uint32_t kBudgetProductType = 10672;
  static constexpr int64_t kCBR = 2;
  static constexpr int kChooseAll = -1;

  struct Row {
    ConfigSelector resolution, rate, encode, quality, bitrate;
    bool operator==(const Row&) const = default;
  };

  void build(const StreamTableSetup& setup, const DeviceCapabilities& caps, std::span<const _encode_info> records);
  // After a factory-default reply: every channel's selectors from the
  // records, then the check of channel 0; the choose-all row is kept.
  void refill(std::span<const _encode_info> records);

  // The user's choices (row kChooseAll for the choose-all row).
  void chooseResolution(int row, int64_t value);
  void chooseRate(int row, int64_t value);
  void chooseEncode(int row, int64_t value);
  void chooseQuality(int row, int64_t value);
  void chooseBitrate(int row, int64_t value);
  void setChooseAll(bool checked);

  // The budget check after a change of channel (all = false) or of the
  // choose-all row (all = true).
  void AutoResizeSet(int channel, bool all);
  // Gives the rate selector the master stream's list for the resolution now
  // selected (channel kChooseAll for the choose-all row).
  void UpdateFPSArray(const ConfigSelector& resolution, ConfigSelector& rate, int channel);
  // The list of 1080P or 720P on the budget product type; 1 .. P elsewhere.
  ConfigSelector::Choices SetFPSArray(uint32_t resolution) const;
  void UpdateResourceTitle(int total, int used);

  int rowCount() const { return m_rows; }
  Row& row(int r) { return r == kChooseAll ? m_all : m_table[static_cast<size_t>(r)]; }
  const Row& row(int r) const { return r == kChooseAll ? m_all : m_table[static_cast<size_t>(r)]; }
  bool chooseAllShown() const { return m_setup.showChooseAll; }
  bool chooseAllChecked() const { return m_checked; }
  bool master() const { return m_setup.stream == StreamTableSetup::Stream::Master; }
  const StreamTableSetup& setup() const { return m_setup; }

  int m_iTotalCIFResource = 0;
  int usedResource() const { return m_used; }
  // "Configure_Record_Resource_Tip" with total - used and its quarter.
  QString resourceText() const;
  // True once after each lowering (or refused lowering) since the last call.
  bool takeAutoChangeTip();

  const ConfigSelector::Choices& pFPSArray() const { return m_fullRates; }
  const ConfigSelector::Choices& pFPSSpecD1Array() const { return m_reducedRates; }

  // The records a save writes: the choose-all row's values for every
  // channel while it is checked, else each channel's own.
  std::vector<_encode_info> savedRecords() const;
  // The block {12, 1, 3}, the item head, the records and four zero bytes.
  std::optional<std::vector<uint8_t>> saveBlock() const;

 private:
  struct Caps;
  void buildRow(int channel, const Caps& caps, const _encode_info& record);
  void buildChooseAll(const Caps& caps);
  void applyQualityRule(Row& row);
  int rowCost(const Row& row) const;
  int usedByRows() const;
  ConfigSelector::Choices resolutionItems(int channel) const;

  StreamTableSetup m_setup;
  int m_rows = 0;
  std::array<Row, kMaxChannels> m_table{};
  Row m_all;
  bool m_checked = false;
  bool m_configureAll = false;
  bool m_tip = false;
  int m_used = 0;
  int64_t m_defaultRate = 0;
  uint32_t m_chnnRate = 0;
  ConfigSelector::Choices m_resolutions, m_encodes, m_qualities, m_bitrates;
  ConfigSelector::Choices m_fullRates, m_reducedRates;
};

}  // namespace configure
