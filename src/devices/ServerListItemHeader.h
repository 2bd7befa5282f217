#pragma once

#include "platform/Geometry.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseView_UI.h"

#include <QPointer>

#include <cstdint>

class ServerListItemHeader;

// Told when the delete check of a header changes.
class ServerListItemHeaderDelegate {
 public:
  virtual ~ServerListItemHeaderDelegate() = default;
  virtual void ServerListItemHeaderDelegate_Clicked(ServerListItemHeader* /*header*/) {}
  virtual void ServerListItemHeaderDelegate_Delete_Clicked() {}
};

// The header of one device: its name, a selection line, a delete check shown
// in edit state, and the place of the on-line image.
class ServerListItemHeader : public BaseView_UI {
  Q_OBJECT
 public:
  explicit ServerListItemHeader(const platform::Rect& frame);

  void SetItemSelectState(bool selected);
  void setEditState(bool editing);
  void setHeaderCanExtend(bool canExtend);
  bool GetDeleteState() const { return m_bDeleteOn; }
  // The delete check's action: flips it and tells the delegate.
  void DeleteChooseReponse();
  void UpdateServerState(int32_t /*state*/) {}

  bool m_bItemExtend() const { return m_extend; }
  bool m_bItemCanExtend() const { return m_canExtend; }
  BaseNSLable* m_pTitleLable() const { return m_title; }
  void setM_pTitleLable(BaseNSLable* label) { m_title = label; }
  BaseNSButton* m_pDeleteBtn() const { return m_deleteButton; }
  platform::ImageView* m_pSelectImageView() const { return m_selectLine; }
  platform::ImageView* m_pStateView() const { return m_stateView; }
  ServerListItemHeaderDelegate* delegate() const { return m_delegate; }
  void setDelegate(ServerListItemHeaderDelegate* d) { m_delegate = d; }

 private:
  void buildElements();

  bool m_extend = false;
  bool m_canExtend = true;
  bool m_bDeleteOn = false;
  QPointer<platform::ImageView> m_stateView;
  QPointer<platform::ImageView> m_selectLine;
  QPointer<BaseNSLable> m_title;
  QPointer<BaseNSButton> m_deleteButton;
  ServerListItemHeaderDelegate* m_delegate = nullptr;
};
