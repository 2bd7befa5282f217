/*
 * Tracks whether the device is in configure mode and whether a save of this visit still waits for
 * its answer. requestEnter leads to Entering, and onEnterResult or onEnterUnanswered leads on from
 * there; leave resets from every state. Saves count only while Inside, so an answer that comes
 * after leave is reported as an earlier one.
 */
#include "configure/records/ConfigureMode.h"

#include <utility>

namespace configure {

bool ConfigureMode::requestEnter() {
  // Entering and Unsure let the request go out again, since neither proves that the device is
  // inside.
  if (m_state == State::Inside) return false;
  m_state = State::Entering;
  return true;
}

void ConfigureMode::noteSave() {
  if (m_state == State::Inside) m_saveAwaited = true;
}

ConfigureMode::Answer ConfigureMode::onEnterResult(bool result) {
  if (m_state != State::Entering) return Answer::Unexpected;
  m_state = result ? State::Inside : State::Outside;
  return result ? Answer::Entered : Answer::EnterRefused;
}

ConfigureMode::Answer ConfigureMode::onSaveResult(bool result) {
  // The first answer takes the flag, so a second one without a new noteSave counts as an earlier
  // save's.
  if (m_state == State::Inside && std::exchange(m_saveAwaited, false)) {
    return result ? Answer::SaveSucceeded : Answer::SaveRefused;
  }
  return result ? Answer::EarlierSaveSucceeded : Answer::EarlierSaveRefused;
}

bool ConfigureMode::onEnterUnanswered() {
  if (m_state != State::Entering) return false;
  m_state = State::Unsure;
  return true;
}

bool ConfigureMode::onSaveUnanswered() { return m_state == State::Inside && std::exchange(m_saveAwaited, false); }

bool ConfigureMode::leave() {
  const bool mayBeInside = m_state != State::Outside;
  m_state = State::Outside;
  m_saveAwaited = false;
  return mayBeInside;
}

}  // namespace configure
