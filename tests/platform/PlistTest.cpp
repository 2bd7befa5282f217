#include "platform/Plist.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "PythonPlist.h"
#include "TestEnvironment.h"

using platform::Plist;
using platform::PlistValue;

namespace {

PlistValue sampleTree() {
  PlistValue dict = PlistValue::dict();
  dict.insert("name", PlistValue::string(QString::fromUtf8("Kamera <1> & \"2\" \xC3\xA9")));
  dict.insert("port", PlistValue::integer(-8000));
  dict.insert("big", PlistValue::integer(int64_t(1) << 40));
  dict.insert("ratio", PlistValue::real(0.25));
  dict.insert("on", PlistValue::boolean(true));
  dict.insert("raw", PlistValue::data(QByteArray("\x00\x01\xFF", 3)));
  dict.insert("when", PlistValue::date(1365325500.0));
  dict.insert("list", PlistValue::array({PlistValue::string("a"), PlistValue::array()}));
  return PlistValue::array({dict, PlistValue::dict()});
}

QByteArray nestedArrays(int depth) {
  QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  for (int i = 0; i < depth; ++i) xml += "<array>";
  for (int i = 0; i < depth; ++i) xml += "</array>";
  return xml + "</plist>";
}

TEST(Plist, XmlRoundTripKeepsEveryKind) {
  const QString path = testenv::scratchDir("plist") + "/new/folder/tree.plist";
  ASSERT_TRUE(Plist::writeXml(path, sampleTree()));
  QString error;
  const auto back = Plist::readFile(path, &error);
  ASSERT_TRUE(back) << error.toStdString();
  EXPECT_EQ(*back, sampleTree());
  EXPECT_EQ(back->items()[0].value("port")->toInteger(), -8000);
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
  const auto back = Plist::parse(damaged);
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->items().at(0).value("big"));
  EXPECT_EQ(back->items().at(0).value("big")->toInteger(), int64_t(1) << 40);
}

TEST(Plist, RepeatedKeysTakeTheLastValueAndLargeDictionariesStayFast) {
  QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1</integer>"
                   "<key>b</key><integer>2</integer><key>a</key><integer>3</integer>";
  for (int i = 0; i < 100000; ++i) xml += "<key>k" + QByteArray::number(i) + "</key><true/>";
  xml += "</dict></plist>";
  const auto back = Plist::parse(xml);
  ASSERT_TRUE(back);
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
      {"nested too deeply", nestedArrays(Plist::kMaxDepth + 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_FALSE(Plist::parse(c.bytes, &error));
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_TRUE(Plist::parse(nestedArrays(Plist::kMaxDepth)));
  QString error;
  EXPECT_FALSE(Plist::readFile(dir + "/absent.plist", &error));
  EXPECT_EQ(error, "missing");
  EXPECT_FALSE(Plist::readFile(dir, &error));
  EXPECT_EQ(error, "not a file");
}

TEST(Plist, SizeCapAppliesBeforeParsing) {
  const QString path = testenv::scratchDir("plist") + "/big.plist";
  const QByteArray xml = Plist::toXml(PlistValue::array({PlistValue::string(QString(2000, 'x'))}));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(xml);
  file.close();
  QString error;
  EXPECT_FALSE(Plist::readFile(path, &error, 1000));
  EXPECT_EQ(error, "too large");
  EXPECT_TRUE(Plist::readFile(path, &error, xml.size()));
}

TEST(Plist, PrivateModeRestrictsAnExistingFile) {
  const QString path = testenv::scratchDir("plist") + "/accounts.plist";
  ASSERT_TRUE(Plist::writeXml(path, PlistValue::array()));
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                  QFileDevice::ReadGroup);
  ASSERT_TRUE(Plist::writeXml(path, PlistValue::array({PlistValue::string("user")}), Plist::FileMode::Private));
  const QFileDevice::Permissions others = QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteOther |
                                          QFileDevice::WriteGroup;
  EXPECT_EQ(QFile::permissions(path) & others, QFileDevice::Permissions());
  EXPECT_EQ(Plist::readFile(path)->items().size(), 1u);
}

TEST(Plist, WriteFailsWhenTheFolderCannotBeMade) {
  const QString dir = testenv::scratchDir("plist");
  QFile blocker(dir + "/blocker");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QString error;
  EXPECT_FALSE(Plist::writeXml(dir + "/blocker/sub/file.plist", PlistValue::array(), Plist::FileMode::Shared, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
