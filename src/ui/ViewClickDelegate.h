#pragma once

#include <cstdint>

class NSActionColorView;

// The owner of clickable colour rows.
class ViewClickDelegate {
 public:
  virtual ~ViewClickDelegate() = default;
  virtual void ViewDelegate_Click(NSActionColorView* /*view*/, int32_t /*Viewtag*/) {}
};
