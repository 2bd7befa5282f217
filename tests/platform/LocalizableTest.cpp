/*
 * Checks text lookup in a Localizable.strings table and the parser behind it. The lookup tests
 * write a table into a scratch folder, make that the resource folder and ask for keys; a key
 * without an entry comes back as its own text. The parser tests call StringsTable::parse directly
 * and look at the line of the first fault and the number of entries kept. The resource folder is
 * shared state, so the fixture clears it after each test.
 */
#include "platform/Localizable.h"

#include <QFile>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestEnvironment.h"
#include "platform/StringsTable.h"

using platform::Localizable;
using platform::StringsTable;

namespace {

void writeTable(const QString& dir, const QByteArray& bytes) {
  QFile file(dir + "/Localizable.strings");
  // A failed open returns from this helper only; the test then sees keys instead of texts.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class LocalizableTest : public ::testing::Test {
 protected:
  void TearDown() override { Localizable::setResourceDir(QString()); }
};

TEST_F(LocalizableTest, ReadsTheClassicForm) {
  const QString dir = testenv::scratchDir("strings");
  writeTable(dir,
             "/* The live page */\n"
             "\"Live_Title\" = \"Live view\";\n"
             "// a line comment \"Not_A_Key\" = \"x\";\n"
             "\"Quote\" = \"say \\\"hi\\\" \\\\ now\";  /* after */\n"
             "\"Lines\"=\"a\\nb\\tc\";\n"
             "\"Format\" = \"%d MB of %@\";\n"
             "\"Unicode\" = \"caf\\U00e9 \\u2603 \xe2\x82\xac\";\n"
             "Bare_Key = bare.value;\n"
             "\"Same\";\n"
             "\"Empty\" = \"\";\n");
  Localizable::setResourceDir(dir);
  // An entry with empty text gives the empty text and not its key, which separates it from a
  // missing entry. Not_A_Key stands inside a comment, so it is looked up like an unknown key.
  struct { const char* key; QString text; } cases[] = {
      {"Live_Title", "Live view"},
      {"Quote", "say \"hi\" \\ now"},
      {"Lines", "a\nb\tc"},
      {"Format", "%d MB of %@"},
      {"Unicode", QString::fromUtf8("caf\xc3\xa9 \xe2\x98\x83 \xe2\x82\xac")},
      {"Bare_Key", "bare.value"},
      {"Same", "Same"},
      {"Empty", ""},
      {"Not_A_Key", "Not_A_Key"},
      {"Missing_Key", "Missing_Key"},
  };
  for (const auto& c : cases) EXPECT_EQ(Localizable::text(c.key), c.text) << c.key;
}

TEST_F(LocalizableTest, ReadsUtf16WithByteOrderMark) {
  const QString dir = testenv::scratchDir("strings");
  // The literal is split before the "e" because a hex escape takes in each hex digit that follows,
  // and "e" is one.
  const QString text = QString::fromUtf8("\"Key\" = \"Gr\xc3\xbc\xc3\x9f""e\";\n");
  QByteArray bytes("\xFF\xFE", 2);
  // utf16() gives units in the machine's own byte order, which agrees with the little-endian mark
  // FF FE on a little-endian machine. Each unit takes two bytes, hence the doubled size.
  bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  writeTable(dir, bytes);
  Localizable::setResourceDir(dir);
  EXPECT_EQ(Localizable::text("Key"), QString::fromUtf8("Gr\xc3\xbc\xc3\x9f""e"));
}

TEST_F(LocalizableTest, MissingTableGivesKeysWithOneLine) {
  // The capture begins before the folder is set, so the line is counted whether setting the folder
  // or the first lookup writes it.
  LogCapture log;
  Localizable::setResourceDir(testenv::scratchDir("strings"));
  EXPECT_EQ(Localizable::text("Application_UI_OK"), "Application_UI_OK");
  EXPECT_EQ(Localizable::text("Other"), "Other");
  EXPECT_EQ(log.lines().size(), 1);
}

TEST(StringsTable, MalformedTextKeepsEntriesBeforeTheFault) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int errorLine;
    // Entries finished before the fault are kept. In the stray text case the entry is complete
    // before the lone "=", so it counts although the fault is on the same line.
    int entries;
  } cases[] = {
      {"missing semicolon", "\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";", 3, 1},
      {"unclosed quote", "\"a\" = \"1\";\n\"b\" = \"2;\n", 3, 1},
      {"unclosed comment", "\"a\" = \"1\";\n/* no end", 2, 1},
      {"no value", "\"a\" = ;", 1, 0},
      {"bad escape", "\"a\" = \"\\u12\";", 1, 0},
      {"stray text", "\"a\" = \"1\"; =", 1, 1},
      {"empty", "", 0, 0},
      {"only comments", "// x\n/* y */\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StringsTable::Result result = StringsTable::parse(c.bytes);
    EXPECT_EQ(result.errorLine, c.errorLine);
    EXPECT_EQ(result.entries.size(), c.entries);
  }
}

// Parses the table in the project's own resources, so a slip in editing it fails here instead of
// showing keys to users.
TEST(StringsTable, ProjectTableReadsCleanly) {
  QFile file(testenv::sourceDir() + "/resources/Localizable.strings");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(StringsTable::parse(file.readAll()).errorLine, 0);
}

}  // namespace
