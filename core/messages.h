#pragma once

// Every request of the client: one function per message, each sending its name and fields in wire order through
// OutgoingMessage, which no code outside core/ builds (the layer test holds that). Names are sent in their exact
// case. While the connection is down every message is dropped by SendPacket.

#include "core/records.h"

#include <cstdint>

#include <QString>

// --- Start-up and map transfer ------------------------------------------------------------------------------------

// Asks where the update web server is; the server answers "updater".
void SendGetUpdaterServer();
// The answer to "checkformap": "yes" when the map's data must come, "no" when the cached copy is current.
void SendNeedMap(bool needed);

// --- Account and character ----------------------------------------------------------------------------------------

void SendNewAccount(const QString& name, const QString& password);
void SendDeleteAccount(const QString& name, const QString& password);
// Adds the client's version and identification texts (core/clientidentity.h).
void SendLogin(const QString& name, const QString& password);
// `classIndex` is the position of the chosen entry in the new-character window's class list; `slot` 1..3.
void SendAddCharacter(const QString& name, std::int32_t sex, std::int32_t classIndex, std::int32_t slot);
void SendDeleteCharacter(std::int32_t slot);
void SendGetClasses();
void SendUseCharacter(std::int32_t slot);

// --- Chat (texts as typed) ----------------------------------------------------------------------------------------

void SendSayMsg(const QString& text);
void SendGlobalMsg(const QString& text);
void SendBroadcastMsg(const QString& text);
void SendGuildMsg(const QString& text);
void SendEmoteMsg(const QString& text);
// The addressed player's name travels first.
void SendPlayerMsg(const QString& text, const QString& name);
void SendAdminMsg(const QString& text);
// A line that starts with "/" and is no command of the client's, for the server's own commands.
void SendCheckCommands(const QString& line);
// The line is the command of emoticon `index`.
void SendCheckEmoticons(std::int64_t index);
// A report from the bug and suggestion window: its kind ("BUG" or "SUGERENCIA"), title and details (line breaks
// already "[[nl]]"). No separator follows the last field: the server reads it so.
void SendBugSuggest(const QString& kind, const QString& title, const QString& details);

// --- Private chat -------------------------------------------------------------------------------------------------

// Asks for a private chat with the named player; the server opens it with "ppchatting".
void SendPlayerChat(const QString& name);
// One line of the private chat ("sendchat").
void SendChat(const QString& text);
// Leaves the private chat ("qchat").
void SendQuitChat();
// Private chats allowed again ("achat") or refused ("dchat").
void SendAcceptChat();
void SendDeclineChat();

// --- Own character ------------------------------------------------------------------------------------------------

void SendPlayerMove();
void SendPlayerDir();
void SendRequestNewMap();
void SendUseItem(std::int32_t slot);
void SendMapDropItem(std::int32_t slot, std::int32_t amount);
void SendAttack();
void SendMapGetItem();
// The tile clicked on, column then row.
void SendSearch(std::int64_t x, std::int64_t y);
void SendCast(std::int32_t slot);
// One point into a stat: 0 strength, 1 defence, 2 magic, 3 speed, 4 luck.
void SendUseStatPoint(int stat);
// Asks for the own map again; the server answers with a map transfer.
void SendRefresh();
void SendSpells();
void SendGetStats();
// The profile text, its line breaks CR LF. No separator follows it: the server reads it so.
void SendWriteProfile(const QString& text);

// What an own arrow hit, the first field of "arrowhit".
enum ArrowHitTarget : std::int32_t { kHitPlayer = 0, kHitMapNpc = 1, kHitSpawnNpc = 2 };
// The target's kind and index (player, map NPC slot or spawn slot) and the tile (x, y); an NPC of a spawn tile
// adds its place on that tile, which the other kinds do not send.
void SendArrowHit(std::int32_t target, std::int32_t index, std::int64_t x, std::int64_t y, std::int32_t spawnX,
                  std::int32_t spawnY);

// --- Players online, trade and administration ---------------------------------------------------------------------

void SendWhosOnline();
void SendOnlineList();
void SendTradeRequest(const QString& name);
void SendAcceptTrade();
void SendDeclineTrade();
// The server's offer of a new appearance, taken.
void SendBuySprite();
// The answer to the server's "prompt" question (6 Yes, 7 No) and the value it came with.
void SendPromptReply(int answer, std::int32_t value);
void SendWarpMeTo(const QString& name);
void SendWarpToMe(const QString& name);
void SendWarpTo(std::int32_t map);
// The level and the sprite travel as bytes: a value outside 0..255 is not sent at all, rather than as another
// level or sprite.
void SendSetAccess(const QString& name, std::int32_t access);
void SendSetSprite(std::int32_t sprite);
void SendSetPlayerSprite(const QString& name, std::int32_t sprite);
void SendKickPlayer(const QString& name);
void SendBanPlayer(const QString& name);
void SendBanList();
void SendBanDestroy();
void SendSetMotd(const QString& text);
void SendRequestLocation();
void SendMapRespawn();
void SendRequestEditMap();
void SendRequestEditItem();
void SendRequestEditNpc();
void SendRequestEditShop();
void SendRequestEditSpell();
void SendRequestEditEmoticon();
void SendRequestEditArrow();
void SendRequestEditSkill();
// Ask for record `number` of a kind the record picker was opened for; the server answers "edititem" and so on.
void SendEditItem(std::int32_t number);
void SendEditNpc(std::int32_t number);
void SendEditShop(std::int32_t number);
void SendEditSpell(std::int32_t number);
void SendEditEmoticon(std::int32_t number);
void SendEditArrow(std::int32_t number);
void SendMapReport();
void SendSilenciar(const QString& name);
void SendHabilitar(const QString& name);
void SendPlayerInfoRequest(const QString& name);
// The weather as its one text field: a number as typed, or "0".."3".
void SendWeather(const QString& weather);
// "GmTime" with the current `DayNight`.
void SendDayNightToggle();

// --- Bank, shop and guild (texts as typed: the server checks them) ------------------------------------------------

// An inventory slot (deposit) or a bank slot (withdraw), and the amount as typed.
void SendBankDeposit(int slot, const QString& amount);
void SendBankWithdraw(int slot, const QString& amount);
// Buys offer `offer` (1..66) of shop page `page` (1..6) ("traderequest").
void SendShopTradeRequest(std::int32_t page, std::int32_t offer);
void SendFixItem(int slot);
void SendMakeGuild(const QString& name, const QString& guild);
void SendGuildTrainee(const QString& name);
void SendGuildMember(const QString& name);
void SendGuildDisown(const QString& name);
void SendGuildChangeAccess(const QString& name, const QString& access);
void SendGuildLeave();

// --- Mining, casino and fishing -----------------------------------------------------------------------------------

// A pick (0..2) chosen; the server answers "mineria1" with a token, which "mineria2" returns.
void SendMineria1(int pick);
void SendMineria2(std::int32_t token);
void SendCasino1(std::int64_t bet);
// The fishing window opened: asks for the fish list.
void SendPesca1();
void SendComienzaPesca(int fish);
// "pesca_acciones_generales" "pescar": the token of the server's "empezar" goes back.
void SendPescar(std::int32_t token);

// --- Saving a definition record -----------------------------------------------------------------------------------
// Each sends the record of that number in its table; a number outside the table sends nothing, so that no made-up
// record can overwrite the server's.

// The map the own player is on.
void SendMapData();
void SendSaveItem(std::int32_t number);
void SendSaveNpc(std::int32_t number);
void SendSaveShop(std::int32_t number);
void SendSaveSpell(std::int32_t number);
void SendSaveEmoticon(std::int32_t number);
void SendSaveArrow(std::int32_t number);
void SendSaveSkill(std::int32_t number);

// --- Records the editors send from their own controls --------------------------------------------------------------

// "quest" "editar": the quest's number, then its fields in the order of the server's "quest" "update".
void SendEditQuest(std::int32_t number, const Quest& quest);

// What the class editor sends of one class, as its boxes read: the texts as typed (the description's line breaks
// already "[nl]"), the numbers as they count.
struct ClassUpdate {
  std::int32_t index = 0;
  QString name;
  QString description;
  std::int32_t maleSprite = 0;
  std::int32_t femaleSprite = 0;
  std::int32_t startMap = 0;
  Byte startX = 0;
  Byte startY = 0;
  std::int32_t str = 0;
  std::int32_t def = 0;
  std::int32_t magi = 0;
  std::int32_t speed = 0;
  std::int32_t luck = 0;
};
// "update_class" in its own order, not that of "classdata": no vitals or lock, the sprites before the start place,
// and Magi before Speed. A class index outside Classes sends nothing.
void SendUpdateClass(const ClassUpdate& update);
