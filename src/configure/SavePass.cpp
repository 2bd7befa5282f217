#include "configure/SavePass.h"

#include "configure/ConfigureItemBaseView.h"

using Reason = configure::SaveJudge::Reason;

SavePass SavePass::run(const configure::SaveJudge& judge, const configure::SaveJudge::Now& now,
                       ConfigureItemBaseView& page) {
  SavePass pass{judge.judgeKey(now), {}};
  if (!pass.verdict.send()) return pass;
  pass.page = page.SaveBlock();
  if (pass.page.asksFirst) {
    pass.verdict = {Reason::AskedFirst};
  } else if (!pass.page.block || pass.page.block->empty()) {
    pass.verdict = {pass.page.refusal.isEmpty() ? Reason::Unwritable : Reason::RefusedByPage};
    // A control shown as not read is empty, which the page may refuse (an
    // empty name): what holds the Save back is the item never delivered.
    if (page.unreadItem()) pass.verdict = {Reason::NotDelivered, page.unreadItem()};
  } else {
    pass.verdict = judge.judge(*pass.page.block, now);
  }
  return pass;
}
