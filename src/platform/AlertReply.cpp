/*
 * Holds an alert's handler and decides, when the answer arrives rather than when the alert is
 * shown, whether it still runs.
 */
#include "platform/AlertReply.h"

#include <QLoggingCategory>

namespace platform {

Q_LOGGING_CATEGORY(lcAlertReply, "cms.platform.alert", QtWarningMsg)

AlertReply::AlertReply(QObject* owner, std::function<void(int)> onAnswer, std::function<bool()> stillMeant)
    : m_guarded(true), m_owner(owner), m_onAnswer(std::move(onAnswer)), m_stillMeant(std::move(stillMeant)) {}

AlertReply AlertReply::unguarded(std::function<void(int)> onAnswer) {
  AlertReply reply;
  reply.m_onAnswer = std::move(onAnswer);
  return reply;
}

void AlertReply::deliver(int answer) const {
  if (!m_onAnswer) return;
  // m_guarded is needed because QPointer reads null both for a destroyed owner and for an
  // unguarded reply, which must still be delivered.
  if (m_guarded && !m_owner) {
    qCDebug(lcAlertReply) << "alert answer dropped: its view is gone";
    return;
  }
  if (m_stillMeant && !m_stillMeant()) {
    qCDebug(lcAlertReply) << "alert answer dropped: what it was about has changed";
    return;
  }
  m_onAnswer(answer);
}

}  // namespace platform
