#include "platform/StringsTable.h"

#include <QStringDecoder>
#include <optional>

namespace platform {

namespace {

QString decode(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder decoder(QStringDecoder::Utf16, QStringDecoder::Flag::Default);
    return decoder(bytes);
  }
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

bool isBareChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'-' || c == u':' || c == u'/' || c == u'$';
}

int hexValue(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

class Reader {
 public:
  explicit Reader(const QString& text) : m_text(text) {}

  StringsTable::Result run() {
    StringsTable::Result result;
    while (skipBlanks() && !atEnd()) {
      if (!readEntry(result.entries)) {
        result.errorLine = m_line;
        break;
      }
    }
    if (!m_blanksOk) result.errorLine = m_line;
    return result;
  }

 private:
  bool atEnd() const { return m_pos >= m_text.size(); }
  QChar peek(qsizetype ahead = 0) const {
    return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar();
  }
  QChar take() {
    const QChar c = m_text[m_pos++];
    if (c == u'\n') ++m_line;
    return c;
  }

  // Skips white space and comments; false on an unclosed comment.
  bool skipBlanks() {
    while (!atEnd()) {
      if (peek().isSpace()) {
        take();
      } else if (peek() == u'/' && peek(1) == u'/') {
        while (!atEnd() && peek() != u'\n') take();
      } else if (peek() == u'/' && peek(1) == u'*') {
        if (!skipBlockComment()) return m_blanksOk = false;
      } else {
        break;
      }
    }
    return true;
  }

  bool skipBlockComment() {
    m_pos += 2;
    while (!atEnd()) {
      if (peek() == u'*' && peek(1) == u'/') {
        m_pos += 2;
        return true;
      }
      take();
    }
    return false;
  }

  bool readEntry(QHash<QString, QString>& entries) {
    std::optional<QString> key = readText();
    if (!key || !skipBlanks()) return false;
    if (peek() == u';') {
      take();
      entries.insert(*key, *key);
      return true;
    }
    if (peek() != u'=') return false;
    take();
    if (!skipBlanks()) return false;
    std::optional<QString> value = readText();
    if (!value || !skipBlanks() || peek() != u';') return false;
    take();
    entries.insert(*key, *value);
    return true;
  }

  std::optional<QString> readText() {
    if (peek() == u'"') return readQuoted();
    QString word;
    while (!atEnd() && isBareChar(peek())) word += take();
    if (word.isEmpty()) return std::nullopt;
    return word;
  }

  std::optional<QString> readQuoted() {
    take();
    QString text;
    while (!atEnd()) {
      const QChar c = take();
      if (c == u'"') return text;
      if (c != u'\\') {
        text += c;
        continue;
      }
      if (atEnd()) break;
      if (!readEscape(text)) return std::nullopt;
    }
    return std::nullopt;
  }

  bool readEscape(QString& text) {
    const QChar c = take();
    switch (c.unicode()) {
      case u'n': text += u'\n'; return true;
      case u't': text += u'\t'; return true;
      case u'r': text += u'\r'; return true;
      case u'0': text += QChar(0); return true;
      case u'u':
      case u'U': return readHexUnit(text);
      default: text += c; return true;  // \" \\ \' and any other character as itself
    }
  }

  bool readHexUnit(QString& text) {
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hexValue(peek());
      if (digit < 0) return false;
      take();
      unit = unit * 16 + digit;
    }
    text += QChar(char16_t(unit));
    return true;
  }

  const QString& m_text;
  qsizetype m_pos = 0;
  int m_line = 1;
  bool m_blanksOk = true;
};

}  // namespace

StringsTable::Result StringsTable::parse(const QByteArray& bytes) {
  const QString text = decode(bytes);
  return Reader(text).run();
}

}  // namespace platform
