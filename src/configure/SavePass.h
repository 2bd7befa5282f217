#pragma once

#include "configure/PageSaveBlock.h"
#include "configure/records/SaveJudge.h"

class ConfigureItemBaseView;

// One Save of a page, in one pass: the judge decides whether the page may
// save at all, the page gives its block (or its refusal), the judge decides
// the block. What comes of it (send, or tell why not) is the frame's.
struct SavePass {
  configure::SaveJudge::Verdict verdict;
  // What the page gave; its block is set when the verdict sends.
  PageSaveBlock page;

  static SavePass run(const configure::SaveJudge& judge, const configure::SaveJudge::Now& now,
                      ConfigureItemBaseView& page);
};
