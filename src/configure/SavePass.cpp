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
  } else {
    pass.verdict = judge.judge(*pass.page.block, now);
  }
  return pass;
}
