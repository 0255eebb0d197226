/*
 * Builds the NPC-spawn tile's dialog from three bars: the NPC number, how many NPCs (1..25) and
 * the spawn range in tiles (0..30). Each label rebuilds its caption when its bar's change signal
 * fires. takeParameters sets the NPC bar to 1..MaxNpcs and shows the three stored values. "Ok"
 * writes all three values into the Editor values and unloads the dialog, while "Cancel" only
 * unloads.
 */
#include "mapeditor/frmnpcspawn.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

frmNPCSpawn::frmNPCSpawn() : LoadedForm(QStringLiteral("NPC Spawn"), 300, 178, Frame::FixedWithClose) {
  SET_CONTROL(lblNum, DialogLabel(QStringLiteral("NPC Number: 1 -"), this, 12, 10, 276));
  SET_CONTROL(scrlNum, HorizontalBar(this, 12, 30, 276));
  // The range is 1..1 until takeParameters widens it to MaxNpcs.
  SetBarRange(*scrlNum, 1, 1);
  SET_CONTROL(lblNum2, DialogLabel(QStringLiteral("NPC Amount: 1"), this, 12, 56, 276));
  SET_CONTROL(scrlNum2, HorizontalBar(this, 12, 76, 276));
  SetBarRange(*scrlNum2, 1, 25);
  SET_CONTROL(lblNum3, DialogLabel(QStringLiteral("Spawn Range By Tile: 0"), this, 12, 102, 276));
  SET_CONTROL(scrlNum3, HorizontalBar(this, 12, 122, 276));
  // The range bar's 0..30 is set only here; takeParameters does not set it again.
  SetBarRange(*scrlNum3, 0, 30);
  SET_CONTROL(Command2, DialogButton(QStringLiteral("Cancel"), this, 12, 146));
  SET_CONTROL(Command1, DialogButton(QStringLiteral("Ok"), this, 213, 146));

  connect(scrlNum, &platform::ScrollBar::change, this, [this] {
    const std::int16_t npc = scrlNum->value();
    // The caption joins the number with the NPC's raw, untrimmed name through NumberAndName.
    lblNum->setCaption(QStringLiteral("NPC Number: ") + NumberAndName(npc, Npcs(npc).Name.raw()));
  });
  connect(scrlNum2, &platform::ScrollBar::change, this,
          [this] { lblNum2->setCaption(QStringLiteral("NPC Amount: ") + QString::number(scrlNum2->value())); });
  connect(scrlNum3, &platform::ScrollBar::change, this, [this] {
    lblNum3->setCaption(QStringLiteral("Spawn Range By Tile: ") + QString::number(scrlNum3->value()));
  });
  connect(Command1, &QPushButton::clicked, this, [this] {
    // Each value is taken from a bar, so it lies within that bar's range.
    EditorSpawnNpc = scrlNum->value();
    EditorSpawnAmount = scrlNum2->value();
    EditorSpawnRange = scrlNum3->value();
    Unload();
  });
  // Cancelling leaves EditorSpawnNpc, EditorSpawnAmount and EditorSpawnRange unchanged.
  connect(Command2, &QPushButton::clicked, this, [] { Unload(); });
}

void frmNPCSpawn::takeParameters() {
  SetBarRange(*scrlNum, 1, MaxNpcs);
  SetBarRange(*scrlNum2, 1, 25);
  ShowParameter(*scrlNum, EditorSpawnNpc);
  ShowParameter(*scrlNum2, EditorSpawnAmount);
  // The stored range is shown against the constructor's 0..30 range.
  ShowParameter(*scrlNum3, EditorSpawnRange);
}
