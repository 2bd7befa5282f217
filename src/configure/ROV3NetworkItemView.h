/*
 * Declares a page that keeps the records of both its sub-pages for its whole life but the controls
 * of only one at a time. The selected tag steers the general overrides to the sub stream or the
 * e-mail methods. Controls are held by QPointer because each SetupUI deletes the content widget,
 * so the accessors can return null and callers have to check.
 */
#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

#include "configure/ConfigureItemBaseView.h"
#include "configure/StreamTableView.h"
#include "configure/records/EmailRecords.h"
#include "configure/records/StreamEncodeBuffers.h"
#include "configure/records/StreamEncodeTable.h"

#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPasswordEdit.h"
#include "ui/BaseNSSwitch.h"

class MainViewInterface;

// The network page: the sub stream of every channel (tag 24) and the
// recorder's e-mail settings with a test mail (tag 25), one page object for
// both entries.
class ROV3NetworkItemView : public ConfigureItemBaseView {
  Q_OBJECT
 public:
  explicit ROV3NetworkItemView(const platform::Rect& frame);
  ~ROV3NetworkItemView() override;

  void InitUI() override;
  void ShowSubItem(int tag) override;
  void QueryConfigureItem(bool defaults) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number) override;
  void SetupUI() override;
  void UpdateUI() override;
  PageSaveBlock SaveBlock() override;
  std::vector<int> neededCapabilities() const override;
  void DefaultResponse() override;
  void DoCloseWork() override;
  void OnCheckEmailResult(bool result) override;

  void SetupSubstreamUI();
  void UpdateSubstream();
  PageSaveBlock SaveSubStream();
  void SetupEmailUI();
  void UpdateEmail();
  PageSaveBlock SaveEmail();
  void EmailTestResponse();
  // Takes the tag of the sub-page to close, which is not always the selected one: SetupUI passes
  // the one shown before, DoCloseWork the current one.
  void CloseDelegate(int tag);

  // For tests and the screenshot.
  BaseNSLable* m_pTitleLable() const { return m_title; }
  BaseNSLable* m_pResourceLable() const { return m_resource; }
  QWidget* m_pBaseView() const { return m_content; }
  StreamTableView& streamView() { return m_view; }
  configure::StreamEncodeTable& streamTable() { return m_table; }
  const configure::EmailRecords& mailRecords() const { return m_mail; }
  BaseNSLimitText* m_pSmtpServer() const { return m_server; }
  BaseNSLimitText* m_pSmtpPort() const { return m_port; }
  BaseNSLimitText* m_pSendAddress() const { return m_sender; }
  BaseNSPasswordEdit* m_pSendPassword() const { return m_password; }
  BaseNSLimitText* m_pReceiveAddress(int k) const;
  BaseNSSwitch* m_pSSLCheck() const { return m_ssl; }
  BaseNSSwitch* m_pEmailAttachImage() const { return m_attach; }
  BaseNSButton* testButton() const { return m_test; }

 private:
  MainViewInterface* mainView() const;
  long channelCount() const;
  configure::EmailRecords::Values emailValues() const;
  void showResource();

  configure::StreamEncodeBuffers m_stream{configure::StreamEncodeBuffers::kSubItem};
  // Must stay declared before m_view, which is constructed with it. Members are built in this
  // order and destroyed in reverse, so the table outlives its view.
  configure::StreamEncodeTable m_table;
  StreamTableView m_view;
  configure::EmailRecords m_mail;
  QPointer<BaseNSLable> m_title;
  QPointer<BaseNSLable> m_resource;
  // Holds the controls of the current sub-page and is replaced by each SetupUI.
  QPointer<QWidget> m_content;
  QPointer<BaseNSLimitText> m_server, m_port, m_sender;
  QPointer<BaseNSPasswordEdit> m_password;
  // One entry per receiver, in the order of the records. SetupEmailUI clears and refills it; after
  // a switch to the sub stream the old entries stay in the list.
  std::vector<QPointer<BaseNSLimitText>> m_receivers;
  QPointer<BaseNSSwitch> m_ssl, m_attach;
  QPointer<BaseNSButton> m_test;
};
