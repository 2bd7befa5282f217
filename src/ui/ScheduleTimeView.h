#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "platform/Geometry.h"

// One day as 1440 one-minute cells, marked or not. It speaks in seconds of
// the day; ranges run between cell boundaries 0-1440. While painting is
// allowed, a press picks the mode (clear a marked cell, else mark) and each
// drag sets every cell between the press and the pointer to that mode.
class ScheduleTimeView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCells = 1440;
  static constexpr int32_t kDaySeconds = 86400;

  explicit ScheduleTimeView(const platform::Rect& frame);

  void SetSchedule(int32_t start, int32_t end, bool drawOrErase);
  bool GetSchedule(int32_t seconds) const;
  void UpdateSchedule() { update(); }
  void SetTouchEnable(bool enable) { m_bTouchEnable = enable; }
  bool touchEnabled() const { return m_bTouchEnable; }
  bool drawOrErase() const { return m_bDrawOrErase; }
  void setM_bDrawOrErase(bool mode) { m_bDrawOrErase = mode; }

  float itemWidth() const { return m_fItemWidth; }
  int32_t startIndex() const { return m_iStartIndex; }
  int32_t stopIndex() const { return m_iStopIndex; }
  bool cell(int index) const { return index >= 0 && index < kCells && bMinitueState[size_t(index)] != 0; }
  // The boundary right of the cell under x (points from the left edge), limited to 0-1440.
  int32_t boundaryAt(double x) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void setCells(int32_t from, int32_t to, bool marked);

  std::array<uint8_t, kCells> bMinitueState{};
  bool m_bDrawOrErase = false;
  bool m_bTouchEnable = false;
  float m_fItemWidth = 0;
  int32_t m_iStartIndex = 0;
  int32_t m_iStopIndex = 0;
};
