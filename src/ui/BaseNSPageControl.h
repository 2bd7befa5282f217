#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "platform/Geometry.h"
#include "platform/NamedImage.h"
#include "ui/PAGE_CONTROL_DELEGATE.h"

class BaseNSButton;

// A row of page dots centred in the control; dot i has tag 100 + i. A click
// on a dot shows its page and tells the delegate, also for the page shown.
class BaseNSPageControl : public QWidget {
  Q_OBJECT
 public:
  static constexpr int32_t kDotTagBase = 100;
  static constexpr double kDotSide = 16;

  explicit BaseNSPageControl(const platform::Rect& frame = {});

  // Adds n dots (none for n of 0 or less) and sets the page count.
  void SetPages(int32_t n);
  void setdisplayedPage(int32_t page);
  void pageValueChange(BaseNSButton* dot);

  int32_t numberOfPages() const { return m_numberOfPages; }
  void setNumberOfPages(int32_t n) { m_numberOfPages = n; }
  int32_t currentPage() const { return m_currentPage; }
  void setCurrentPage(int32_t page) { m_currentPage = page; }
  int32_t lastPage() const { return m_lastPage; }
  void setLastPage(int32_t page) { m_lastPage = page; }
  PAGE_CONTROL_DELEGATE* delegate() const { return m_delegate; }
  void setDelegate(PAGE_CONTROL_DELEGATE* delegate) { m_delegate = delegate; }
  QList<BaseNSButton*> dots() const;

 private:
  void updateDots();

  std::shared_ptr<platform::NamedImage> m_activeImage;
  std::shared_ptr<platform::NamedImage> m_inactiveImage;
  int32_t m_displayedPage = 0;
  int32_t m_numberOfPages = 0;
  int32_t m_currentPage = 0;
  int32_t m_lastPage = 0;
  PAGE_CONTROL_DELEGATE* m_delegate = nullptr;
};
