/*
 * Builds the record picker window and turns its two buttons into either a request for a record or
 * the end of editing. The constructor lays out a list and two buttons on a single tab. Ok sends
 * one request for the picked row for each Editing flag that is raised, and Cancel lowers all six
 * flags; both then unload the window. The close handler ignores every close request.
 */
#include "editors/frmindex.h"

#include "core/messages.h"
#include "core/tables.h"
#include "frontend/designedlook.h"
#include "platform/controlname.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

frmIndex::frmIndex() {
  platform::SetFrame(*this, {.border = platform::Border::FixedSingle,
                             .controlBox = false,
                             .minButton = false,
                             .maxButton = false,
                             .showInTaskbar = false,
                             .startUp = platform::StartUp::CenterScreen}, {300, 380});
  setWindowTitle(QStringLiteral("Which Preference To Edit"));
  auto* tabs = new QTabWidget(this);
  tabs->setGeometry(8, 8, 284, 364);
  auto* page = new QWidget;
  tabs->addTab(page, QStringLiteral("Edit Choice"));
  NEW_CONTROL(lstIndex, page)->setGeometry(8, 8, 262, 276);
  NEW_CONTROL(cmdOk, QStringLiteral("Ok"), page)->setGeometry(8, 292, 125, 30);
  NEW_CONTROL(cmdCancel, QStringLiteral("Cancel"), page)->setGeometry(145, 292, 125, 30);
  for (QPushButton* button : {cmdOk, cmdCancel}) {
    button->setAutoDefault(false);
  }
  connect(cmdOk, &QPushButton::clicked, this, &frmIndex::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmIndex::cmdCancel_Click);
  CenterOnScreen(*this);
}

// Asks for the picked record of every kind the picker was opened for since its last Cancel or editor, in this
// order, all with the same number.
void frmIndex::cmdOk_Click() {
  // Rows count from zero and records from one, so picking the third row asks for record 3.
  EditRecordNum = lstIndex->listIndex() + 1;
  const std::pair<const bool*, void (*)(std::int32_t)> kinds[] = {
      {&EditingItems, &SendEditItem},   {&EditingNpcs, &SendEditNpc},           {&EditingShops, &SendEditShop},
      {&EditingSpells, &SendEditSpell}, {&EditingEmoticons, &SendEditEmoticon}, {&EditingArrows, &SendEditArrow},
  };
  // A flag still raised from an earlier opening sends its request too, with this same record
  // number.
  for (const auto& [flag, send] : kinds) {
    if (*flag) {
      send(EditRecordNum);
    }
  }
  Unload();
}

void frmIndex::cmdCancel_Click() {
  // Every flag is lowered, not only the one for the kind on show, so nothing stays marked as being
  // edited.
  for (bool* flag : {&EditingItems, &EditingNpcs, &EditingShops, &EditingSpells, &EditingEmoticons, &EditingArrows}) {
    *flag = false;
  }
  Unload();
}

// Ignoring the event keeps the picker open on any close request, leaving Ok and Cancel as the only
// ways out.
void frmIndex::closeEvent(QCloseEvent* event) { event->ignore(); }
