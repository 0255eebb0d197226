/*
 * Opens the local-table choosers: quests and classes modally over the admin panel, and skills
 * through the list's own routine.
 */
#include "editors/localeditors.h"

#include "editors/frmclasschooser.h"
#include "editors/frmquestchooser.h"
#include "editors/frmskill.h"

namespace {

template <class Chooser>
void ShowChooserModal() {
  // A chooser that is already loaded is neither refilled nor shown again.
  if (Chooser::isLoaded()) {
    return;
  }
  Chooser& chooser = Chooser::get();
  chooser.fill();
  ShowModalOverAdminPanel(chooser);
}

}  // namespace

void ShowQuestChooser() { ShowChooserModal<frmQuestChooser>(); }

void ShowClassChooser() { ShowChooserModal<frmClassChooser>(); }

void ShowSkillList() { frmSkill::ShowList(); }
