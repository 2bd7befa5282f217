#pragma once

// Implemented by the main view: whether its dwell tour runs. A tile asks
// the main-view reference for it before it reports a double click.
class DwellStateQuery {
 public:
  virtual ~DwellStateQuery() = default;
  virtual bool GetDwellState() = 0;
};
