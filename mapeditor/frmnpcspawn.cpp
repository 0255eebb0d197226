#include "mapeditor/frmnpcspawn.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"

frmNPCSpawn::frmNPCSpawn() : LoadedForm(QStringLiteral("NPC Spawn"), 300, 178, Frame::FixedWithClose) {
  lblNum = DialogLabel(QStringLiteral("NPC Number: 1 -"), this, 12, 10, 276);
  lblNum->setObjectName(QStringLiteral("lblNum"));
  scrlNum = HorizontalBar(this, 12, 30, 276);
  scrlNum->setObjectName(QStringLiteral("scrlNum"));
  SetBarRange(*scrlNum, 1, 1);
  lblNum2 = DialogLabel(QStringLiteral("NPC Amount: 1"), this, 12, 56, 276);
  lblNum2->setObjectName(QStringLiteral("lblNum2"));
  scrlNum2 = HorizontalBar(this, 12, 76, 276);
  scrlNum2->setObjectName(QStringLiteral("scrlNum2"));
  SetBarRange(*scrlNum2, 1, 25);
  lblNum3 = DialogLabel(QStringLiteral("Spawn Range By Tile: 0"), this, 12, 102, 276);
  lblNum3->setObjectName(QStringLiteral("lblNum3"));
  scrlNum3 = HorizontalBar(this, 12, 122, 276);
  scrlNum3->setObjectName(QStringLiteral("scrlNum3"));
  SetBarRange(*scrlNum3, 0, 30);
  Command2 = DialogButton(QStringLiteral("Cancel"), this, 12, 146);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command1 = DialogButton(QStringLiteral("Ok"), this, 213, 146);
  Command1->setObjectName(QStringLiteral("Command1"));

  connect(scrlNum, &platform::ScrollBar::change, this, [this] {
    const std::int16_t npc = scrlNum->value();
    lblNum->setCaption(QStringLiteral("NPC Number: ") + NumberAndName(npc, Npcs(npc).Name.raw()));
  });
  connect(scrlNum2, &platform::ScrollBar::change, this,
          [this] { lblNum2->setCaption(QStringLiteral("NPC Amount: ") + QString::number(scrlNum2->value())); });
  connect(scrlNum3, &platform::ScrollBar::change, this, [this] {
    lblNum3->setCaption(QStringLiteral("Spawn Range By Tile: ") + QString::number(scrlNum3->value()));
  });
  connect(Command1, &QPushButton::clicked, this, [this] {
    EditorSpawnNpc = scrlNum->value();
    EditorSpawnAmount = scrlNum2->value();
    EditorSpawnRange = scrlNum3->value();
    Unload();
  });
  connect(Command2, &QPushButton::clicked, this, [] { Unload(); });
}

void frmNPCSpawn::takeParameters() {
  SetBarRange(*scrlNum, 1, MaxNpcs);
  SetBarRange(*scrlNum2, 1, 25);
  ShowParameter(*scrlNum, EditorSpawnNpc);
  ShowParameter(*scrlNum2, EditorSpawnAmount);
  ShowParameter(*scrlNum3, EditorSpawnRange);
}
