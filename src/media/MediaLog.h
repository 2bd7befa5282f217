#pragma once

#include <functional>
#include <string>

// The media library has no Qt: its few log lines go through a hook that the
// application may replace (by default they go to standard error).
namespace media {

using LogHook = std::function<void(const std::string& line)>;

// Replaces the hook; an empty hook silences the library.
void SetLogHook(LogHook hook);

// printf-style line without a trailing newline.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace media
