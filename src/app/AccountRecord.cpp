#include "app/AccountRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/AccountPassword.h"
#include "app/ShellLog.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/UnreadableCopy.h"

namespace {

// A flag as the file writes it ("0" or "1"), read leniently as older files
// may hold other truth words: leading blanks, a sign and zeros are skipped,
// then Y, y, T, t or a digit 1-9 means on.
bool readFlag(const QString& text) {
  int i = 0;
  while (i < text.size() && text.at(i).isSpace()) ++i;
  if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) ++i;
  while (i < text.size() && text.at(i) == u'0') ++i;
  if (i >= text.size()) return false;
  const QChar c = text.at(i);
  return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

QString flagText(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

QString AccountRecord::path() {
  return QDir(platform::Paths::preferencesDir()).filePath(QStringLiteral("Account.plist"));
}

// One entry per preferences folder, so that a second set of preferences (a
// demonstration run) never takes over the remembered password of the first.
QString AccountRecord::credentialKey() {
  return QStringLiteral("local-login:") + QDir::cleanPath(platform::Paths::preferencesDir());
}

bool AccountRecord::ReadAccountConfigure() {
  QString error;
  m_leftInPlace = false;
  const auto root = platform::Plist::readFile(path(), &error);
  if (!root || !root->isArray()) {
    if (QFileInfo::exists(path())) {
      qCWarning(lcShell) << "Account file unreadable:" << (root ? QStringLiteral("not an array") : error);
      keepUnreadableCopy();
    }
    return false;
  }
  const auto& items = root->items();
  for (int i = 0; i < kEntryCount && i < static_cast<int>(items.size()); ++i) {
    if (items[i].isString()) {
      applyEntry(i, items[i].toString());
    } else {
      qCWarning(lcShell) << "Account file entry" << i << "is not a string";
    }
  }
  return true;
}

void AccountRecord::applyEntry(int index, const QString& text) {
  switch (index) {
    case 0: m_bCreateAccount = readFlag(text); break;
    case 1: m_strAccountUserName = text; break;
    case 2: m_strAccountPassword = text; break;
    case 3: m_strUserName = text; break;
    case 4:
      // A password written in place by an older file; the next write moves
      // it into the credential store.
      m_passwordInStore = text.isEmpty();
      if (!text.isEmpty()) m_strPassword = text;
      break;
    case 5: m_bRememberInfo = readFlag(text); break;
    case 6: m_bAutoLogin = readFlag(text); break;
    case 7: m_bNeedShowHelp = readFlag(text); break;
    default: break;
  }
}

// The next write would replace the file: what could not be read is moved
// aside first, or else never replaced.
void AccountRecord::keepUnreadableCopy() {
  const QString copy = platform::UnreadableCopy::keep(path());
  m_leftInPlace = copy.isEmpty();
  if (m_leftInPlace) {
    qCWarning(lcShell) << "Account file left in place: it cannot be moved aside, so it is not written";
  } else {
    qCWarning(lcShell) << "Account file kept as" << QFileInfo(copy).fileName();
  }
}

bool AccountRecord::WriteAccountConfigure() {
  QString stored = m_strAccountPassword;
  if (!stored.isEmpty() && !AccountPassword::isHash(stored)) stored = AccountPassword::hash(stored);
  if (m_leftInPlace || (!m_strAccountPassword.isEmpty() && stored.isEmpty())) {
    qCWarning(lcShell) << "Write failed";
    return false;
  }
  platform::PlistValue::Array items = {
      platform::PlistValue::string(flagText(m_bCreateAccount)),
      platform::PlistValue::string(m_strAccountUserName),
      platform::PlistValue::string(stored),
      platform::PlistValue::string(m_strUserName),
      platform::PlistValue::string(QString()),
      platform::PlistValue::string(flagText(m_bRememberInfo)),
      platform::PlistValue::string(flagText(m_bAutoLogin)),
      platform::PlistValue::string(flagText(m_bNeedShowHelp)),
  };
  QString error;
  if (!platform::Plist::writeXml(path(), platform::PlistValue::array(std::move(items)),
                                 platform::Plist::FileMode::Private, &error)) {
    qCWarning(lcShell) << "Write failed";
    return false;
  }
  m_strAccountPassword = stored;
  return true;
}

void AccountRecord::clear() {
  m_bCreateAccount = false;
  m_strAccountUserName.clear();
  m_strAccountPassword.clear();
  m_strUserName.clear();
  m_strPassword.clear();
  m_passwordInStore = false;
  m_bRememberInfo = false;
  m_bAutoLogin = false;
  m_bNeedShowHelp = false;
}
