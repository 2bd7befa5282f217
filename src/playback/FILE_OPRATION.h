#pragma once

// What the local playback panel tells the page that opened it.
class FILE_OPRATION {
 public:
  virtual ~FILE_OPRATION() = default;
  // The panel closes: the page shows its local pane again.
  virtual void showView() {}
  // The operator deletes the clip being played.
  virtual void Delete_File() {}
};
