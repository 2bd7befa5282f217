#pragma once

#include <QPointer>
#include <functional>

namespace platform {

// The completion of an alert. A guarded reply holds a guarded pointer to the
// object it acts on and, optionally, a check that what it acts on is still
// the same (e.g. the device it was about); when either fails the answer is
// dropped with a log line.
class AlertReply {
 public:
  // A reply that wants no answer.
  AlertReply() = default;
  AlertReply(QObject* owner, std::function<void(int)> onAnswer, std::function<bool()> stillMeant = {});
  // A reply that is not tied to any object.
  static AlertReply unguarded(std::function<void(int)> onAnswer);

  void deliver(int answer) const;

 private:
  bool m_guarded = false;
  QPointer<QObject> m_owner;
  std::function<void(int)> m_onAnswer;
  std::function<bool()> m_stillMeant;
};

}  // namespace platform
