/*
 * Builds the possible answers to a save, each setting only the fields that tell it apart; accepted
 * is left empty for the caller to fill in.
 */
#include "configure/PageSaveBlock.h"

#include "ui/GlobalFunctions.h"

PageSaveBlock PageSaveBlock::of(std::optional<std::vector<uint8_t>> block, std::function<void()> sent) {
  PageSaveBlock save;
  save.block = std::move(block);
  save.sent = std::move(sent);
  return save;
}

PageSaveBlock PageSaveBlock::refused(const char* textKey) {
  PageSaveBlock save;
  save.refusal = GlobalFunctions::GetLocalString(QString::fromLatin1(textKey));
  return save;
}

PageSaveBlock PageSaveBlock::askingFirst() {
  PageSaveBlock save;
  save.asksFirst = true;
  return save;
}
