#include "gamewindow/chatline.h"

#include "core/messages.h"
#include "core/outgoingmessage.h"
#include "core/player.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "gamewindow/frmsolvane.h"

#include <utility>

namespace {

constexpr std::int32_t kEnter = 13;

// Facing a sign on the tile above: its lines are shown instead of the typed line.
bool ReadSignAhead() {
  const std::int64_t x = GetPlayerX(LocalPlayerIndex);
  const std::int64_t y = GetPlayerY(LocalPlayerIndex);
  if (y < 1 || GetPlayerDir(LocalPlayerIndex) != DIR_UP) {
    return false;
  }
  const Tile& sign = std::as_const(MapRecords)(GetPlayerMap(LocalPlayerIndex)).Tiles(x, y - 1);
  if (sign.Type != TILE_TYPE_SIGN) {
    return false;
  }
  AddText(QStringLiteral("The Sign Reads:"), 0);
  for (const QString* line : {&sign.Text1, &sign.Text2, &sign.Text3}) {
    if (!line->trimmed().isEmpty()) {
      AddText(line->trimmed(), 14);
    }
  }
  return true;
}

// The line's first character chooses a kind of chat message.
bool SendPrefixMessage(const QString& line) {
  if (line.isEmpty()) {
    return false;
  }
  const QChar first = line.front();
  const QString text = line.mid(1);
  if (first == u'\'' || first == u'%' || first == u'-') {
    if (!text.trimmed().isEmpty()) {
      if (first == u'\'') {
        SendBroadcastMsg(text);
      } else if (first == u'%') {
        SendGuildMsg(text);
      } else {
        SendEmoteMsg(text);
      }
    }
    return true;
  }
  if (first == u'!') {
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0 || blank + 1 >= text.size()) {
      AddText(QStringLiteral("Usar: !Nombre del jugador mensaje"), 15);
    } else {
      SendPlayerMsg(text.mid(blank + 1), text.left(blank));
    }
    return true;
  }
  return false;
}

void SendOrdinaryLine(const QString& line) {
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(u'/')) {
    if (!trimmed.isEmpty()) {
      SendSayMsg(line);
    }
    return;
  }
  for (std::int64_t i = Emoticons.first(); i <= Emoticons.last(); ++i) {
    const QString command = std::as_const(Emoticons)(i).Command.trimmed();
    if (command == trimmed && command != QStringLiteral("/")) {
      OutgoingMessage(u"checkemoticons").addNumber(i).send();
      return;
    }
  }
  OutgoingMessage(u"checkcommands").addText(line).send();
}

}  // namespace

void ProcessChatLine(std::int32_t keyCode) {
  platform::EditBox& input = *frmSolvane::get().txtMyTextBox;
  ChatLine = input.text();
  if (keyCode != kEnter) {
    return;
  }
  // Taken before anything is sent: every send lets events run, and a key typed meanwhile comes back here.
  const QString line = std::exchange(ChatLine, QString());
  input.clear();
  if (ReadSignAhead() || SendPrefixMessage(line)) {
    return;
  }
  SendOrdinaryLine(line);
}
