#pragma once

namespace configure {

// The device's configure mode as the frame keeps it: outside, entering (the
// request sent, no answer yet) and inside. The device answers the request
// and every save with the same acknowledgement, in the order asked; the
// session hands each answer to the request it answers. An answer to the
// request that answers nothing the frame asked neither enters the mode nor
// reports a save; a save's answer is told whether the frame sent it since
// it last entered configure mode or before (an earlier save).
class ConfigureMode {
 public:
  enum class State { Outside, Entering, Inside };
  enum class Answer {
    Entered,
    EnterRefused,
    SaveSucceeded,
    SaveRefused,
    EarlierSaveSucceeded,
    EarlierSaveRefused,
    Unexpected
  };

  State state() const { return m_state; }
  bool inside() const { return m_state == State::Inside; }

  // True when the request to enter is to be sent (not already inside).
  bool requestEnter();
  // A save sent while inside.
  void noteSave();
  // The answer to the request to enter.
  Answer onEnterResult(bool result);
  // The answer to a save.
  Answer onSaveResult(bool result);
  // True when the device was inside and the leave command is to be sent.
  bool leave();
  int pendingSaves() const { return m_pendingSaves; }

 private:
  State m_state = State::Outside;
  int m_pendingSaves = 0;
};

}  // namespace configure
