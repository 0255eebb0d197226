#include "editors/localeditors.h"

#include "editors/frmadmin.h"
#include "editors/frmclasschooser.h"
#include "editors/frmquestchooser.h"
#include "editors/frmskill.h"
#include "platform/windowing.h"

namespace {

// The choosers are modal over the admin panel that opens them.
template <class Chooser>
void ShowChooserModal() {
  if (Chooser::isLoaded()) {
    return;
  }
  Chooser& chooser = Chooser::get();
  chooser.fill();
  if (frmadmin::isLoaded()) {
    platform::SetOwner(chooser, &frmadmin::get());
  }
  platform::CenterOnOwner(chooser);
  platform::ShowModal(chooser);
}

}  // namespace

void ShowQuestChooser() { ShowChooserModal<frmQuestChooser>(); }

void ShowClassChooser() { ShowChooserModal<frmClassChooser>(); }

void ShowSkillList() { frmSkill::ShowList(); }
