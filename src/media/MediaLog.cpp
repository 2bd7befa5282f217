/*
 * Formats log lines and hands them to one replaceable hook, under a lock shared by all threads.
 */
#include "MediaLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace media {
namespace {

std::mutex g_hookLock;

LogHook& Hook()
{
    static LogHook hook = [](const std::string& line) { std::fprintf(stderr, "media: %s\n", line.c_str()); };
    return hook;
}

}  // namespace

void SetLogHook(LogHook hook)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    Hook() = std::move(hook);
}

void Log(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The lock is held while the hook runs, so a hook must not call Log or SetLogHook itself.
    std::lock_guard<std::mutex> lock(g_hookLock);
    if (Hook())
        Hook()(text);
}

}  // namespace media
