#include "gamewindow/chatline.h"

#include "core/messages.h"
#include "core/player.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "gamewindow/frmbugandsuggest.h"
#include "gamewindow/frmsolvane.h"
#include "platform/numbers.h"
#include "world/frameloop.h"

#include <optional>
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

// --- What the commands do -----------------------------------------------------------------------------------------
// Each takes the whole line and reads its arguments from fixed positions: the text from position n (counted from 1)
// is line.mid(n - 1).

void SendTextIfNotBlank(void (*send)(const QString&), const QString& text) {
  if (!text.trimmed().isEmpty()) {
    send(text);
  }
}

// Shows the inventory as its tab does, the other side panels that share its place hidden; no click sound, since
// nothing was clicked.
void ShowInventoryPanel() {
  frmSolvane& window = frmSolvane::get();
  window.RefreshEquipmentSlots();
  for (QWidget* other : {static_cast<QWidget*>(window.picEquip), static_cast<QWidget*>(window.picPlayerSpells),
                         static_cast<QWidget*>(window.picWhosOnline), static_cast<QWidget*>(window.picSkills)}) {
    other->hide();
  }
  window.picInv3->show();
}

void TradeWith(const QString& line) {
  if (line.size() <= 11) {
    AddText(QStringLiteral("Usar: /comerciar Nombre del jugador aqui"), 15);
    return;
  }
  SendTradeRequest(line.mid(11));
}

constexpr int kMostWarpedAtOnce = 4;

void WarpManyToMe(const QString& line) {
  // The pieces are taken whole before the first send: a send lets events run, and the line must not change under
  // the loop.
  QStringList names = (line + u',').mid(12).split(u',');
  names.removeLast();  // the empty piece after the appended comma
  for (qsizetype i = 0; i < names.size() && i < kMostWarpedAtOnce; ++i) {
    const QString name = names[i].trimmed();
    if (FindOnlinePlayerByPrefix(name) == 0) {
      AddText(name + QStringLiteral(": El jugador no está online"), 15);
    } else {
      SendWarpToMe(name);
    }
  }
  if (names.size() > kMostWarpedAtOnce) {
    AddText(QStringLiteral("Solo puedes transportar 4 jugadores a la vez"), 15);
  }
}

void ToggleDayNight() {
  DayNight = DayNight == 0 ? 1 : 0;
  SendDayNightToggle();
}

// A number as it stands, in decimal text and unrounded, or a weather word in any case; an unknown word is no
// weather (0). A number too wide for the server's field gives nothing rather than another weather.
std::optional<QString> WeatherField(const QString& argument) {
  if (const std::optional<double> number = platform::StrictNumber(argument)) {
    if (!platform::ToInt32(*number)) {
      return std::nullopt;
    }
    return platform::DecimalText(*number);
  }
  const QString word = argument.trimmed().toLower();
  if (word == QStringLiteral("thunder")) {
    return QStringLiteral("3");
  }
  if (word == QStringLiteral("snow")) {
    return QStringLiteral("2");
  }
  return word == QStringLiteral("rain") ? QStringLiteral("1") : QStringLiteral("0");
}

void SetWeather(const QString& line) {
  if (line.size() <= 8) {
    return;
  }
  if (const std::optional<QString> field = WeatherField(line.mid(8))) {
    SendWeather(*field);
  }
}

void SetOwnSprite(const QString& line) {
  if (line.size() <= 11) {
    return;
  }
  if (const std::optional<std::int32_t> sprite = platform::ToInt32(platform::LeadingNumber(line.mid(11)))) {
    SendSetSprite(*sprite);
  }
}

// "/setplayersprite Name 12": the name up to the next blank, then the sprite, the layout of the admin panel's
// request. A line that lacks either sends nothing.
void SetPlayerSprite(const QString& line) {
  const QString arguments = line.mid(17);
  const qsizetype blank = arguments.indexOf(u' ');
  if (blank <= 0) {
    return;
  }
  const std::optional<double> sprite = platform::LeadingNumberIfAny(arguments.mid(blank + 1));
  if (!sprite) {
    return;
  }
  if (const std::optional<std::int32_t> whole = platform::ToInt32(*sprite)) {
    SendSetPlayerSprite(arguments.left(blank), *whole);  // a sprite beyond a byte sends nothing
  }
}

void SetAccess(const QString& line) {
  if (line.size() <= 12) {
    return;  // no name to give the level to
  }
  const QChar digit = line.at(11);
  const std::int32_t level = digit >= u'0' && digit <= u'9' ? digit.unicode() - u'0' : 0;
  SendSetAccess(line.mid(13), level);
}

// --- The command table --------------------------------------------------------------------------------------------

enum class Case { Any, Exact };

// Compared against the whole line, trimmed, instead of a prefix of it.
constexpr int kWholeLineTrimmed = -1;

struct ChatCommand {
  const char16_t* text;
  int compared;  // how many leading characters of the line are compared, or kWholeLineTrimmed
  Case letterCase;
  int level;  // the lowest AccessLevel that has the command
  void (*action)(const QString& line);
  // A longer command that begins with this one's text: a line that begins with it, in any case, is never this
  // command, so that "/BANLIST" does not ban a player named "IST".
  const char16_t* never = nullptr;
};

const ChatCommand kCommands[] = {
    {u"/bug", 4, Case::Any, 0, [](const QString&) { OpenBugOrSuggestion(0); }},
    {u"/sugerencia", 11, Case::Any, 0, [](const QString&) { OpenBugOrSuggestion(1); }},
    {u"/online", 7, Case::Any, 0, [](const QString&) { SendWhosOnline(); }},
    {u"/fps", 4, Case::Any, 0,
     [](const QString&) { AddText(QStringLiteral("FPS: ") + QString::number(FramesPerSecond), 13); }},
    {u"/inventario", 11, Case::Any, 0, [](const QString&) { ShowInventoryPanel(); }},
    {u"/estadisticas", 13, Case::Any, 0, [](const QString&) { SendGetStats(); }},
    {u"/nochat", 7, Case::Any, 0, [](const QString&) { SendDeclineChat(); }},
    {u"/sichat", 7, Case::Any, 0, [](const QString&) { SendAcceptChat(); }},
    {u"/comerciar", 10, Case::Any, 0, &TradeWith},
    {u"/sicomerciar", 12, Case::Any, 0, [](const QString&) { SendAcceptTrade(); }},
    {u"/nocomerciar", 12, Case::Any, 0, [](const QString&) { SendDeclineTrade(); }},

    {u"/warpmasivo", 11, Case::Any, 1, &WarpManyToMe},
    {u"/silenciar", 10, Case::Any, 1, [](const QString& line) { SendSilenciar(line.mid(11)); }},
    {u"/habilitar", 10, Case::Any, 1, [](const QString& line) { SendHabilitar(line.mid(11)); }},
    {u"/daynight", 9, Case::Any, 1, [](const QString&) { ToggleDayNight(); }},
    {u"/info", 5, Case::Any, 1, [](const QString& line) { SendPlayerInfoRequest(line.mid(5)); }},
    {u"/weather", 8, Case::Any, 1, &SetWeather},
    {u"/kick", 5, Case::Any, 1,
     [](const QString& line) {
       if (line.size() > 6) {
         SendKickPlayer(line.mid(6));
       }
     }},
    {u"\"", 1, Case::Exact, 1, [](const QString& line) { SendTextIfNotBlank(&SendGlobalMsg, line.mid(1)); }},
    {u"=", 1, Case::Exact, 1, [](const QString& line) { SendTextIfNotBlank(&SendAdminMsg, line.mid(1)); }},

    {u"/loc", 4, Case::Any, 2, [](const QString&) { SendRequestLocation(); }},
    {u"/mapeditor", 10, Case::Any, 2, [](const QString&) { SendRequestEditMap(); }},
    {u"/mapreport", 10, Case::Any, 2, [](const QString&) { SendMapReport(); }},
    {u"/setsprite", 10, Case::Any, 2, &SetOwnSprite},
    {u"/setplayersprite", 16, Case::Any, 2, &SetPlayerSprite},
    {u"/respawn", 8, Case::Exact, 2, [](const QString&) { SendMapRespawn(); }},
    {u"/motd", 5, Case::Exact, 2,
     [](const QString& line) {
       if (line.size() > 6) {
         SendTextIfNotBlank(&SendSetMotd, line.mid(6));
       }
     }},
    {u"/banlist", 8, Case::Exact, 2, [](const QString&) { SendBanList(); }},
    {u"/ban", 4, Case::Any, 2,
     [](const QString& line) {
       if (line.size() > 5) {
         SendBanPlayer(line.mid(5));
       }
     },
     u"/banlist"},

    {u"/skilleditor", 12, Case::Exact, 3, [](const QString&) { SendRequestEditSkill(); }},
    {u"/edititem", 9, Case::Exact, 3, [](const QString&) { SendRequestEditItem(); }},
    {u"/editemoticon", 13, Case::Exact, 3, [](const QString&) { SendRequestEditEmoticon(); }},
    {u"/editarrow", 10, Case::Exact, 3, [](const QString&) { SendRequestEditArrow(); }},
    {u"/editnpc", 8, Case::Exact, 3, [](const QString&) { SendRequestEditNpc(); }},
    {u"/editshop", 9, Case::Exact, 3, [](const QString&) { SendRequestEditShop(); }},
    {u"/editspell", kWholeLineTrimmed, Case::Any, 3, [](const QString&) { SendRequestEditSpell(); }},

    {u"/setaccess", 10, Case::Any, 4, &SetAccess},
    {u"/destroybanlist", 15, Case::Any, 4, [](const QString&) { SendBanDestroy(); }},
};

bool Matches(const ChatCommand& command, const QString& line) {
  const QString text = QString::fromUtf16(command.text);
  if (command.never != nullptr) {
    const QString longer = QString::fromUtf16(command.never);
    if (line.left(longer.size()).toLower() == longer) {
      return false;
    }
  }
  QString compared = command.compared == kWholeLineTrimmed ? line.trimmed() : line.left(command.compared);
  if (command.letterCase == Case::Any) {
    compared = compared.toLower();
  }
  return compared == text;
}

bool RunCommand(const QString& line) {
  const int access = GetPlayerAccess(LocalPlayerIndex);
  for (const ChatCommand& command : kCommands) {
    if (command.level <= access && Matches(command, line)) {
      command.action(line);
      return true;
    }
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
      SendCheckEmoticons(i);
      return;
    }
  }
  SendCheckCommands(line);
}

}  // namespace

std::int32_t FindOnlinePlayerByPrefix(const QString& prefix) {
  const QString p = prefix.trimmed();
  for (std::int32_t i = 1; i <= HighPlayerIndex; ++i) {
    if (IsPlayerOnline(i) && GetPlayerName(i).trimmed().startsWith(p, Qt::CaseInsensitive)) {
      return i;
    }
  }
  return 0;
}

void ProcessChatLine(std::int32_t keyCode) {
  platform::EditBox& input = *frmSolvane::get().txtMyTextBox;
  ChatLine = input.text();
  if (keyCode != kEnter) {
    return;
  }
  // Taken before anything is sent: every send lets events run, and a key typed meanwhile comes back here.
  const QString line = std::exchange(ChatLine, QString());
  input.clear();
  if (ReadSignAhead() || SendPrefixMessage(line) || RunCommand(line)) {
    return;
  }
  SendOrdinaryLine(line);
}
