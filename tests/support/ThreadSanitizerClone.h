#pragma once

// Included once per program, by its main file.
//
// Qt starts a process (QProcess running ffmpeg, ffprobe, parec) with
// clone(CLONE_VM | CLONE_VFORK): the child borrows the parent's memory and
// thread-local storage until it runs the new program. The thread sanitizer
// models every clone as a fork, and running its fork bookkeeping in a child
// that shares the parent's memory corrupts the parent's own state: with GCC's
// runtime the thread's locks go unseen afterwards (false races against
// properly locked data) and the process dies at its next thread ("starting
// new threads after multi-threaded fork"); clang 14's runtime stops at once
// on a failed check. Such a child only sets up its descriptors and runs the
// program, in Qt's uninstrumented code, while the parent waits: the sanitizer
// has nothing to see there, so this build hands exactly those clones to the C
// library directly and every other clone to the sanitizer.
//
// GCC's sanitizer runtime is a shared library, so the clone defined here
// comes first and the sanitizer's is the next one; CI builds this way.
#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
  using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
  va_list more;
  va_start(more, arg);
  pid_t* parentTid = va_arg(more, pid_t*);
  void* tls = va_arg(more, void*);
  pid_t* childTid = va_arg(more, pid_t*);
  va_end(more);
  static const Clone library = [] {
    void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    return libc ? reinterpret_cast<Clone>(dlsym(libc, "clone")) : nullptr;
  }();
  static const Clone sanitizer = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
  const bool borrowsMemory = (flags & (CLONE_VM | CLONE_VFORK)) == (CLONE_VM | CLONE_VFORK);
  const Clone use = borrowsMemory && library ? library : sanitizer;
  return use(fn, stack, flags, arg, parentTid, tls, childTid);
}
#endif
