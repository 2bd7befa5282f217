#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "platform/Geometry.h"
#include "platform/Popover.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseNSText.h"
#include "ui/COMBOBOXNOTIFY.h"
#include "ui/ComboItem.h"
#include "ui/NewTableView.h"
#include "ui/TableDataSource.h"
#include "ui/TableSourceModel.h"


// A choice among fixed values: the current item's title with a "choose"
// button at its right end that opens a list of all items under the box (above
// it where there is no room below), aligned with its left edge. Choosing
// a row makes it current and tells the delegate; nothing set from code, and
// not the opening of the list, tells anybody. The list is built at its first
// opening and keeps that size; it stays open after a choice and closes on a
// press outside it (which goes on to its target) or on Escape.
class BaseNSComboBox : public QWidget, public TableDataSource {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 30;

  BaseNSComboBox(const platform::Rect& frame, const ComboItemArray& items, int32_t selectIndex);
  ~BaseNSComboBox() override;

  int32_t GetIntValue() const;
  int32_t GetLongValue() const;
  int64_t GetLongLongValue() const;
  QString GetStrValue() const;
  void SetIntVale(int32_t value);
  void SetLongValue(int32_t value);
  void SetLongLongValue(int64_t value);
  void SetItemArray(const ComboItemArray& items);
  void SetEnable(bool enable);
  void SetPopoverUpShow() { m_bUpShow = 1; }
  void ChooseResponse(QWidget* sender);
  void closePopOver();
  void releaseAllResource();

  COMBOBOXNOTIFY* delegate() const { return m_delegate; }
  void setDelegate(COMBOBOXNOTIFY* delegate) { m_delegate = delegate; }
  int32_t tag() const;
  void setTag(int32_t tag);
  platform::Popover* myPopover() const { return m_myPopover; }

  int32_t selectIndex() const { return m_iSelectIndex; }
  const ComboItemArray& items() const { return m_pItemArray; }
  BaseNSText* comboText() const { return m_pComboText; }
  BaseNSButton* chooseButton() const { return m_ChooseBtn; }
  NewTableView* itemTable() const { return m_pItemTable; }
  // The list's height for n items: 30 per item and one more up to ten, else 300.
  static double listHeight(qsizetype n);
  // The width of a box of the given height that shows every item's title whole.
  static double widthFor(const ComboItemArray& items, double height);
  static double widthFor(const QStringList& titles, double height);

  int numberOfRowsInTableView() const override;
  QString objectValueForRow(int row) const override;

 private:
  const ComboItem* current() const;
  template <typename Match>
  void selectFirst(Match match);
  void buildList();
  void onRowChosen(int row);
  void onPopoverClosed();
  void reloadList();
  // The list window shows its rows only, at its edge next to the box;
  // beside them the window lets presses through to the controls under it,
  // so that a click meant for one of them is not lost in an empty part of
  // the list.
  void fitListToRows();

  QPointer<BaseNSText> m_pComboText;
  QPointer<BaseNSButton> m_ChooseBtn;
  QPointer<NewTableView> m_pItemTable;
  int32_t m_iSelectIndex = 0;
  ComboItemArray m_pItemArray;
  int8_t m_bUpShow = 0;
  COMBOBOXNOTIFY* m_delegate = nullptr;
  QPointer<BaseNSScrollView> m_pItemScrollView;
  std::unique_ptr<QWidget> m_pTableView;  // the list's container, kept between openings
  QPointer<platform::Popover> m_myPopover;
  QPointer<TableSourceModel> m_model;
};
