/*
 * Chooses the text of one table cell from the column name, the table and the item. Times go
 * through the time formatter, while type and state bits are first matched to a localisation key
 * and then translated. The checks in Cell run from special to general, so their order matters.
 */
#include "playback/records/ResultCellText.h"

#include <array>
#include <utility>

#include "platform/Localizable.h"
#include "platform/TextFormat.h"
#include "platform/TimeFormat.h"
#include "playback/records/RecordEventType.h"
#include "playback/records/RecordFileState.h"

namespace playback {

namespace {

using BitKey = std::pair<uint32_t, const char*>;

// The order is the priority: the first entry whose bit is set names the cell.
constexpr std::array<BitKey, 4> kEventKeys{{
    {kRecordEventManual, "Playback_Event_Type_Manual"},
    {kRecordEventSchedule, "Playback_Event_Type_Schedule"},
    {kRecordEventMotion, "Playback_Event_Type_Motion"},
    {kRecordEventSensor, "Playback_Event_Type_Sensor"},
}};

constexpr std::array<BitKey, 5> kStateKeys{{
    {kRecordFileLocked, "Playback_RF_Type_Lock"},
    {kRecordFileRead, "Playback_RF_Type_Read"},
    {kRecordFileWriting, "Playback_RF_Type_Writing"},
    {kRecordFileReading, "Playback_RF_Type_Reading"},
    {kRecordFileUnofficial, "Playback_RF_Type_Unoffical"},
}};

template <size_t N>
QString firstKey(const std::array<BitKey, N>& keys, uint32_t bits) {
  // Bits 0x6 hold schedule and motion and give the schedule key, since only one key is returned.
  for (const BitKey& key : keys) {
    if (bits & key.first) return QString::fromLatin1(key.second);
  }
  return {};
}

// An empty key stands for no matching bit and leaves the cell blank without a lookup.
QString localised(const QString& key) { return key.isEmpty() ? QString() : platform::Localizable::text(key); }

}  // namespace

QString ResultCellText::EventTypeKey(uint32_t bits) { return firstKey(kEventKeys, bits); }

QString ResultCellText::FileStateKey(uint32_t bits) { return firstKey(kStateKeys, bits); }

QString ResultCellText::Cell(Table table, const QString& column, const RECFileItem& item) {
  // Channels count from 0 inside and from 1 on screen.
  if (column == u"field1") return QString::number(item.m_iChannel() + 1);
  // This must precede the plain start time below, which would otherwise answer for a clip still
  // being written.
  if (column == u"field2" && table == Table::LocalFile && (item.m_iFileType() & kRecordFileWriting)) {
    return platform::TextFormat::fill(platform::Localizable::text(QStringLiteral("Playback_LF_Finishing")),
                                      {platform::TimeFormat::LongTimeToString(item.m_lStartTime())});
  }
  if (column == u"field2") return platform::TimeFormat::LongTimeToString(item.m_lStartTime());
  // Local files have only the first two columns, so their end time of 0 is never shown as a date.
  if (table == Table::LocalFile) return {};
  if (column == u"field3") return platform::TimeFormat::LongTimeToString(item.m_lEndTime());
  if (column != u"field4") return {};
  return localised(table == Table::Event ? EventTypeKey(item.m_iFileType()) : FileStateKey(item.m_iFileType()));
}

}  // namespace playback
