#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "configure/ConfigureFrameInterface.h"
#include "configure/ConfigureItemBaseView.h"
#include "configure/SavePass.h"
#include "configure/records/ConfigReplyRouter.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/PtzLists.h"
#include "configure/records/SaveJudge.h"
#include "ui/GlobalFunctions.h"

// A stand-in for the configuration frame in page tests: it records every
// query and save a page makes and answers the questions with what the test
// put in. Its Save is the frame's, judged by a real SaveJudge: open the page
// through it and hand the page its replies through it (deliver, endBlock),
// as the frame does, or the judge holds every Save back.
class RecordingConfigureFrame : public ConfigureFrameInterface {
 public:
  struct Query {
    QList<int> items;
    bool defaults = false;
  };

  QList<Query> queries;
  QList<QByteArray> saves;
  int saveFailures = 0;
  int saveKeys = 0;

  QString uuid = QStringLiteral("frame-device");
  MainViewInterface* mainView = nullptr;
  long videoChannels = 4;
  long audioChannels = 4;
  long alarmCount = 2;
  bool needShowFrameResource = true;
  bool hdChip = false;
  bool nvr = false;
  uint32_t productType = 0;
  configure::DeviceCapabilities caps;
  configure::PtzLists ptz;
  configure::SaveJudge judge{ptz};
  // The frame's state as the judge weighs it: inside configure mode, unless
  // the test says otherwise.
  bool inside = true;
  bool linkLost = false;
  // The device takes every save sent at once, unless the test says otherwise.
  bool savesAccepted = true;

  // The page made and shown, as the frame opens it.
  void open(ConfigureItemBaseView& page) {
    judge.pageOpened();
    for (int table : page.replyTables()) judge.noteTable(table);
    page.setM_Parent(this);
  }
  // One item of a reply to the page's latest query, and the end of its block.
  void deliver(ConfigureItemBaseView& page, int item, const uint8_t* data, int length, int number, int elementLength = 0) {
    judge.itemDelivered(item, static_cast<size_t>(length), number, elementLength ? elementLength : (number > 0 ? length / number : 0));
    page.TakeReplyItem(item, data, length, number);
  }
  void endBlock(ConfigureItemBaseView& page, bool defaults = false) {
    page.TakeReplyEnd(defaults);
    judge.blockEnded(page.m_iSelectSubItem);
  }

  void QuertyConfigureItem(const QList<int>& items, bool defaults) override {
    if (items.isEmpty()) return;
    queries.append({items, defaults});
    const QList<int> pageItems = router().pageItems(items);
    judge.pageQuerySent(std::span<const int>(pageItems.constData(), pageItems.size()));
  }
  // The frame's Save: what the judge lets go is recorded; a refusal is
  // told on the page, in the page's own text where it refused its values.
  void SavePage(ConfigureItemBaseView& page) override {
    using Reason = configure::SaveJudge::Reason;
    ++saveKeys;
    const SavePass pass = SavePass::run(judge, {inside, linkLost, page.m_iSelectSubItem, router().ptzChannels()}, page);
    if (pass.verdict.send()) {
      const auto& block = *pass.page.block;
      saves.append(QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
      if (pass.page.sent) pass.page.sent();
      if (savesAccepted && pass.page.accepted) pass.page.accepted();
      return;
    }
    // As the frame: a question on screen, or a key of a page not on show, tells nothing.
    if (pass.verdict.reason == Reason::AskedFirst || pass.verdict.reason == Reason::NoPage) return;
    if (pass.verdict.reason == Reason::RefusedByPage) {
      page.UpdateInformation(pass.page.refusal);
      return;
    }
    ++saveFailures;
    page.UpdateInformation(GlobalFunctions::GetLocalString(QStringLiteral("Configure_Save_Failed")));
  }
  bool replyLacks(int itemId) const override { return judge.ledger().lacks(itemId); }
  QString m_strDeviceUUID() const override { return uuid; }
  MainViewInterface* m_Parent() const override { return mainView; }
  long m_lVideoChannelCount() const override { return videoChannels; }
  long m_lAudioChannelCount() const override { return audioChannels; }
  long m_lAlarmCount() const override { return alarmCount; }
  bool m_bNeedShowFrameResource() const override { return needShowFrameResource; }
  bool m_bHDChipDevice() const override { return hdChip; }
  bool m_bNVRDevice() const override { return nvr; }
  uint32_t GetProductType() const override { return productType; }
  const configure::DeviceCapabilities& capabilities() const override { return caps; }
  configure::PtzLists& ptzLists() override { return ptz; }

 private:
  // What the frame counts as the page's items and the PTZ channels.
  configure::ConfigReplyRouter router() const {
    configure::ConfigReplyRouter r;
    r.setChannelCount(videoChannels);
    return r;
  }
};
