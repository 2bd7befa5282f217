/*
 * Checks a settings store that keeps its values in static memory and moves seven of them to and
 * from an array property list on explicit read and write calls. The fixture redirects Paths to a
 * scratch root and resets the values, so that tests neither touch real preferences nor see each
 * other's changes. A table pairs many kinds of file with the values and the number of log lines
 * that reading them must give. A refused file leaves the values in memory as they were.
 */
#include "platform/LocalSettings.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "LogCapture.h"
#include "PythonPlist.h"
#include "TestEnvironment.h"
#include "platform/Paths.h"
#include "platform/Plist.h"

using platform::LocalSettings;

namespace {

// RecordClipSize, ReserverSize, DefaultDisplayMode, RememberDisplayMode,
// AudioAlarm, AutoConnect, AutoConnectTime.
using Seven = std::array<int32_t, 7>;
// The position in this array is also the position in the file, so both must keep the order listed
// above.
const Seven kStarting = {2, 1, 5, 0, 0, 0, 20};

// Calls the getters in file order, so one comparison covers the seven values and also shows a
// value that landed in the wrong slot.
Seven currentValues() {
  return {LocalSettings::GetRecordClipSize(), LocalSettings::GetReserverSize(),
          LocalSettings::GetDefaultDisplayMode(), LocalSettings::GetRememberDisplayMode(),
          LocalSettings::GetAudioAlarm(),       LocalSettings::GetAutoConnect(),
          LocalSettings::GetAutoConnectTime()};
}

// Wraps the elements as they are, without escaping, so callers must pass well-formed XML.
QByteArray xmlArray(const QByteArray& elements) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n" + elements +
         "</array>\n</plist>\n";
}

// The texts are not escaped either: a "<" or "&" in one of them would break the document.
QByteArray strings(std::initializer_list<const char*> texts) {
  QByteArray elements;
  for (const char* text : texts) elements += QByteArray("<string>") + text + "</string>\n";
  return xmlArray(elements);
}

// Reads the saved file back through Plist. Failures come back as marker texts instead of ending
// the test, so the caller's comparison prints what was found in place of the expected strings.
QStringList writtenStrings() {
  const auto root = platform::Plist::readFile(LocalSettings::ConfigureFilePath());
  QStringList texts;
  if (!root) return {QStringLiteral("<unreadable>")};
  for (const auto& item : root->items()) texts << (item.isString() ? item.toString() : QStringLiteral("<not text>"));
  return texts;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  // QFile creates a file but not its folder, and a new scratch root has no config folder yet.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // A failed ASSERT returns from this helper only. The calling test goes on and fails at its own
  // checks.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class LocalSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = testenv::scratchDir("settings");
    platform::Paths::setRoot(m_root);
    // The values are static and outlive a test, so they are reset here and again in TearDown.
    LocalSettings::ResetToStartingValues();
  }
  void TearDown() override {
    platform::Paths::setRoot(QString());
    LocalSettings::ResetToStartingValues();
  }
  QString m_root;
};

struct FileCase {
  const char* name;
  // Receives a path where nothing exists yet and may leave it so, as the missing file case does.
  std::function<void(const QString& path)> make;
  Seven expected;
  int logLines;  // 0 for a file that is read, 1 for one that is refused
};

void contents(const QString& path, const QByteArray& bytes) { writeFile(path, bytes); }

// Texts are read as leading blanks, a sign and digits up to the first other character, so " 12x"
// gives 12 and "abc" gives 0. Clip size, display mode and connect time keep their starting value
// when the number is below 1, while the reserver size accepts -4. The three flags keep the low
// eight bits as a signed number: 2 and -1 stay, 256 becomes 0. Fewer than seven entries refuse the
// whole file, and further entries are ignored.
const FileCase kFileCases[] = {
    {"six entries change nothing", [](const QString& p) { contents(p, strings({"9", "9", "9", "1", "1", "1"})); },
     kStarting, 1},
    {"eight entries use the first seven",
     [](const QString& p) { contents(p, strings({"3", "4", "6", "1", "1", "1", "30", "77"})); },
     {3, 4, 6, 1, 1, 1, 30}, 0},
    {"letters read as 0, blank digits letter as 12",
     [](const QString& p) { contents(p, strings({" 12x", "abc", "\t+7 s", "x", "-", "", "  -3"})); },
     {12, 0, 7, 0, 0, 0, 20}, 0},
    {"flag 2 turns on, 256 turns off",
     [](const QString& p) { contents(p, strings({"2", "1", "5", "2", "256", "-1", "20"})); },
     {2, 1, 5, 2, 0, -1, 20}, 0},
    {"values below 1 keep the starting values",
     [](const QString& p) { contents(p, strings({"0", "-4", "-2147483648", "0", "0", "0", "0"})); },
     {2, -4, 5, 0, 0, 0, 20}, 0},
    {"huge numbers saturate",
     [](const QString& p) { contents(p, strings({"99999999999", "-99999999999", "1", "0", "0", "0", "1"})); },
     {2147483647, -2147483647 - 1, 1, 0, 0, 0, 1}, 0},
    {"numbers by value, other kinds as 0",
     [](const QString& p) {
       // The real 3.9 is cut to 3, true counts as 1, and 258 in a flag slot leaves 258 - 256 = 2.
       // Data and dictionary count as 0. The array in the last slot also counts as 0, which is
       // below 1, so the connect time stays 20.
       contents(p, xmlArray("<integer>7</integer><real>3.9</real><true/><integer>258</integer>"
                            "<data>AAEC</data><dict/><array><string>9</string></array>"));
     },
     {7, 3, 1, 2, 0, 0, 20}, 0},
    {"missing file", [](const QString&) {}, kStarting, 1},
    {"empty file", [](const QString& p) { contents(p, QByteArray()); }, kStarting, 1},
    {"not a property list", [](const QString& p) { contents(p, "2 1 5 0 0 0 20"); }, kStarting, 1},
    {"cut short", [](const QString& p) { contents(p, strings({"3", "4", "6", "1", "1", "1", "30"}).left(120)); },
     kStarting, 1},
    {"a folder", [](const QString& p) { QDir().mkpath(p); }, kStarting, 1},
    {"dictionary root",
     [](const QString& p) {
       // This is a valid property list; it is refused because the root has to be an array.
       contents(p, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>3</string></dict></plist>");
     },
     kStarting, 1},
    {"string root",
     [](const QString& p) { contents(p, "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>3</string></plist>"); },
     kStarting, 1},
    {"too large",
     [](const QString& p) {
       QByteArray big = strings({"3", "4", "6", "1", "1", "1", "30"});
       // The blanks go in front of the array, where XML permits them, so the list stays well
       // formed and its size of more than 5 MiB is what gets it refused.
       big.insert(big.indexOf("<array>"), QByteArray(5 * 1024 * 1024, ' '));
       contents(p, big);
     },
     kStarting, 1},
    {"binary form from another producer",
     [](const QString& p) {
       // The case makes the folder itself, so it does not depend on an earlier case having done
       // so.
       QDir().mkpath(QFileInfo(p).absolutePath());
       // Inside the lambda a failed ASSERT leaves just the lambda. The loop then reads a missing
       // file and reports the case as failed.
       ASSERT_TRUE(writeBinaryPlistWithPython(p, "['3', '4', ' 12x', '2', '256', '1', '30', 'extra']"));
     },
     {3, 4, 12, 2, 0, 1, 30}, 0},
    {"binary form with numbers",
     [](const QString& p) {
       QDir().mkpath(QFileInfo(p).absolutePath());
       // 7.5 is cut to 7, and 513 in a flag slot leaves 513 - 512 = 1. Bytes and dictionary count
       // as 0, and -1 is below 1, so the connect time keeps 20.
       ASSERT_TRUE(writeBinaryPlistWithPython(p, "[6, 7.5, True, 513, b'1', {'a': 1}, -1]"));
     },
     {6, 7, 1, 1, 0, 0, 20}, 0},
};

TEST_F(LocalSettingsTest, ReadsConfigureFileCases) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.name);
    // Each case needs known values in memory, because a refused file would otherwise leave those
    // of the case before it.
    LocalSettings::ResetToStartingValues();
    QFile::remove(LocalSettings::ConfigureFilePath());
    // QFile::remove() does not delete a directory, so the folder left by the "a folder" case needs
    // this second call.
    QDir(LocalSettings::ConfigureFilePath()).removeRecursively();
    c.make(LocalSettings::ConfigureFilePath());
    // Capturing starts after the file is made, so that only lines from the read itself are
    // counted.
    LogCapture log;
    LocalSettings::ReadLocalConfigure();
    EXPECT_EQ(currentValues(), c.expected);
    EXPECT_EQ(log.lines().size(), c.logLines) << log.lines().join('\n').toStdString();
  }
}

TEST_F(LocalSettingsTest, FreshSaveWritesStartingValues) {
  ASSERT_TRUE(LocalSettings::WriteLocalConfigure());
  EXPECT_EQ(writtenStrings(), QStringList({"2", "1", "5", "0", "0", "0", "20"}));
  QFile file(LocalSettings::ConfigureFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The raw bytes show that numbers are saved as text elements in the XML form, which
  // writtenStrings() alone would not reveal for the file format.
  EXPECT_TRUE(file.readAll().contains("<string>20</string>"));
}

TEST_F(LocalSettingsTest, FlagsAreWrittenBackAsTheyWereRead) {
  writeFile(LocalSettings::ConfigureFilePath(), strings({"2", "1", "5", "2", "-3", "256", "20"}));
  LocalSettings::ReadLocalConfigure();
  EXPECT_NE(LocalSettings::GetRememberDisplayMode(), 0);
  ASSERT_TRUE(LocalSettings::WriteLocalConfigure());
  // Flags are written as they are held after reading: 2 and -3 come back unchanged instead of as
  // 1, while 256 was already narrowed to 0.
  EXPECT_EQ(writtenStrings(), QStringList({"2", "1", "5", "2", "-3", "0", "20"}));
}

TEST_F(LocalSettingsTest, SettersChangeOnlyMemory) {
  LocalSettings::SetRecordClipSize(64);
  LocalSettings::SetAutoConnect(1);
  EXPECT_FALSE(QFile::exists(LocalSettings::ConfigureFilePath()));
  ASSERT_TRUE(LocalSettings::WriteLocalConfigure());
  // Without the reset the values would still be in memory, and the read would prove nothing.
  LocalSettings::ResetToStartingValues();
  LocalSettings::ReadLocalConfigure();
  // The parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(currentValues(), (Seven{64, 1, 5, 0, 0, 1, 20}));
}

TEST_F(LocalSettingsTest, UnwritablePreferencesFolderFailsWithOneLine) {
  // A plain file named config stands where the preferences folder belongs, so the folder cannot be
  // made. This also works for a user whom file permissions do not stop.
  writeFile(m_root + "/config", "a file where the folder should be");
  LocalSettings::SetRecordClipSize(9);
  LogCapture log;
  EXPECT_FALSE(LocalSettings::WriteLocalConfigure());
  ASSERT_EQ(log.lines().size(), 1);
  EXPECT_TRUE(log.lines().front().contains("Write failed"));
  EXPECT_EQ(LocalSettings::GetRecordClipSize(), 9);
  // The failed write has logged its line already, so the count starts again for the read, which
  // finds no file and adds one line of its own. Neither failure changes the value 9.
  log.clear();
  LocalSettings::ReadLocalConfigure();
  EXPECT_EQ(log.lines().size(), 1);
  EXPECT_EQ(LocalSettings::GetRecordClipSize(), 9);
}

TEST_F(LocalSettingsTest, WriteOverAFolderFailsWithoutLeftovers) {
  ASSERT_TRUE(LocalSettings::WriteLocalConfigure());
  const QString dir = platform::Paths::preferencesDir();
  // A folder in the place of the temporary file's rename target cannot be replaced.
  QFile::remove(LocalSettings::ConfigureFilePath());
  // The saved file had to go first, because a folder cannot be made under a name that a file
  // holds.
  QDir().mkpath(LocalSettings::ConfigureFilePath() + "/inside");
  EXPECT_FALSE(LocalSettings::WriteLocalConfigure());
  EXPECT_TRUE(QDir(LocalSettings::ConfigureFilePath() + "/inside").exists());
  // The listing counts plain files and not the folder, so a leftover temporary file would be the
  // one thing to show up.
  EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 0) << "no temporary file left behind";
}

TEST_F(LocalSettingsTest, InMemoryValues) {
  EXPECT_EQ(LocalSettings::GetPtzSpeed(), 4);
  EXPECT_EQ(LocalSettings::GetNeedCaptureAblum(), 0);
  EXPECT_EQ(LocalSettings::GetNeedRequestPtz(), 0);
  EXPECT_TRUE(LocalSettings::GetCaptureAblumPath().isEmpty());
  // The token is optional, so "no token yet" can be told from an empty one.
  EXPECT_FALSE(LocalSettings::GetDeviceToken().has_value());
  LocalSettings::SetNeedCaptureAblum(1);
  LocalSettings::SetPtzSpeed(7);
  LocalSettings::SetNeedRequestPtz(1);
  EXPECT_EQ(LocalSettings::GetNeedCaptureAblum(), 1);
  EXPECT_EQ(LocalSettings::GetPtzSpeed(), 7);
  EXPECT_EQ(LocalSettings::GetNeedRequestPtz(), 1);
  LocalSettings::ResetToStartingValues();
  EXPECT_EQ(LocalSettings::GetPtzSpeed(), 4);
  EXPECT_EQ(LocalSettings::GetNeedCaptureAblum(), 0);
}

TEST_F(LocalSettingsTest, ClipBytesAndTimerPeriodsUseSixtyFourBits) {
  LocalSettings::SetRecordClipSize(4096);
  // 4096 MB are 4294967296 bytes, one more than 32 unsigned bits can hold. The cast comes before
  // the multiplication so that the expected value is itself computed in 64 bits.
  EXPECT_EQ(LocalSettings::RecordClipBytes(), int64_t(4096) * 1048576);
  LocalSettings::SetRecordClipSize(2147483647);
  EXPECT_EQ(LocalSettings::RecordClipBytes(), int64_t(2147483647) * 1048576);
  // Zero and negative periods become 1 ms. 2147483 seconds still fit a 32-bit timer as 2147483000
  // ms, while 2147484 seconds would pass 2147483647 and stop there. For INT64_MAX the
  // multiplication by 1000 would overflow, so the limit must hold without relying on that product.
  struct { int64_t seconds, ms; } cases[] = {
      {20, 20000}, {0, 1}, {-5, 1}, {2147483, 2147483000}, {2147484, 2147483647}, {INT64_MAX, 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(LocalSettings::TimerMilliseconds(c.seconds), c.ms) << c.seconds;
}

}  // namespace
