#pragma once

namespace configure {

// The device's configure mode as the frame keeps it: outside, entering (the
// request sent, no answer yet), inside, and unsure (the request went
// unanswered: the device may be inside). The session matches each of the
// device's acknowledgements with the request it answers (an enter or a
// save) and says so; here they are weighed against what the frame asked:
// an enter's answer while not entering enters nothing, and a save's answer
// is this entry's own save's only while that save waits for it, otherwise
// it answers a save sent before (since left, or of a frame before).
class ConfigureMode {
 public:
  enum class State { Outside, Entering, Inside, Unsure };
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
  // The request to enter went unanswered: true when the frame was entering
  // (the device may now be inside).
  bool onEnterUnanswered();
  // A save went unanswered: true when it was this entry's own.
  bool onSaveUnanswered();
  // True when the device may be inside and the leave command is to be sent.
  bool leave();
  bool saveAwaited() const { return m_saveAwaited; }

 private:
  State m_state = State::Outside;
  bool m_saveAwaited = false;
};

}  // namespace configure
