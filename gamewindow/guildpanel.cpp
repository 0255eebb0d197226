// The game window's guild panel: the member requests by guild rank, leaving the guild, and its labels.
#include "core/messages.h"
#include "core/player.h"
#include "core/sound.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/windowparts.h"
#include "platform/controlname.h"

namespace {

constexpr std::uint32_t kHeadingColour = RgbColor(236, 200, 120);

// The name and rank boxes: light text on a dark field, as the chat input.
platform::EditBox* GuildBox(QWidget* parent, int y) {
  auto* box = new platform::EditBox(parent);
  box->setGeometry(12, y, 131, 20);
  QPalette colours = box->palette();
  colours.setColor(QPalette::Base, QColor(24, 20, 18));
  colours.setColor(QPalette::Text, QColor(250, 236, 200));
  box->setPalette(colours);
  return box;
}

}  // namespace

void frmSolvane::buildGuildPanel() {
  SET_CONTROL(picGuildAdmin, HiddenPanel(this, 200, 40, 155, 402));
  SET_CONTROL(Label20, TextLabel(picGuildAdmin, "Nombre", 12, 10, 131, 15, kHeadingColour));
  SET_CONTROL(txtName, GuildBox(picGuildAdmin, 28));
  SET_CONTROL(Label12, TextLabel(picGuildAdmin, "Acceso", 12, 56, 131, 15, kHeadingColour));
  SET_CONTROL(txtAccess, GuildBox(picGuildAdmin, 74));
  txtAccess->setMaxLength(1);
  txtAccess->setNumeric(true);
  SET_CONTROL(Label11, TextLabel(picGuildAdmin, "Manejar Miembros", 12, 106, 131, 15, kHeadingColour));
  SET_CONTROL(cmdTrainee, HotArea(picGuildAdmin, "Crear Postulante", 12, 126, 131, 22));
  SET_CONTROL(cmdMember, HotArea(picGuildAdmin, "Crear Miembro", 12, 152, 131, 22));
  SET_CONTROL(cmdAccess, HotArea(picGuildAdmin, "Cambiar Acceso", 12, 178, 131, 22));
  SET_CONTROL(cmdDisown, HotArea(picGuildAdmin, "Sacar Miembro", 12, 204, 131, 22));
  SET_CONTROL(Label21, TextLabel(picGuildAdmin, "Nombre del Clan", 12, 244, 131, 15, kHeadingColour));
  SET_CONTROL(lblGuild, TextLabel(picGuildAdmin, "", 12, 262, 131, 15));
  SET_CONTROL(Label22, TextLabel(picGuildAdmin, "Rango", 12, 286, 131, 15, kHeadingColour));
  SET_CONTROL(lblRank, TextLabel(picGuildAdmin, "", 12, 304, 131, 15));
  SET_CONTROL(Command30, HotArea(picGuildAdmin, "Retirarse del Clan", 12, 336, 131, 22));
  SET_CONTROL(Command2, HotArea(picGuildAdmin, "Cerrar", 40, 370, 75, 20));

  connect(cmdTrainee, &platform::Label::click, this, [this] { GuildMemberAction(1, &SendGuildTrainee); });
  connect(cmdMember, &platform::Label::click, this, [this] { GuildMemberAction(2, &SendGuildMember); });
  connect(cmdDisown, &platform::Label::click, this, [this] { GuildMemberAction(3, &SendGuildDisown); });
  connect(cmdAccess, &platform::Label::click, this, [this] {
    if (GuildRankReaches(4)) {
      SendGuildChangeAccess(txtName->text(), txtAccess->text());
    }
  });
  // Leaving asks nothing: the server decides what leaving means for a player outside any guild.
  connect(Command30, &platform::Label::click, this, [] { SendGuildLeave(); });
  connect(Command2, &platform::Label::click, picGuildAdmin, &QWidget::hide);
  connect(Label21, &platform::Label::click, this, [this] { picEquip->hide(); });
}

// The labels are filled here only: they do not follow changes while the panel stays open.
void frmSolvane::OpenGuildPanel() {
  PlaySoundEffect(QStringLiteral("salir.wav"));
  lblGuild->setCaption(GetPlayerGuild(LocalPlayerIndex));
  lblRank->setCaption(QString::number(GetPlayerGuildAccess(LocalPlayerIndex)));
  picGuildAdmin->show();
}

// The boxes go as typed, neither trimmed nor cleared: the server checks the name and the rank.
bool frmSolvane::GuildRankReaches(std::int32_t rank) {
  if (GetPlayerGuildAccess(LocalPlayerIndex) < rank) {
    AddText(QStringLiteral("No tienes acceso suficiente para realizar esta accion!."), 12);
    return false;
  }
  return true;
}

void frmSolvane::GuildMemberAction(std::int32_t rank, void (*request)(const QString& name)) {
  if (GuildRankReaches(rank)) {
    request(txtName->text());
  }
}
