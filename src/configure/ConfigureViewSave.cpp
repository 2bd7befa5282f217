// The Save of a device page, owned by the frame and made in one pass: the
// judge decides whether the page may save, the page gives its block (or its
// own refusal), the judge decides the block, the frame sends it; the answer
// comes back as a save's own (OnSaveConfigureResult), and tell() is the one
// place that says why a Save was held back.
#include "configure/ConfigureView.h"
#include "configure/SavePass.h"
#include "configure/records/ConfigureLog.h"
#include "pages/MainViewInterface.h"
#include "platform/AlertService.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

using Reason = configure::SaveJudge::Reason;
using Verdict = configure::SaveJudge::Verdict;

configure::SaveJudge::Now ConfigureView::saveNow() const {
  int unknown = 0;
  if (m_page) {
    for (int id : m_page->neededCapabilities()) {
      if (!m_caps.isKnown(id)) {
        unknown = id;
        break;
      }
    }
  }
  return {.inside = m_mode.inside(),
          .linkLost = m_linkLost,
          .shownSubPage = m_page ? m_page->m_iSelectSubItem : 0,
          .ptzChannels = m_router.ptzChannels(),
          .unknownCapability = unknown};
}

void ConfigureView::SavePage(ConfigureItemBaseView& page) {
  // A key of a page no longer on show.
  if (&page != m_page) {
    tell({Reason::NoPage});
    return;
  }
  // Never a save the device has not agreed to take, nor anything the
  // recorder did not deliver whole to the page's latest query: neither a
  // page's item nor the presets and cruises the frame read itself. The
  // page keeps its values.
  const SavePass pass = SavePass::run(m_judge, saveNow(), page);
  if (!pass.verdict.send()) {
    tell(pass.verdict, pass.page.refusal);
    return;
  }
  sendSave(*pass.page.block, pass.page.accepted);
  if (pass.page.sent) pass.page.sent();
}

bool ConfigureView::SaveConfigureItem(const uint8_t* data, int length) {
  Verdict verdict{Reason::Unwritable};
  if (data && length > 0 && m_page) verdict = m_judge.judge({data, static_cast<size_t>(length)}, saveNow());
  if (!verdict.send()) {
    tell(verdict);
    return false;
  }
  sendSave({data, static_cast<size_t>(length)});
  return true;
}

void ConfigureView::sendSave(std::span<const uint8_t> block, std::function<void()> accepted) {
  if (m_bgView) m_bgView->ShowProgressControl();
  if (!m_mainView) return;
  m_mode.noteSave();
  m_onSaveAccepted = std::move(accepted);
  m_queries.requestSent();
  m_mainView->SaveConfigureItem(m_uuid, block.data(), static_cast<int>(block.size()));
}

void ConfigureView::tell(const Verdict& verdict, const QString& pageText) {
  // The page's question is on screen; its answer takes the Save again.
  if (verdict.reason == Reason::AskedFirst) {
    qCInfo(lcConfigure) << "save held:" << verdict.why();
    return;
  }
  qCInfo(lcConfigure) << "save not sent:" << verdict.why() << (verdict.item ? "item" : "") << verdict.item;
  // A key of a page no longer on show has no page to tell.
  if (verdict.reason == Reason::NoPage) return;
  if (verdict.reason == Reason::LinkLost) {
    alert("Device_State_Offline");
    return;
  }
  if (!m_page) return;
  if (verdict.reason == Reason::RefusedByPage) {
    m_page->UpdateInformation(pageText);
    return;
  }
  const char* key = "Configure_Save_Failed";
  // Why, where the operator can do something about it: choose the entry again.
  if (verdict.reason == Reason::NotDelivered || verdict.reason == Reason::PtzListNotWhole) {
    key = "Configure_Save_Not_All_Read";
  }
  if (verdict.reason == Reason::CapabilityUnknown) key = "Configure_Save_Capabilities_Unknown";
  m_page->UpdateInformation(GlobalFunctions::GetLocalString(QString::fromLatin1(key)));
}

void ConfigureView::OnSaveConfigureResult(bool result) {
  using Answer = configure::ConfigureMode::Answer;
  switch (m_mode.onSaveResult(result)) {
    case Answer::SaveSucceeded:
      if (m_bgView) m_bgView->HideProgressControl();
      if (auto accepted = std::exchange(m_onSaveAccepted, nullptr)) accepted();
      if (m_page) m_page->UpdateInformation(GlobalFunctions::GetLocalString(QStringLiteral("Configure_Save_Succeed")));
      return;
    case Answer::SaveRefused:
      if (m_bgView) m_bgView->HideProgressControl();
      m_onSaveAccepted = nullptr;
      // The page keeps the operator's values for another try.
      tell({Reason::RefusedByDevice});
      return;
    default:
      // A save sent before the frame last left configure mode: its page is
      // gone, the operator is told all the same.
      qCInfo(lcConfigure) << "a save sent before configure mode was left answered" << result;
      alert(result ? "Configure_Save_Succeed" : "Configure_Save_Failed");
      return;
  }
}

void ConfigureView::OnConfigureRequestUnanswered(bool save) {
  if (save) saveUnsettled("Configure_Save_No_Answer");
  else enterUnsettled("Configure_Enter_No_Answer");
}

// The recorder answered, but an earlier request's answer was still owed and
// this may be that one: not "did not answer", only not known.
void ConfigureView::OnConfigureAnswerNotKnown(bool save) {
  if (save) saveUnsettled("Configure_Save_Answer_Not_Known");
  else enterUnsettled("Configure_Enter_Answer_Not_Known");
}

// Whether the device took the block is not known. The page keeps the
// operator's values; choosing the entry again shows what the device holds,
// and its reply settles whatever answer is still owed.
void ConfigureView::saveUnsettled(const char* key) {
  if (m_mode.onSaveUnanswered()) {
    if (m_bgView) m_bgView->HideProgressControl();
    m_onSaveAccepted = nullptr;
  }
  alert(key);
}
