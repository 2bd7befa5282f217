#pragma once

namespace configure {

// The device's configure mode as the frame keeps it: outside, entering (the
// request sent, no answer yet) and inside. The device answers the request
// and every save with the same acknowledgement; one that answers nothing the
// frame asked is told apart, so it neither enters the mode nor reports a save.
class ConfigureMode {
 public:
  enum class State { Outside, Entering, Inside };
  enum class Answer { Entered, EnterRefused, SaveSucceeded, SaveRefused, Unexpected };

  State state() const { return m_state; }
  bool inside() const { return m_state == State::Inside; }

  // True when the request to enter is to be sent (not already inside).
  bool requestEnter();
  // A save sent while inside.
  void noteSave();
  Answer onResult(bool result);
  // True when the device was inside and the leave command is to be sent.
  bool leave();
  int pendingSaves() const { return m_pendingSaves; }

 private:
  State m_state = State::Outside;
  int m_pendingSaves = 0;
};

}  // namespace configure
