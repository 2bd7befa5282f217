#pragma once

#include <QMetaObject>
#include <QObject>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define CMS_QUEUED_CALL_ANNOTATED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CMS_QUEUED_CALL_ANNOTATED 1
#endif
#endif
#ifdef CMS_QUEUED_CALL_ANNOTATED
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

// Runs `call` later on the thread of `context`, from its event loop; safe to
// ask from any thread. Dropped when `context` is gone first.
//
// Qt's event queue orders the post before the call, under a lock inside Qt.
// A thread-sanitizer build cannot see that lock (Qt is not built with the
// sanitizer), so the call is told explicitly: its storage is released once
// Qt has it and acquired before it runs, and released again after it ran for
// whichever thread drops Qt's last reference and frees it. Other builds carry
// no annotation.
template <typename Call>
void PostQueued(QObject* context, Call call) {
#ifdef CMS_QUEUED_CALL_ANNOTATED
  struct Handed {
    explicit Handed(Call c) : call(std::move(c)) {}
    Handed(Handed&& other) noexcept : call(std::move(other.call)) { __tsan_release(this); }
    Handed(const Handed&) = delete;
    ~Handed() { __tsan_acquire(this); }
    void operator()() {
      __tsan_acquire(this);
      call();
      __tsan_release(this);
    }
    Call call;
  };
  QMetaObject::invokeMethod(context, Handed(std::move(call)), Qt::QueuedConnection);
#else
  QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
#endif
}

}  // namespace platform
