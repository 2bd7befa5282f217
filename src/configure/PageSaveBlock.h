#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What a page gives the frame when the frame takes its Save
// (ConfigureItemBaseView::SaveBlock): the block its controls make, or
// nothing, with the page's own text when the page refused the values
// (a name left empty, a port out of range), or none when the page could not
// write its block. A page that asks the operator first (the basic page's
// video standard) gives nothing now and has the frame take its Save again
// once the operator agreed.
struct PageSaveBlock {
  std::optional<std::vector<uint8_t>> block;
  // The page's own refusal, shown in its tip.
  QString refusal;
  bool asksFirst = false;
  // Runs once the block went to the device.
  std::function<void()> sent;
  // Runs once the device took the save (not when it refused it or never
  // answered).
  std::function<void()> accepted;

  static PageSaveBlock of(std::optional<std::vector<uint8_t>> block, std::function<void()> sent = {});
  static PageSaveBlock refused(const char* textKey);
  static PageSaveBlock unwritable() { return {}; }
  static PageSaveBlock askingFirst();
};
