/*
 * Checks the property list reader and writer with XML round trips, binary files made by Python,
 * and input that must be refused. Helpers build nested XML and binary lists byte by byte, since
 * the writer would not produce such shapes. Size and nesting are to be checked before the library
 * parses, so many tests compare the error text to tell which check refused the input. Trees are
 * compared as whole PlistValues wherever the order of keys is known.
 */
#include "platform/Plist.h"
#include "platform/PlistNesting.h"

#include <QDir>
#include <QList>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

#include "PythonPlist.h"
#include "TestEnvironment.h"

using platform::Plist;
using platform::PlistValue;

namespace {

// Holds the scalar kinds, nested and empty containers, and text with characters that XML must
// escape. The Python literal in the binary test spells out the same tree, so the two have to
// change together.
PlistValue sampleTree() {
  PlistValue dict = PlistValue::dict();
  dict.insert("name", PlistValue::string(QString::fromUtf8("Kamera <1> & \"2\" \xC3\xA9")));
  dict.insert("port", PlistValue::integer(-8000));
  // 2 to the power of 40 does not fit in 32 bits, so a narrowed integer would show.
  dict.insert("big", PlistValue::integer(int64_t(1) << 40));
  dict.insert("ratio", PlistValue::real(0.25));
  dict.insert("on", PlistValue::boolean(true));
  // The length is given because the first byte is NUL, which would otherwise end the literal at
  // once.
  dict.insert("raw", PlistValue::data(QByteArray("\x00\x01\xFF", 3)));
  // Seconds since 1970, in UTC: 2013-04-07 09:05:00, the same moment as in the Python literal.
  dict.insert("when", PlistValue::date(1365325500.0));
  dict.insert("list", PlistValue::array({PlistValue::string("a"), PlistValue::array()}));
  return PlistValue::array({dict, PlistValue::dict()});
}

// Puts the leaf inside the innermost array. The leaf does not count towards the depth, and an
// empty one leaves that array empty.
QByteArray nestedArrays(int depth, const QByteArray& leaf = QByteArray()) {
  QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  for (int i = 0; i < depth; ++i) xml += "<array>";
  xml += leaf;
  for (int i = 0; i < depth; ++i) xml += "</array>";
  return xml + "</plist>";
}

// Writes the highest byte first: for width 4 the shifts are 24, 16, 8 and 0.
void appendBigEndian(QByteArray& out, uint64_t value, int width) {
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

// A binary list of `depth` arrays, each holding `refs` references to the
// next one; the last holds a string. With refs 2 the tree doubles at each
// level while the file stays small. Offsets and references are 4 bytes wide.
QByteArray nestedBinary(int depth, int refs = 1) {
  QByteArray out = "bplist00";
  QList<uint32_t> offsets;
  for (int i = 0; i < depth; ++i) {
    offsets.append(uint32_t(out.size()));
    // The high four bits mark an array and the low four hold its count. The value 15 there would
    // announce a separate length, so refs must stay below 15.
    out += char(0xA0 | refs);
    // The references name the same next object, so the file grows by a few bytes per level while
    // the expanded tree multiplies by refs.
    for (int r = 0; r < refs; ++r) appendBigEndian(out, uint64_t(i + 1), 4);
  }
  offsets.append(uint32_t(out.size()));
  // 0x51 marks an ASCII string of length 1. The escape ends before the "x", which is no hex digit.
  out += "\x51x";  // the string "x"
  const uint64_t table = uint64_t(out.size());
  for (uint32_t offset : offsets) appendBigEndian(out, offset, 4);
  // The trailer takes 32 bytes: six unused, the width of an offset, the width of a reference, then
  // the object count, the root's index 0 and the start of the offset table in 8 bytes each.
  out += QByteArray(6, '\0');
  out += char(4);
  out += char(4);
  appendBigEndian(out, uint64_t(offsets.size()), 8);
  appendBigEndian(out, 0, 8);
  appendBigEndian(out, table, 8);
  return out;
}

// Counts nested containers: a plain value gives 0, an empty array 1, and an array inside an array
// 2. It recurses once per level, so it is meant for trees that have already passed the depth
// limit.
int containerDepth(const PlistValue& value) {
  int deepest = 0;
  for (const PlistValue& item : value.items()) deepest = std::max(deepest, containerDepth(item));
  for (const auto& [key, item] : value.entries()) deepest = std::max(deepest, containerDepth(item));
  return value.isArray() || value.isDict() ? deepest + 1 : 0;
}

TEST(Plist, XmlRoundTripKeepsEveryKind) {
  const QString path = testenv::scratchDir("plist") + "/new/folder/tree.plist";
  // Neither "new" nor "folder" exists yet, so writing has to create the missing parents.
  ASSERT_TRUE(Plist::writeXml(path, sampleTree()));
  QString error;
  const auto back = Plist::readFile(path, &error);
  ASSERT_TRUE(back) << error.toStdString();
  EXPECT_EQ(*back, sampleTree());
  EXPECT_EQ(back->items()[0].value("port")->toInteger(), -8000);
  // A missing key gives a null pointer, so callers must test the result before using it.
  EXPECT_EQ(back->items()[0].value("missing"), nullptr);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("<?xml"));
}

TEST(Plist, ReadsBinaryFromAnotherProducer) {
  const QString path = testenv::scratchDir("plist") + "/binary.plist";
  ASSERT_TRUE(writeBinaryPlistWithPython(
      path,
      "[{'name': 'Kamera <1> & \"2\" \\u00e9', 'port': -8000, 'big': 1 << 40, 'ratio': 0.25, 'on': True,"
      " 'raw': b'\\x00\\x01\\xff', 'when': datetime.datetime(2013, 4, 7, 9, 5, 0), 'list': ['a', []]}, {}]"));
  const auto back = Plist::readFile(path);
  ASSERT_TRUE(back);
  const PlistValue& dict = back->items().at(0);
  const PlistValue sample = sampleTree();
  // Looks up each expected key by name, so the order in which Python writes the keys does not
  // matter.
  for (const auto& [key, expected] : sample.items()[0].entries()) {
    const PlistValue* got = dict.value(key);
    ASSERT_NE(got, nullptr) << key.toStdString();
    EXPECT_EQ(*got, expected) << key.toStdString();
  }
  EXPECT_TRUE(back->items().at(1).isDict());
}

TEST(Plist, DamagedBinaryKeyDoesNotAbort) {
  // A binary list whose dictionary key the reading library cannot hand out
  // by its key accessor (found by the fuzzer).
  const QByteArray damaged = QByteArray::fromBase64(
      "YnBsaXN0MDCiARTYAgMEBwYHCAkKCw4PEBESE1NiaWdUbGlzdFRuYW1lUm9uVHBvcnRVcmF0aW9TcmF3VHdoZW4TAAABAAAAAACiDA1RYaBm"
      "AEgAYQBtAGwAIADpCRP////////gwCM/0AAAAAAAAEMAAf8zQbcRbjwAAADQCAscICwqLTI4PEFKTU9QXV5ncHR9AAAAAAAAAQEAAAAAAAAA"
      "FQAAAAAAAAAAAAAAAAAAAH4=");
  // The damage is limited to a key, so the list still reads and the entry "big" keeps its value.
  const auto back = Plist::parse(damaged);
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->items().at(0).value("big"));
  EXPECT_EQ(back->items().at(0).value("big")->toInteger(), int64_t(1) << 40);
}

TEST(Plist, RepeatedKeysTakeTheLastValueAndLargeDictionariesStayFast) {
  QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1</integer>"
                   "<key>b</key><integer>2</integer><key>a</key><integer>3</integer>";
  // So many keys would make a search through the earlier entries for each new one painfully slow.
  for (int i = 0; i < 100000; ++i) xml += "<key>k" + QByteArray::number(i) + "</key><true/>";
  xml += "</dict></plist>";
  const auto back = Plist::parse(xml);
  ASSERT_TRUE(back);
  // The 100000 generated keys plus a and b make 100002 entries. The repeated a keeps its first
  // place and takes the last value, 3.
  EXPECT_EQ(back->entries().size(), 100002u);
  EXPECT_EQ(back->entries()[0].first, "a");
  EXPECT_EQ(back->value("a")->toInteger(), 3);
  EXPECT_EQ(back->value("b")->toInteger(), 2);
}

TEST(Plist, RefusesBadInput) {
  const QString dir = testenv::scratchDir("plist");
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"text", "hello"},
      {"cut xml", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a"},
      {"binary header only", "bplist00"},
      {"binary garbage", QByteArray("bplist00\xd1\x01\x02\x51\x61\x51\x62\x08\x0b", 17) + QByteArray(26, '\xff')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_FALSE(Plist::parse(c.bytes, &error));
    // A refusal must also say why, because callers show or log that text.
    EXPECT_FALSE(error.isEmpty());
  }
  QString error;
  EXPECT_FALSE(Plist::readFile(dir + "/absent.plist", &error));
  EXPECT_EQ(error, "missing");
  // A folder exists but cannot be read as a file, so it gets a message of its own instead of
  // "missing".
  EXPECT_FALSE(Plist::readFile(dir, &error));
  EXPECT_EQ(error, "not a file");
}

// The reading library recurses over nesting and copies shared binary
// objects, so these shapes must be refused before it sees them: the deep
// ones crashed the client at every start.
TEST(Plist, NestingIsBoundedBeforeTheLibraryParses) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* error;  // nullptr: read, with kMaxDepth levels
  } cases[] = {
      {"xml at the limit", nestedArrays(Plist::kMaxDepth, "<string>x</string>"), nullptr},
      {"xml one level deeper", nestedArrays(Plist::kMaxDepth + 1), "nested too deeply"},
      {"xml 200,000 levels", nestedArrays(200000), "nested too deeply"},
      {"xml 200,000 levels never closed", QByteArray("<plist>") + QByteArray("<array>").repeated(200000),
       "nested too deeply"},
      {"binary at the limit", nestedBinary(Plist::kMaxDepth), nullptr},
      {"binary one level deeper", nestedBinary(Plist::kMaxDepth + 1), "nested too deeply"},
      {"binary 200,000 levels", nestedBinary(200000), "nested too deeply"},
      {"binary shared references doubling 40 times", nestedBinary(40, 2), "too many values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each input stays within the size cap, so a refusal here comes from the nesting checks and
    // not from the file size.
    ASSERT_LE(c.bytes.size(), Plist::kMaxFileBytes);
    QString error;
    const auto back = Plist::parse(c.bytes, &error);
    if (!c.error) {
      ASSERT_TRUE(back) << error.toStdString();
      // At the limit the tree must come back in full depth, which shows that nothing was cut off
      // to make it fit.
      EXPECT_EQ(containerDepth(*back), Plist::kMaxDepth);
      continue;
    }
    EXPECT_FALSE(back);
    // The doubling case is just 40 levels deep and a few hundred bytes long, but would expand to 2
    // to the power of 40 strings, so it needs the limit on values instead of the one on depth.
    EXPECT_EQ(error, c.error);
  }
}

// Markup the library skips must not hide nesting from the scan, and a tag
// that could be read two ways is refused.
TEST(PlistNesting, XmlScanSeesThroughSkippedMarkup) {
  using platform::PlistNesting;
  // The document type holds an entity whose quoted text looks like a closing tag. The scan has to
  // pass over it without counting it.
  const QByteArray header = "<?xml version=\"1.0\"?><!DOCTYPE plist [ <!ENTITY a \"</array>\"> ]><plist>";
  // 100 levels exceed the limit of 66 used below. A scan that counted the hidden closing tags
  // would see the depth return to 0 after each piece and wrongly report a fit.
  const auto deep = [](const QByteArray& open) { return open.repeated(100); };
  struct Case {
    const char* name;
    QByteArray bytes;
    PlistNesting::Verdict verdict;
  } cases[] = {
      {"plain nesting", header + deep("<array>"), PlistNesting::Verdict::TooDeep},
      {"closing tags inside comments", header + deep("<array><!-- </array> -->"), PlistNesting::Verdict::TooDeep},
      {"closing tags inside processing instructions", header + deep("<array><? </array> ?>"),
       PlistNesting::Verdict::TooDeep},
      {"closing tags inside character data", header + deep("<array><![CDATA[ </array> ]]>"),
       PlistNesting::Verdict::TooDeep},
      {"closing tags inside a quoted attribute", header + deep("<array a=\"></array>\">"),
       PlistNesting::Verdict::Damaged},
      {"a single quote in a tag", "<plist><array a='x'></array></plist>", PlistNesting::Verdict::Damaged},
      {"closing tag that does not match", "<plist><array></dict></plist>", PlistNesting::Verdict::Damaged},
      {"closing tag without an opening one", "</array>", PlistNesting::Verdict::Damaged},
      {"empty elements do not nest", header + deep("<array/>") + "</plist>", PlistNesting::Verdict::Fits},
      {"comment holding tags", header + "<array><!-- <array> --><string>a&lt;b</string></array></plist>",
       PlistNesting::Verdict::Fits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlistNesting::scanXml(c.bytes, 66), c.verdict);
  }
  // Takes the last case of the table, so the comment case must stay last. Parsing it for real
  // shows that the library skips the commented tag as the scan did and finds a single item.
  const auto commented = Plist::parse(cases[std::size(cases) - 1].bytes);
  ASSERT_TRUE(commented);
  ASSERT_EQ(commented->items().size(), 1u);
  EXPECT_EQ(commented->items()[0].toString(), "a<b");
}

TEST(Plist, BinaryReferenceCycleIsDamage) {
  QByteArray cycle = nestedBinary(2);
  // The references are big-endian, so byte 17 is the low byte; it held 2, the index of the string.
  // Following the references now leads from 0 to 1 and back without end, and the error must name
  // damage, not depth.
  cycle[17] = 0;  // the second array's reference (bytes 14 to 17) now names the first
  QString error;
  EXPECT_FALSE(Plist::parse(cycle, &error));
  EXPECT_EQ(error, "not a property list");
}

TEST(Plist, SizeCapAppliesBeforeParsing) {
  const QString path = testenv::scratchDir("plist") + "/big.plist";
  // 2000 letters put the XML well over the cap of 1000 bytes tried first.
  const QByteArray xml = Plist::toXml(PlistValue::array({PlistValue::string(QString(2000, 'x'))}));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(xml);
  file.close();
  QString error;
  EXPECT_FALSE(Plist::readFile(path, &error, 1000));
  EXPECT_EQ(error, "too large");
  // A file of exactly the permitted size is still read, so the cap is inclusive.
  EXPECT_TRUE(Plist::readFile(path, &error, xml.size()));
}

TEST(Plist, TextEndsAtItsFirstNulSoThatASavedFileReadsTheSame) {
  // The written form cannot hold a NUL: a text read from a binary file ends
  // before it, as it reads after the file is saved.
  const QString path = testenv::scratchDir("plist") + "/nul.plist";
  // The second text is nothing but a NUL. It becomes an empty string and is not dropped, so later
  // items keep their positions.
  ASSERT_TRUE(writeBinaryPlistWithPython(path, "['Hall\\x00Gate', '\\x00', 'plain']"));
  const auto read = Plist::readFile(path);
  ASSERT_TRUE(read);
  const PlistValue expected =
      PlistValue::array({PlistValue::string("Hall"), PlistValue::string(""), PlistValue::string("plain")});
  EXPECT_EQ(*read, expected);
  // Saves XML over the binary file at the same path, so the last read goes through the other
  // format and must give the same tree.
  ASSERT_TRUE(Plist::writeXml(path, *read));
  EXPECT_EQ(Plist::readFile(path), expected);
}

TEST(Plist, PrivateModeRestrictsAnExistingFile) {
  const QString path = testenv::scratchDir("plist") + "/accounts.plist";
  ASSERT_TRUE(Plist::writeXml(path, PlistValue::array()));
  // Opens the file to group and others first, so the private save has to tighten a file that
  // exists and not just create a new one with narrow rights.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                  QFileDevice::ReadGroup);
  ASSERT_TRUE(Plist::writeXml(path, PlistValue::array({PlistValue::string("user")}), Plist::FileMode::Private));
  const QFileDevice::Permissions others = QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteOther |
                                          QFileDevice::WriteGroup;
  // Masking leaves out the owner's bits, which may differ without harm.
  EXPECT_EQ(QFile::permissions(path) & others, QFileDevice::Permissions());
  EXPECT_EQ(Plist::readFile(path)->items().size(), 1u);
}

TEST(Plist, WriteFailsWhenTheFolderCannotBeMade) {
  const QString dir = testenv::scratchDir("plist");
  // A plain file takes the place of a parent folder, so the path below it cannot be created.
  QFile blocker(dir + "/blocker");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QString error;
  EXPECT_FALSE(Plist::writeXml(dir + "/blocker/sub/file.plist", PlistValue::array(), Plist::FileMode::Shared, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
