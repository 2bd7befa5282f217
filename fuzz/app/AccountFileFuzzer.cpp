// Feeds arbitrary bytes as the local account file (Account.plist), read
// through the plist reader as the login reads it at start: whatever the file
// holds, the record reads as far as it goes, and a file it cannot read
// leaves every field as it was.
#include "FileFuzz.h"
#include "app/AccountRecord.h"
#include "platform/CredentialStore.h"

namespace {

bool SameFields(const AccountRecord& a, const AccountRecord& b) {
  return a.m_bCreateAccount == b.m_bCreateAccount && a.m_strAccountUserName == b.m_strAccountUserName &&
         a.m_strAccountPassword == b.m_strAccountPassword && a.m_strUserName == b.m_strUserName &&
         a.m_strPassword == b.m_strPassword && a.m_bRememberInfo == b.m_bRememberInfo &&
         a.m_bAutoLogin == b.m_bAutoLogin && a.m_bNeedShowHelp == b.m_bNeedShowHelp;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  filefuzz::init(argc, argv, "account");
  platform::CredentialStore::setBackend(platform::CredentialStore::Backend::MemoryKeyring);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QFile::remove(AccountRecord::path() + QStringLiteral(".unreadable"));
  filefuzz::writeFile(AccountRecord::path(), data, size);
  AccountRecord record;
  record.m_strUserName = QStringLiteral("before");
  const AccountRecord before = record;
  const bool read = record.ReadAccountConfigure();
  if (!read && !SameFields(record, before)) __builtin_trap();
  // The same file reads the same way twice.
  AccountRecord again;
  again.m_strUserName = QStringLiteral("before");
  if (again.ReadAccountConfigure() != read || !SameFields(again, record)) __builtin_trap();
  return 0;
}
