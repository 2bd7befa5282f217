#pragma once

#include <QString>

namespace platform {

// Names the calling thread for thread lists and debuggers (what it does, as
// "decode CH3"); a name longer than the system's 15 bytes is cut there.
void nameThisThread(const QString& name);

}  // namespace platform
