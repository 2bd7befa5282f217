#pragma once

#include <QList>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "configure/StreamTableView.h"
#include "configure/records/StreamEncodeBuffers.h"
#include "configure/records/StreamEncodeTable.h"

class QWidget;
class RecordPageHost;

// The record page's master-stream sub-page (tag 10): the buffers items 260,
// 1025 and 1033 fill, the encoding table of every channel and its widgets;
// the operator's choices update the page's resource line.
class RecordMasterStreamView {
 public:
  explicit RecordMasterStreamView(RecordPageHost& host);

  // Takes a reply item of the sub-page; false for another's.
  bool take(int item, std::span<const uint8_t> payload) { return m_stream.take(item, payload); }
  // The items a query asks; an ordinary query forgets that the spec item
  // was answered, a defaults query asks it only then.
  QList<int> QueryItems(bool defaults);

  void SetupMasterStreamUI(QWidget* content);
  void UpdateMasterStreamUI();
  // The sub-page's save block; none when it cannot be written.
  std::optional<std::vector<uint8_t>> SaveMasterStream();
  // Drops the widgets' delegates and forgets them.
  void detach() { m_view.detach(); }
  // Which item each control shows (the page's showsItem): every selector
  // the encoding, whose frame rates the video standard gives.
  std::vector<std::pair<int, QWidget*>> itemControls() const;

  StreamTableView& view() { return m_view; }
  configure::StreamEncodeTable& table() { return m_table; }
  const configure::StreamEncodeBuffers& buffers() const { return m_stream; }

 private:
  void showResource();

  RecordPageHost& m_host;
  configure::StreamEncodeBuffers m_stream{configure::StreamEncodeBuffers::kMasterItem};
  configure::StreamEncodeTable m_table;
  StreamTableView m_view;
};
