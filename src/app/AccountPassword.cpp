/*
 * Turns a password into libsodium's self-describing hash text and checks a typed password against
 * it; a stored value that is not such a hash is compared as plain text.
 */
#include "app/AccountPassword.h"

#include <sodium.h>

#include <QByteArray>

namespace {

bool sodiumReady() {
  // The static runs sodium_init once per process; its result 1, already initialised, counts as
  // ready too.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

QString AccountPassword::hash(const QString& password) {
  if (!sodiumReady()) return {};
  const QByteArray bytes = password.toUtf8();
  char out[crypto_pwhash_STRBYTES] = {};
  if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return {};
  }
  return QString::fromLatin1(out);
}

bool AccountPassword::isHash(const QString& stored) {
  // crypto_pwhash_STRBYTES counts the closing null, so a hash has fewer characters.
  return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)) &&
         stored.size() < static_cast<int>(crypto_pwhash_STRBYTES);
}

bool AccountPassword::matches(const QString& stored, const QString& typed) {
  if (!isHash(stored)) return stored == typed;
  if (!sodiumReady()) return false;
  const QByteArray hashText = stored.toLatin1();
  const QByteArray bytes = typed.toUtf8();
  return crypto_pwhash_str_verify(hashText.constData(), bytes.constData(),
                                  static_cast<unsigned long long>(bytes.size())) == 0;
}
