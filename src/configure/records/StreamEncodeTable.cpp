/*
 * Turns a recorder's capabilities and stream records into rows of selectors, checks their frame
 * rates against a shared budget, and turns the rows back into a save block. build() runs first: it
 * sets the row count, the choice lists and the total that later calls rely on. A choice then
 * changes one selector, and when it touches resolution or rate it goes on to AutoResizeSet(),
 * which may lower the rate, raise the tip flag and update the used amount. savedRecords() and
 * saveBlock() read the selectors back.
 */
#include "configure/records/StreamEncodeTable.h"

#include <algorithm>

#include "configure/records/ConfigBlockWriter.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/FrameBudget.h"
#include "configure/records/StreamEncodeBuffers.h"
#include "device/codec/LittleEndian.h"
#include "platform/Localizable.h"
#include "platform/TextFormat.h"

namespace configure {

// The capability values of one stream for the video format of the build.
struct StreamEncodeTable::Caps {
  uint32_t resolutions = 0;
  int64_t total = 0;
  uint32_t chnnRate = 0;
  uint32_t defaResolution = 0;
  int64_t defaultRate = 0;
  // These point into the capabilities' own lists. Both branches of the constructor set them, so
  // build() can dereference them without a check, but a Caps must not outlive the capabilities it
  // was made from.
  const std::vector<uint32_t>* encode = nullptr;
  const std::vector<uint32_t>* quality = nullptr;
  const std::vector<uint32_t>* bitrate = nullptr;
  bool configureAll = false;
  QString prefix;

  Caps(const StreamTableSetup& setup, const DeviceCapabilities& c) {
    const bool pal = setup.pal;
    if (setup.stream == StreamTableSetup::Stream::Master) {
      resolutions = c.m_lSupportVideoResolution();
      total = static_cast<int32_t>(pal ? c.m_lTotalRatePalOnCif() : c.m_lTotalRateNtscOnCif());
      chnnRate = pal ? c.m_lChnnRatePalOnCif() : c.m_lChnnRateNtscOnCif();
      defaResolution = c.m_lDefaResolution();
      defaultRate = pal ? c.m_lDefauChnnRateNumPal() : c.m_lDefauChnnRateNumNtsc();
      encode = &c.m_MajorEncodeMode();
      quality = &c.m_MajorQulityLevel();
      bitrate = &c.m_MajorBitrateRange();
      configureAll = c.m_lMasterStreamConfigureALL() != 0;
      prefix = QStringLiteral("Configure_Record_MS_");
    } else {
      resolutions = c.m_lMinorSupportVideoResolution();
      total = static_cast<int32_t>(pal ? c.m_lMinorTotalRatePalOnCif() : c.m_lMinorTotalRateNtscOnCif());
      chnnRate = pal ? c.m_lMinorChnnRatePalOnCif() : c.m_lMinorChnnRateNtscOnCif();
      defaResolution = c.m_lMinorDefaResolution();
      defaultRate = pal ? c.m_lMinorDefauChnnRateNumPal() : c.m_lMinorDefauChnnRateNumNtsc();
      encode = &c.m_MinorEncodeMode();
      quality = &c.m_MinorQulityLevel();
      bitrate = &c.m_MinorBitrateRange();
      configureAll = c.m_lSubStreamConfigureALL() != 0;
      prefix = QStringLiteral("Configure_Network_SB_");
    }
  }
};

namespace {

// The first entry is a bit mask, not a list of choices: 1 offers VBR and 2 offers CBR, so 3 offers
// both. The value given to CBR must match kCBR, which the quality rule compares against.
ConfigSelector::Choices encodeItems(const std::vector<uint32_t>& modes, const QString& prefix) {
  ConfigSelector::Choices out;
  if (modes.empty()) return out;
  if (modes[0] & 1u) out.push_back({platform::Localizable::text(prefix + "VBR"), 1});
  if (modes[0] & 2u) out.push_back({platform::Localizable::text(prefix + "CBR"), 2});
  return out;
}

// The last entry is not offered as a choice, since buildChooseAll() uses it as the value to
// select. Levels 1, 3, 6, 3 offer lowest, low and highest, with 3 preselected. Levels outside 1 to
// 6 have no title and are dropped.
ConfigSelector::Choices qualityItems(const std::vector<uint32_t>& levels, const QString& prefix) {
  static const char* const kSuffix[] = {"Quality_Lowest", "Quality_Lower",  "Quality_Low",
                                        "Quality_Medium", "Quality_Higher", "Quality_Highest"};
  ConfigSelector::Choices out;
  for (size_t i = 0; i + 1 < levels.size(); ++i) {
    const uint32_t level = levels[i];
    if (level >= 1 && level <= 6) out.push_back({platform::Localizable::text(prefix + kSuffix[level - 1]), level});
  }
  return out;
}

ConfigSelector::Choices bitrateItems(const std::vector<uint32_t>& rates) {
  ConfigSelector::Choices out;
  for (size_t i = 0; i + 1 < rates.size(); ++i) {
    out.push_back({QString::number(rates[i]) + QStringLiteral(" kbps"), rates[i]});
  }
  return out;
}

void selectLastEntry(ConfigSelector& selector, const std::vector<uint32_t>& array) {
  if (!array.empty()) selector.setLongValue(array.back());
}

// savedRecords() stores the rate in one byte, so a longer list would offer rates that wrap: 300
// would be saved as 44.
int64_t rateMax(int64_t value) { return std::min<int64_t>(value, StreamEncodeTable::kMaxRate); }

}  // namespace

// On the master stream with the HD chip the channel number decides the list and the capability
// mask is ignored: channels 0 to 3 get 720P and 1080P, later ones only D1.
ConfigSelector::Choices StreamEncodeTable::resolutionItems(int channel) const {
  if (master() && m_setup.hdChip) {
    if (channel >= 0 && channel < 4) {
      return {{FrameBudget::title(FrameBudget::k720P), FrameBudget::k720P},
              {FrameBudget::title(FrameBudget::k1080P), FrameBudget::k1080P}};
    }
    if (channel >= 4) return {{FrameBudget::title(FrameBudget::kD1), FrameBudget::kD1}};
  }
  return m_resolutions;
}

// The order matters: master() reads m_setup and buildRow() reads the choice lists, so both are set
// before the rows. Building does not run AutoResizeSet(); it only adds up what the records cost,
// even if that is above the total.
void StreamEncodeTable::build(const StreamTableSetup& setup, const DeviceCapabilities& capabilities,
                              std::span<const _encode_info> records) {
  m_setup = setup;
  const Caps caps(setup, capabilities);
  m_rows = static_cast<int>(std::clamp<long>(setup.channelCount, 0, kMaxChannels));
  m_checked = false;
  m_tip = false;
  m_configureAll = caps.configureAll;
  m_chnnRate = caps.chnnRate;
  m_defaultRate = caps.defaultRate;
  m_resolutions.clear();
  for (uint32_t bit : FrameBudget::kResolutions) {
    if (caps.resolutions & bit) m_resolutions.push_back({FrameBudget::title(bit), bit});
  }
  m_encodes = encodeItems(*caps.encode, caps.prefix);
  m_qualities = qualityItems(*caps.quality, caps.prefix);
  m_bitrates = bitrateItems(*caps.bitrate);
  if (master()) {
    // The reduced list ends at a quarter of the full one, rounded down: a default rate of 25 gives
    // 1 to 25 and 1 to 6.
    const int64_t p = rateMax(caps.defaultRate);
    m_fullRates = ConfigSelector::numbers(p);
    m_reducedRates = ConfigSelector::numbers(p / 4);
  } else {
    m_fullRates = ConfigSelector::numbers(rateMax(caps.chnnRate));
    m_reducedRates.clear();
  }
  int64_t used = 0;
  for (int c = 0; c < m_rows; ++c) {
    const _encode_info record = static_cast<size_t>(c) < records.size() ? records[static_cast<size_t>(c)] : _encode_info{};
    buildRow(c, caps, record);
    used += FrameBudget::cost(record.resolution, record.rate);
  }
  m_all = Row{};
  if (m_setup.showChooseAll) buildChooseAll(caps);
  m_iTotalCIFResource = static_cast<int>(caps.total);
  UpdateResourceTitle(m_iTotalCIFResource, static_cast<int>(used));
}

void StreamEncodeTable::buildRow(int channel, const Caps& caps, const _encode_info& record) {
  Row& row = m_table[static_cast<size_t>(channel)];
  row = Row{};
  row.resolution.setItems(resolutionItems(channel));
  row.resolution.setLongValue(record.resolution);
  row.resolution.enabled = !caps.configureAll;
  row.rate.setItems(m_fullRates);
  if (master()) {
    // This may replace the rate list and pick a rate of its own, so it runs after the resolution
    // is set and before the record's rate is applied.
    UpdateFPSArray(row.resolution, row.rate, channel);
  } else {
    row.rate.enabled = false;
  }
  row.rate.setLongValue(record.rate);
  row.encode.present = row.bitrate.present = m_setup.showEncodeAndBitrate;
  row.encode.setItems(m_encodes);
  row.encode.setLongValue(record.encodeType);
  row.quality.setItems(m_qualities);
  row.quality.setLongValue(record.quality);
  row.bitrate.setItems(m_bitrates);
  row.bitrate.setLongValue(record.hBitStream);
  applyQualityRule(row);
}

void StreamEncodeTable::buildChooseAll(const Caps& caps) {
  m_all.resolution.setItems(m_resolutions);
  m_all.resolution.setLongValue(caps.defaResolution);
  m_all.rate.setItems(m_fullRates);
  m_all.rate.setLongValue(caps.defaultRate);
  m_all.encode.present = m_all.bitrate.present = m_setup.showEncodeAndBitrate;
  m_all.encode.setItems(m_encodes);
  selectLastEntry(m_all.encode, *caps.encode);
  m_all.quality.setItems(m_qualities);
  selectLastEntry(m_all.quality, *caps.quality);
  m_all.bitrate.setItems(m_bitrates);
  selectLastEntry(m_all.bitrate, *caps.bitrate);
  for (ConfigSelector* s : {&m_all.resolution, &m_all.rate, &m_all.encode, &m_all.quality, &m_all.bitrate}) {
    s->enabled = false;
  }
}

// The rule can only disable quality, so a caller that wants it back must enable it first, as
// setChooseAll() does. It does not apply while the encode selector is hidden, even for a CBR
// record.
void StreamEncodeTable::applyQualityRule(Row& row) {
  if (row.encode.present && row.encode.longValue() == kCBR) row.quality.enabled = false;
}

// The lists from build() stay, except the master stream's rate list, which follows the resolution
// and so is refitted before the rate is set. The closing check also refreshes the used amount for
// all rows.
void StreamEncodeTable::refill(std::span<const _encode_info> records) {
  for (int c = 0; c < m_rows; ++c) {
    const _encode_info record = static_cast<size_t>(c) < records.size() ? records[static_cast<size_t>(c)] : _encode_info{};
    Row& row = m_table[static_cast<size_t>(c)];
    row.resolution.setLongValue(record.resolution);
    if (master()) UpdateFPSArray(row.resolution, row.rate, c);
    row.rate.setLongValue(record.rate);
    row.encode.setLongValue(record.encodeType);
    row.quality.setLongValue(record.quality);
    row.bitrate.setLongValue(record.hBitStream);
    applyQualityRule(row);
  }
  AutoResizeSet(0, false);
}

// Rows outside the table are ignored because row() indexes without a check. The rate list is
// refitted before the budget check, since AutoResizeSet() only picks a rate the current list
// holds.
void StreamEncodeTable::chooseResolution(int r, int64_t value) {
  if (r != kChooseAll && (r < 0 || r >= m_rows)) return;
  Row& target = row(r);
  target.resolution.setLongValue(value);
  if (master()) UpdateFPSArray(target.resolution, target.rate, r);
  AutoResizeSet(r == kChooseAll ? 0 : r, r == kChooseAll);
}

void StreamEncodeTable::chooseRate(int r, int64_t value) {
  if (r != kChooseAll && (r < 0 || r >= m_rows)) return;
  row(r).rate.setLongValue(value);
  AutoResizeSet(r == kChooseAll ? 0 : r, r == kChooseAll);
}

// Encode type does not enter the cost, so no budget check follows; the same goes for quality and
// bit rate. The value is read back from the selector, so quality follows what is really selected.
void StreamEncodeTable::chooseEncode(int r, int64_t value) {
  if (r != kChooseAll && (r < 0 || r >= m_rows)) return;
  Row& target = row(r);
  target.encode.setLongValue(value);
  target.quality.enabled = target.encode.longValue() != kCBR;
}

void StreamEncodeTable::chooseQuality(int r, int64_t value) {
  if (r != kChooseAll && (r < 0 || r >= m_rows)) return;
  row(r).quality.setLongValue(value);
}

void StreamEncodeTable::chooseBitrate(int r, int64_t value) {
  if (r != kChooseAll && (r < 0 || r >= m_rows)) return;
  row(r).bitrate.setLongValue(value);
}

// Enabled states are set first and the quality rule after them, because the rule can only disable.
// The channels' values are left alone, so unchecking brings their own choices back into use.
void StreamEncodeTable::setChooseAll(bool checked) {
  m_checked = checked;
  for (int c = 0; c < m_rows; ++c) {
    Row& row = m_table[static_cast<size_t>(c)];
    row.resolution.enabled = !checked && !m_configureAll;
    row.rate.enabled = master() && !checked;
    row.encode.enabled = row.quality.enabled = row.bitrate.enabled = !checked;
    applyQualityRule(row);
  }
  for (ConfigSelector* s : {&m_all.resolution, &m_all.rate, &m_all.encode, &m_all.quality, &m_all.bitrate}) {
    s->enabled = checked;
  }
  applyQualityRule(m_all);
  AutoResizeSet(0, checked);
}

int StreamEncodeTable::rowCost(const Row& row) const {
  return FrameBudget::cost(static_cast<uint32_t>(row.resolution.longValue()),
                           static_cast<int>(std::clamp<int64_t>(row.rate.longValue(), 0, kMaxRate)));
}

int StreamEncodeTable::usedByRows() const {
  int used = 0;
  for (int c = 0; c < m_rows; ++c) used += rowCost(m_table[static_cast<size_t>(c)]);
  return used;
}

// Only the row that changed gives way; the other channels keep their rates. The tip is raised even
// when the allowed rate is not in the row's list and the rate therefore stays, so the used amount
// can end up above the total.
void StreamEncodeTable::AutoResizeSet(int channel, bool all) {
  const int64_t total = m_iTotalCIFResource;
  int64_t used = 0;
  if (all) {
    if (m_rows > 0) {
      const auto resolution = static_cast<uint32_t>(m_all.resolution.longValue());
      // Each channel gets an equal share, rounded down: 400 over 3 rows leaves 133 each. The test
      // of m_rows above prevents a division by zero.
      const int64_t cap = FrameBudget::cap(resolution, total / m_rows);
      if (m_all.rate.longValue() > cap) {
        if (m_all.rate.holds(cap)) m_all.rate.setLongValue(cap);
        m_tip = true;
      }
    }
    used = int64_t{m_rows} * rowCost(m_all);
  } else {
    if (channel >= 0 && channel < m_rows) {
      Row& row = m_table[static_cast<size_t>(channel)];
      const int64_t own = rowCost(row);
      const int64_t others = usedByRows() - own;
      if (own + others > total) {
        // What the others leave is this row's limit: with a total of 200 and rows costing 120 and
        // 100, a change to the second leaves it 80.
        const int64_t cap = FrameBudget::cap(static_cast<uint32_t>(row.resolution.longValue()), total - others);
        if (row.rate.holds(cap)) row.rate.setLongValue(cap);
        m_tip = true;
      }
    }
    used = usedByRows();
  }
  UpdateResourceTitle(m_iTotalCIFResource, static_cast<int>(used));
}

void StreamEncodeTable::UpdateFPSArray(const ConfigSelector& resolution, ConfigSelector& rate, int channel) {
  if (!master()) return;
  // Position doubles as value, because the full list counts up from 1: title 12 is found at index
  // 11 and gives 12. Without a match the last rate is used. The title must be read before
  // setItems() replaces the list.
  int64_t k = static_cast<int64_t>(m_fullRates.size());
  const QString current = rate.title();
  for (size_t i = 0; i < m_fullRates.size(); ++i) {
    if (!current.isEmpty() && m_fullRates[i].title == current) {
      k = static_cast<int64_t>(i) + 1;
      break;
    }
  }
  const auto res = static_cast<uint32_t>(resolution.longValue());
  const bool spec = m_setup.spec.bSupport != 0;
  if (res == FrameBudget::kCIF || (res == FrameBudget::kD1 && !spec)) {
    rate.setItems(m_fullRates);
    rate.setLongValue(k);
  } else if (res == FrameBudget::kD1) {
    rate.setItems(m_setup.spec.fullD1(channel) ? m_fullRates : m_reducedRates);
    rate.selectLast();
  } else if ((res == FrameBudget::k1080P || res == FrameBudget::k720P) &&
             m_setup.productType == kBudgetProductType) {
    rate.setItems(SetFPSArray(res));
    rate.selectLast();
  }
}

// On the budget product type the resolution limits the rate further: a real rate of 40 becomes 15
// at 1080P, and at 720P 25 with PAL or 30 without. Elsewhere the resolution plays no part.
ConfigSelector::Choices StreamEncodeTable::SetFPSArray(uint32_t resolution) const {
  int64_t max = rateMax(m_defaultRate);
  if (m_setup.productType == kBudgetProductType) {
    max = static_cast<int32_t>(FrameBudget::RealRate(m_chnnRate, resolution));
    if (resolution == FrameBudget::k1080P) max = std::min<int64_t>(max, 15);
    if (resolution == FrameBudget::k720P) max = std::min<int64_t>(max, m_setup.pal ? 25 : 30);
    max = rateMax(max);
  }
  return ConfigSelector::numbers(max);
}

void StreamEncodeTable::UpdateResourceTitle(int total, int used) {
  m_iTotalCIFResource = total;
  m_used = used;
}

QString StreamEncodeTable::resourceText() const {
  // Without a budget (the capabilities never gave one whole) nothing is
  // left, never less; within a budget the rows may run over it.
  const qlonglong remaining = m_iTotalCIFResource > 0 ? qlonglong{m_iTotalCIFResource} - m_used : 0;
  return platform::TextFormat::fill(platform::Localizable::text(QStringLiteral("Configure_Record_Resource_Tip")),
                                    {remaining, remaining / 4});
}

bool StreamEncodeTable::takeAutoChangeTip() {
  const bool tip = m_tip;
  m_tip = false;
  return tip;
}

std::vector<_encode_info> StreamEncodeTable::savedRecords() const {
  std::vector<_encode_info> out;
  for (int c = 0; c < m_rows; ++c) {
    const Row& src = (m_checked && m_setup.showChooseAll) ? m_all : m_table[static_cast<size_t>(c)];
    _encode_info record;
    // Values are narrowed to their width in the record, so the byte-wide ones must lie within 0 to
    // 255. Hidden or disabled selectors are saved too, with the value they hold.
    record.resolution = static_cast<uint8_t>(src.resolution.longValue());
    record.rate = static_cast<uint8_t>(src.rate.longValue());
    record.encodeType = static_cast<uint8_t>(src.encode.longValue());
    record.quality = static_cast<uint8_t>(src.quality.longValue());
    record.lBitStream = 0;
    record.hBitStream = static_cast<uint32_t>(src.bitrate.longValue());
    out.push_back(record);
  }
  return out;
}

std::optional<std::vector<uint8_t>> StreamEncodeTable::saveBlock() const {
  const auto records = savedRecords();
  std::vector<uint8_t> payload;
  device::LittleEndian::Writer out(payload);
  // With 4 channels the records take 48 bytes and the finished block 72, the four closing zeros
  // included. Those are added after build(), so they are not part of the records passed to
  // addRecords().
  for (const auto& record : records) record.encode(out);
  ConfigBlockWriter writer;
  writer.addRecords(master() ? StreamEncodeBuffers::kMasterItem : StreamEncodeBuffers::kSubItem, records.size(),
                    _encode_info::kWireSize, payload);
  auto block = writer.build();
  // The recorder takes 24 + 12 N bytes: four zero bytes follow the records.
  if (block) block->insert(block->end(), 4, uint8_t{0});
  return block;
}

}  // namespace configure
