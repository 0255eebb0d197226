#pragma once

// The client's requests that have a builder of their own: one function per message, each sending its name and
// fields in wire order through OutgoingMessage. Names are sent in their exact case. While the connection is
// down every message is dropped by SendPacket.

#include "core/records.h"

#include <cstdint>

#include <QString>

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

// --- Own character ------------------------------------------------------------------------------------------------

void SendPlayerMove();
void SendPlayerDir();
void SendRequestNewMap();
void SendUseItem(std::int32_t slot);
void SendMapDropItem(std::int32_t slot, std::int32_t amount);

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
