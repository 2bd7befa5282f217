/*
 * Checks how a recording's type bits and times become the texts of a result table's cells. The
 * first test maps raw bits to localization keys, and the second asks for whole cells of the event,
 * remote file and local file tables under a chosen time zone. Both run through a table of cases,
 * so a new rule needs only a new row.
 */
#include <gtest/gtest.h>

#include "ScopedTimeZone.h"
#include "TestEnvironment.h"
#include "platform/Localizable.h"
#include "playback/records/ResultCellText.h"

using playback::RECFileItem;
using playback::ResultCellText;
using Table = playback::ResultCellText::Table;

namespace {

// Event and state are looked up independently in one word, in opposite directions. Among the event
// bits the lowest wins, so 0x6 (bits 1 and 2) is Schedule; among the state bits the highest wins,
// so 0xC0000000 (bits 31 and 30) is Lock. A bit outside both groups, such as 0x10, gives empty
// keys.
TEST(ResultCellText, FirstBitSetNamesTheRow) {
  struct Case {
    uint32_t bits;
    const char* event;
    const char* state;
  };
  const Case cases[] = {
      {0x0, "", ""},
      {0x1, "Playback_Event_Type_Manual", ""},
      {0x6, "Playback_Event_Type_Schedule", ""},
      {0x4, "Playback_Event_Type_Motion", ""},
      {0x8, "Playback_Event_Type_Sensor", ""},
      {0x10, "", ""},
      {0xC0000000u, "", "Playback_RF_Type_Lock"},
      {0x40000000u, "", "Playback_RF_Type_Read"},
      {0x30000000u, "", "Playback_RF_Type_Writing"},
      {0x10000000u, "", "Playback_RF_Type_Reading"},
      {0x08000000u, "", "Playback_RF_Type_Unoffical"},
      {0x0800000Fu, "Playback_Event_Type_Manual", "Playback_RF_Type_Unoffical"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(ResultCellText::EventTypeKey(c.bits), QString(c.event));
    EXPECT_EQ(ResultCellText::FileStateKey(c.bits), QString(c.state));
  }
}

TEST(ResultCellText, CellsOfTheThreeTables) {
  const RECFileItem event(0, 1709634600, 1709636400, 0x6);
  // The index counts from 0 and the cell from 1, so 39 shows as 40. The largest 32-bit end time
  // must be read as unsigned to land in 2106.
  const RECFileItem file(39, 1709634600, 0xFFFFFFFFu, 0);
  const RECFileItem local(2, 1700000000, 0, 0, "/x/1700000000.mp4");
  struct Case {
    const char* zone;
    Table table;
    const RECFileItem* item;
    const char* column;
    QString text;
  };
  const Case cases[] = {
      {"UTC0", Table::Event, &event, "field1", "1"},
      {"UTC0", Table::Event, &event, "field2", "2024-03-05 10:30:00"},
      {"UTC0", Table::Event, &event, "field3", "2024-03-05 11:00:00"},
      {"UTC0", Table::Event, &event, "field4", platform::Localizable::text("Playback_Event_Type_Schedule")},
      {"EST5EDT,M3.2.0,M11.1.0", Table::Event, &event, "field2", "2024-03-05 05:30:00"},
      {"UTC0", Table::RemoteFile, &file, "field1", "40"},
      {"UTC0", Table::RemoteFile, &file, "field3", "2106-02-07 06:28:15"},
      {"UTC0", Table::RemoteFile, &file, "field4", ""},
      {"UTC0", Table::LocalFile, &local, "field1", "3"},
      {"UTC0", Table::LocalFile, &local, "field2", "2023-11-14 22:13:20"},
      {"EST5EDT,M3.2.0,M11.1.0", Table::LocalFile, &local, "field2", "2023-11-14 17:13:20"},
      {"UTC0", Table::LocalFile, &local, "field3", ""},
      {"UTC0", Table::Event, &event, "field5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.column);
    // Has to live until Cell returns, since the zone shapes the time text. On 5 March the rule
    // M3.2.0 has not yet begun summer time, so 10:30 UTC shows as 05:30.
    testenv::ScopedTimeZone zone(c.zone);
    EXPECT_EQ(ResultCellText::Cell(c.table, c.column, *c.item), c.text);
  }
}

}  // namespace
