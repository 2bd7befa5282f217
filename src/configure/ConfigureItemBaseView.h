#pragma once

#include <QPointer>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "configure/PageSaveBlock.h"
#include "configure/UnreadControl.h"
#include "ui/BaseView_UI.h"
#include "platform/ImageView.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"

class ConfigureFrameInterface;
namespace platform {
class DelayedCall;
}  // namespace platform

// The base of every configuration page: the header band (title image, tip
// line, Default and Save buttons), the tip that hides a second after it is
// shown, the link to the frame and the hooks the frame drives. Every hook is
// empty here; a page overrides those it needs. A page that shows the
// device's video is also a device::MediaEvents: the frame hands the media to
// such a page only.
class ConfigureItemBaseView : public BaseView_UI {
  Q_OBJECT
 public:
  static constexpr float kHeaderHeight = 55;
  static constexpr int64_t kTipMilliseconds = 1000;

  explicit ConfigureItemBaseView(const platform::Rect& frame);
  ~ConfigureItemBaseView() override;

  // The frame; not owned (it owns the page).
  ConfigureFrameInterface* m_Parent() const { return m_parent; }
  void setM_Parent(ConfigureFrameInterface* parent) { m_parent = parent; }

  // Shows the tip text and icon; each call hides the tip one second later.
  void UpdateInformation(const QString& text);
  void HideMessageTip();
  // Group tags select the group's first sub-page; others are kept as given.
  void setSelectedItem(int tag);

  // Hooks.
  virtual void SetupUI() {}
  virtual void UpdateUI() {}
  virtual void DoCloseWork() {}
  virtual void QueryConfigureItem(bool /*defaults*/) {}
  virtual void OnConfigureCommand(int /*item*/, const uint8_t* /*data*/, int /*length*/, int /*number*/) {}
  virtual void DefaultResponse() {}
  virtual void InitUI() {}
  // The Save key: the frame takes the page's Save (a page that writes only
  // the client's own settings saves them itself).
  virtual void SaveResponse();
  // The block the page's controls make for its Save, or the page's refusal;
  // the frame asks for it once it judged that the page may save.
  virtual PageSaveBlock SaveBlock() { return PageSaveBlock::unwritable(); }
  // The block of what the controls show now, asking the operator nothing:
  // what a refill from the rest of a reply keeps of the operator's changes.
  virtual PageSaveBlock EditedBlock() { return SaveBlock(); }
  // The capability items the shown sub-page's choices are made of: while
  // one is unknown its controls cannot show every value its block carries.
  virtual std::vector<int> neededCapabilities() const { return {}; }
  virtual void OnCheckEmailResult(bool /*result*/) {}
  virtual void OnRequesetPreviewResult(bool /*result*/) {}
  virtual void ShowSubItem(int /*tag*/) {}
  // The device's link: 3 when it is lost, 2 once configure mode is entered
  // again after it came back. A page with a preview tile shows it on the tile
  // and asks for its channel again.
  virtual void UpdatePlayerChannel(int /*state*/) {}

  // The frame's side of a reply: the frame hands the page only the blocks
  // of the page's latest query: each item goes to the hook, and the end of
  // a block refills the shown sub-page, or builds it when it was not built
  // from a reply of its own (also from a defaults reply). Whether a Save may
  // go is the frame's judge's alone.
  void TakeReplyItem(int item, const uint8_t* data, int length, int number);
  void TakeReplyEnd(bool defaults);
  // The sub-page whose controls a reply built last; kNoSubPage before.
  int builtSubPage() const { return m_builtSubPage; }
  static constexpr int kNoSubPage = -1;
  // The items that are tables of slots (see replyItemIsTable).
  const std::vector<int>& replyTables() const { return m_replyTables; }
  // The first item whose control shows that it was not read (see
  // showsItem), or 0.
  int unreadItem() const;
  // The controls on show that show the item.
  std::vector<QWidget*> controlsOf(int itemId) const;

  float m_fTopPosition = kHeaderHeight;
  int m_iLastTableIndex = 0;
  int m_iSelectSubItem = 0;

  BaseNSButton* m_pBaseViewDefaultBtn() const { return m_defaultButton; }
  BaseNSButton* m_pBaseViewSaveBtn() const { return m_saveButton; }
  BaseNSLable* m_pTipInformation() const { return m_tipText; }
  platform::ImageView* m_pTipImage() const { return m_tipImage; }
  bool tipShowing() const;

 protected:
  // The item is a table of slots: its reply lists the slots the device has,
  // the page's save writes every slot.
  void replyItemIsTable(int itemId) { m_replyTables.push_back(itemId); }
  // The control shows the item's value. Once a reply built or refilled the
  // page, a control whose item the page's latest query asked and no reply
  // delivered shows that it was not read (UnreadControl), until a reply
  // delivers it. Register it each time the control is made.
  void showsItem(int itemId, QWidget* control);
  void showsItems(const std::vector<std::pair<int, QWidget*>>& controls);

 private:
  void buildHeader();
  // Where the tip line goes: one line, or two when the tip is longer.
  platform::Rect tipFrame(bool twoLines);

  // Gives back the controls shown as not read, then shows those of the
  // items the page's latest query still lacks as not read.
  void restoreUnread();
  void showUnread();

  struct ItemControl {
    int item = 0;
    QPointer<QWidget> control;
  };
  // A control shown as not read, and the input it took before.
  struct UnreadShown {
    int item = 0;
    QPointer<QWidget> control;
    UnreadControl::Before before;
  };

  ConfigureFrameInterface* m_parent = nullptr;
  int m_builtSubPage = kNoSubPage;
  std::vector<ItemControl> m_itemControls;
  std::vector<UnreadShown> m_unread;
  std::vector<int> m_replyTables;
  QPointer<BaseNSButton> m_defaultButton;
  QPointer<BaseNSButton> m_saveButton;
  QPointer<BaseNSLable> m_tipText;
  QPointer<platform::ImageView> m_tipImage;
  std::vector<std::unique_ptr<platform::DelayedCall>> m_tipTimers;
};
