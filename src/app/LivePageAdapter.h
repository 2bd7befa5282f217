#pragma once

#include <QPointer>

#include "app/LiveViewPage.h"

// A live page view of type Page, seen through LiveViewPage. Page is a view
// of our own (derived from BaseView_UI and HubLivePage) with the calls that
// LiveViewPage names; the adapter holds it guarded, so that nothing is
// called on it once it is gone.
template <class Page>
class LivePageAdapter : public LiveViewPage {
 public:
  explicit LivePageAdapter(Page* page) : m_page(page) {}

  BaseView_UI* view() const override { return m_page.data(); }
  HubLivePage* hubPage() const override { return m_page.data(); }
  void ReadModeAndChannelFromFile() override {
    if (m_page) m_page->ReadModeAndChannelFromFile();
  }
  void SaveModeAndChannelToFile() override {
    if (m_page) m_page->SaveModeAndChannelToFile();
  }
  void ReleaseAllResource() override {
    if (m_page) m_page->ReleaseAllResource();
  }
  void StopDwellTimer() override {
    if (m_page) m_page->StopDwellTimer();
  }
  void ResizeUI(bool panelShown) override {
    if (m_page) m_page->ResizeUI(panelShown);
  }
  void UpdateHideBtnState(bool panelShown) override {
    if (m_page) m_page->UpdateHideBtnState(panelShown);
  }

 private:
  QPointer<Page> m_page;
};
