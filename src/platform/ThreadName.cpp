#include "platform/ThreadName.h"

#include <pthread.h>

namespace platform {

void nameThisThread(const QString& name) {
  constexpr qsizetype kMaxNameBytes = 15;
  const QByteArray bytes = name.toUtf8().left(kMaxNameBytes);
  pthread_setname_np(pthread_self(), bytes.constData());
}

}  // namespace platform
