#include "configure/records/ConfigureMode.h"

namespace configure {

bool ConfigureMode::requestEnter() {
  if (m_state == State::Inside) return false;
  m_state = State::Entering;
  return true;
}

void ConfigureMode::noteSave() {
  if (m_state == State::Inside) ++m_pendingSaves;
}

ConfigureMode::Answer ConfigureMode::onEnterResult(bool result) {
  if (m_state != State::Entering) return Answer::Unexpected;
  m_state = result ? State::Inside : State::Outside;
  return result ? Answer::Entered : Answer::EnterRefused;
}

ConfigureMode::Answer ConfigureMode::onSaveResult(bool result) {
  if (m_state == State::Inside && m_pendingSaves > 0) {
    --m_pendingSaves;
    return result ? Answer::SaveSucceeded : Answer::SaveRefused;
  }
  return result ? Answer::EarlierSaveSucceeded : Answer::EarlierSaveRefused;
}

bool ConfigureMode::leave() {
  const bool wasInside = m_state == State::Inside;
  m_state = State::Outside;
  m_pendingSaves = 0;
  return wasInside;
}

}  // namespace configure
