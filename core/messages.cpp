/*
 * Turns each client action into one outgoing message: a fixed name given to OutgoingMessage, then
 * its fields, then a send. Three local helpers cover messages with no field, one text or one
 * number. The rest chain addText and addNumber themselves, so the order of those calls is the
 * order the fields are added. Names are passed exactly as written here, mixed case included, so
 * changing a spelling changes the message. Some senders check their input first (a byte range, a
 * table entry) and send nothing when it fails; the others send whatever they are given.
 */
#include "core/messages.h"

#include "core/clientidentity.h"
#include "core/outgoingmessage.h"
#include "core/player.h"
#include "core/recordlayouts.h"
#include "core/tables.h"

namespace {

// A message made of its name alone, as for "attack" or "refresh".
void SendNamed(QStringView name) { OutgoingMessage(name).send(); }

// The text goes as given, untrimmed; only the account and character senders below trim.
void SendText(QStringView name, const QString& text) { OutgoingMessage(name).addText(text).send(); }

// Takes a 64-bit value, so 32-bit slots and 64-bit coordinates or bets pass through the same
// helper without narrowing.
void SendNumber(QStringView name, std::int64_t value) { OutgoingMessage(name).addNumber(value).send(); }

// Both ends are included: 0 and 255 pass, while -1 and 256 fail, and the sender using it then
// sends nothing.
bool IsByte(std::int32_t value) { return value >= 0 && value <= 255; }

}  // namespace

// --- Start-up and map transfer ------------------------------------------------------------------------------------

void SendGetUpdaterServer() { SendNamed(u"getupdaterserver"); }

// The answer is the text "yes" or "no", not a number.
void SendNeedMap(bool needed) { SendText(u"needmap", needed ? QStringLiteral("yes") : QStringLiteral("no")); }

// --- Account and character ----------------------------------------------------------------------------------------

void SendNewAccount(const QString& name, const QString& password) {
  // Name and password lose surrounding whitespace before they are added, so " bob " is sent as
  // "bob"; deletion and login do the same.
  OutgoingMessage(u"newfaccountied").addText(name.trimmed()).addText(password.trimmed()).send();
}

void SendDeleteAccount(const QString& name, const QString& password) {
  OutgoingMessage(u"delimaccounted").addText(name.trimmed()).addText(password.trimmed()).send();
}

// Fields in order: the trimmed name, the trimmed password, the three client version numbers
// (major, minor, revision), then the identification texts.
void SendLogin(const QString& name, const QString& password) {
  OutgoingMessage message(u"logination");
  message.addText(name.trimmed())
      .addText(password.trimmed())
      .addNumber(kClientVersionMajor)
      .addNumber(kClientVersionMinor)
      .addNumber(kClientVersionRevision);
  // Each text ClientIdentificationTexts yields becomes its own text field after the version
  // numbers; an empty list leaves just the five fields.
  for (const QString& text : ClientIdentificationTexts()) {
    message.addText(text);
  }
  message.send();
}

// Only the name is trimmed; sex, class and slot follow as numbers in that order.
void SendAddCharacter(const QString& name, std::int32_t sex, std::int32_t classIndex, std::int32_t slot) {
  OutgoingMessage(u"addachara").addText(name.trimmed()).addNumber(sex).addNumber(classIndex).addNumber(slot).send();
}

void SendDeleteCharacter(std::int32_t slot) { SendNumber(u"delimbocharu", slot); }

void SendGetClasses() { SendNamed(u"gatglasses"); }

void SendUseCharacter(std::int32_t slot) { SendNumber(u"usagakarim", slot); }

// --- Chat ---------------------------------------------------------------------------------------------------------

void SendSayMsg(const QString& text) { SendText(u"saymsg", text); }

void SendGlobalMsg(const QString& text) { SendText(u"globalmsg", text); }

void SendBroadcastMsg(const QString& text) { SendText(u"broadcastmsg", text); }

void SendGuildMsg(const QString& text) { SendText(u"guildmsg", text); }

void SendEmoteMsg(const QString& text) { SendText(u"emotemsg", text); }

// The name is added before the text, although the parameters come in the opposite order.
void SendPlayerMsg(const QString& text, const QString& name) {
  OutgoingMessage(u"playermsg").addText(name).addText(text).send();
}

void SendAdminMsg(const QString& text) { SendText(u"adminmsg", text); }

void SendCheckCommands(const QString& line) { SendText(u"checkcommands", line); }

void SendCheckEmoticons(std::int64_t index) { SendNumber(u"checkemoticons", index); }

void SendBugSuggest(const QString& kind, const QString& title, const QString& details) {
  // Ends with sendWithoutFinalSeparator rather than send, as SendWriteProfile does.
  OutgoingMessage(u"bugsuggest").addText(kind).addText(title).addText(details).sendWithoutFinalSeparator();
}

// --- Private chat -------------------------------------------------------------------------------------------------

void SendPlayerChat(const QString& name) { SendText(u"playerchat", name); }

void SendChat(const QString& text) { SendText(u"sendchat", text); }

void SendQuitChat() { SendNamed(u"qchat"); }

void SendAcceptChat() { SendNamed(u"achat"); }

void SendDeclineChat() { SendNamed(u"dchat"); }

// --- Own character ------------------------------------------------------------------------------------------------

void SendPlayerMove() {
  // The direction comes first, then the local player's Moving value, both read at the moment of
  // sending.
  OutgoingMessage(u"playermove")
      .addNumber(GetPlayerDir(LocalPlayerIndex))
      .addNumber(Players(LocalPlayerIndex).Moving)
      .send();
}

void SendPlayerDir() { SendNumber(u"playerdir", GetPlayerDir(LocalPlayerIndex)); }

// Carries only the local player's current direction.
void SendRequestNewMap() { SendNumber(u"requestnewmap", GetPlayerDir(LocalPlayerIndex)); }

void SendUseItem(std::int32_t slot) { SendNumber(u"USEITEM", slot); }

// Slot first, then amount.
void SendMapDropItem(std::int32_t slot, std::int32_t amount) {
  OutgoingMessage(u"MAPDROPITEM").addNumber(slot).addNumber(amount).send();
}

void SendAttack() { SendNamed(u"attack"); }

void SendMapGetItem() { SendNamed(u"mapgetitem"); }

// The coordinates are 64-bit and passed on unchanged.
void SendSearch(std::int64_t x, std::int64_t y) { OutgoingMessage(u"search").addNumber(x).addNumber(y).send(); }

void SendCast(std::int32_t slot) { SendNumber(u"cast", slot); }

void SendUseStatPoint(int stat) { SendNumber(u"usestatpoint", stat); }

void SendRefresh() { SendNamed(u"refresh"); }

void SendSpells() { SendNamed(u"spells"); }

void SendGetStats() { SendNamed(u"getstats"); }

void SendWriteProfile(const QString& text) {
  OutgoingMessage(u"writeprofile").addText(text).sendWithoutFinalSeparator();
}

void SendArrowHit(std::int32_t target, std::int32_t index, std::int64_t x, std::int64_t y, std::int32_t spawnX,
                  std::int32_t spawnY) {
  OutgoingMessage message(u"arrowhit");
  // These four numbers are always present: target, index, x, y.
  message.addNumber(target).addNumber(index).addNumber(x).addNumber(y);
  // The spawn coordinates are added only for kHitSpawnNpc, so that target gives six numbers and
  // any other gives four; spawnX and spawnY are ignored otherwise.
  if (target == kHitSpawnNpc) {
    message.addNumber(spawnX).addNumber(spawnY);
  }
  message.send();
}

// --- Players online, trade and administration ---------------------------------------------------------------------

void SendWhosOnline() { SendNamed(u"WHOSONLINE"); }

void SendOnlineList() { SendNamed(u"ONLINELIST"); }

void SendTradeRequest(const QString& name) { SendText(u"PPTRADE", name); }

void SendAcceptTrade() { SendNamed(u"ATRADE"); }

void SendDeclineTrade() { SendNamed(u"DTRADE"); }

void SendBuySprite() { SendNamed(u"buysprite"); }

// Answer first, then value.
void SendPromptReply(int answer, std::int32_t value) {
  OutgoingMessage(u"prompt").addNumber(answer).addNumber(value).send();
}

void SendWarpMeTo(const QString& name) { SendText(u"WARPMETO", name); }

void SendWarpToMe(const QString& name) { SendText(u"WARPTOME", name); }

void SendWarpTo(std::int32_t map) { SendNumber(u"WARPTO", map); }

void SendSetAccess(const QString& name, std::int32_t access) {
  // An access level outside 0..255 sends nothing at all, and the caller gets no sign of it.
  if (IsByte(access)) {
    OutgoingMessage(u"SETACCESS").addText(name).addNumber(access).send();
  }
}

void SendSetSprite(std::int32_t sprite) { SendNumber(u"SETSPRITE", sprite); }

void SendSetPlayerSprite(const QString& name, std::int32_t sprite) {
  // The same byte check applies to the sprite number; SendSetSprite above passes its number
  // without it.
  if (IsByte(sprite)) {
    OutgoingMessage(u"SETPLAYERSPRITE").addText(name).addNumber(sprite).send();
  }
}

void SendKickPlayer(const QString& name) { SendText(u"KICKPLAYER", name); }

void SendBanPlayer(const QString& name) { SendText(u"BANPLAYER", name); }

void SendBanList() { SendNamed(u"BANLIST"); }

void SendBanDestroy() { SendNamed(u"BANDESTROY"); }

void SendSetMotd(const QString& text) { SendText(u"SETMOTD", text); }

void SendRequestLocation() { SendNamed(u"REQUESTLOCATION"); }

void SendMapRespawn() { SendNamed(u"MAPRESPAWN"); }

void SendRequestEditMap() { SendNamed(u"REQUESTEDITMAP"); }

void SendRequestEditItem() { SendNamed(u"REQUESTEDITITEM"); }

void SendRequestEditNpc() { SendNamed(u"REQUESTEDITNPC"); }

void SendRequestEditShop() { SendNamed(u"REQUESTEDITSHOP"); }

void SendRequestEditSpell() { SendNamed(u"REQUESTEDITSPELL"); }

void SendRequestEditEmoticon() { SendNamed(u"REQUESTEDITEMOTICON"); }

void SendRequestEditArrow() { SendNamed(u"REQUESTEDITARROW"); }

void SendRequestEditSkill() { SendNamed(u"REQUESTEDITSKILL"); }

void SendEditItem(std::int32_t number) { SendNumber(u"EDITITEM", number); }

void SendEditNpc(std::int32_t number) { SendNumber(u"EDITNPC", number); }

void SendEditShop(std::int32_t number) { SendNumber(u"EDITSHOP", number); }

void SendEditSpell(std::int32_t number) { SendNumber(u"EDITSPELL", number); }

void SendEditEmoticon(std::int32_t number) { SendNumber(u"EDITEMOTICON", number); }

void SendEditArrow(std::int32_t number) { SendNumber(u"EDITARROW", number); }

void SendMapReport() { SendNamed(u"mapreport"); }

void SendSilenciar(const QString& name) { SendText(u"SILENCIAR", name); }

void SendHabilitar(const QString& name) { SendText(u"HABILITAR", name); }

void SendPlayerInfoRequest(const QString& name) { SendText(u"playerinforequest", name); }

void SendWeather(const QString& weather) { SendText(u"weather", weather); }

// Sends the current value of DayNight; this function does not change it.
void SendDayNightToggle() { SendNumber(u"GmTime", DayNight); }

// --- Bank, shop and guild -----------------------------------------------------------------------------------------

void SendBankDeposit(int slot, const QString& amount) {
  // The slot goes as a number and the amount as a text.
  OutgoingMessage(u"bankdeposit").addNumber(slot).addText(amount).send();
}

void SendBankWithdraw(int slot, const QString& amount) {
  OutgoingMessage(u"bankwithdraw").addNumber(slot).addText(amount).send();
}

void SendShopTradeRequest(std::int32_t page, std::int32_t offer) {
  // Page first, then offer.
  OutgoingMessage(u"traderequest").addNumber(page).addNumber(offer).send();
}

void SendFixItem(int slot) { SendNumber(u"fixitem", slot); }

void SendMakeGuild(const QString& name, const QString& guild) {
  OutgoingMessage(u"MAKEGUILD").addText(name).addText(guild).send();
}

void SendGuildTrainee(const QString& name) { SendText(u"GUILDTRAINEE", name); }

void SendGuildMember(const QString& name) { SendText(u"GUILDMEMBER", name); }

void SendGuildDisown(const QString& name) { SendText(u"GUILDDISOWN", name); }

void SendGuildChangeAccess(const QString& name, const QString& access) {
  OutgoingMessage(u"GUILDCHANGEACCESS").addText(name).addText(access).send();
}

void SendGuildLeave() { SendNamed(u"GUILDLEAVE"); }

// --- Mining, casino and fishing -----------------------------------------------------------------------------------

void SendMineria1(int pick) { SendNumber(u"mineria1", pick); }

void SendMineria2(std::int32_t token) { SendNumber(u"mineria2", token); }

void SendCasino1(std::int64_t bet) { SendNumber(u"casino1", bet); }

void SendPesca1() { SendNamed(u"pesca1"); }

void SendComienzaPesca(int fish) { SendNumber(u"comienzapesca", fish); }

void SendPescar(std::int32_t token) {
  // The text "pescar" follows the message name as its first field, then the token.
  OutgoingMessage(u"pesca_acciones_generales").addText(u"pescar").addNumber(token).send();
}

// --- Saving a definition record -----------------------------------------------------------------------------------

void SendMapData() {
  // The map sent is the local player's current map, not one the caller chooses.
  const std::int32_t number = GetPlayerMap(LocalPlayerIndex);
  // A number MapRecords does not hold sends nothing, so AddMapFields only ever reads an existing
  // record.
  if (!MapRecords.contains(number)) {
    return;
  }
  OutgoingMessage message(u"MAPDATA");
  message.addNumber(number);
  // The number goes before the record's fields; each Save sender below keeps the same shape of
  // name, number, fields.
  AddMapFields(message, MapRecords(number));
  message.send();
}

void SendSaveItem(std::int32_t number) {
  // Like SendMapData but for a number the caller chooses; a number Items does not hold sends
  // nothing.
  if (!Items.contains(number)) {
    return;
  }
  OutgoingMessage message(u"SAVEITEM");
  message.addNumber(number);
  AddItemFields(message, Items(number));
  message.send();
}

void SendSaveNpc(std::int32_t number) {
  if (!Npcs.contains(number)) {
    return;
  }
  OutgoingMessage message(u"SAVENPC");
  message.addNumber(number);
  AddNpcFields(message, Npcs(number));
  message.send();
}

void SendSaveShop(std::int32_t number) {
  if (!Shops.contains(number)) {
    return;
  }
  OutgoingMessage message(u"SAVESHOP");
  message.addNumber(number);
  AddShopFields(message, Shops(number));
  message.send();
}

void SendSaveSpell(std::int32_t number) {
  if (!Spells.contains(number)) {
    return;
  }
  OutgoingMessage message(u"SAVESPELL");
  message.addNumber(number);
  AddSpellFields(message, Spells(number));
  message.send();
}

void SendSaveEmoticon(std::int32_t number) {
  if (!Emoticons.contains(number)) {
    return;
  }
  OutgoingMessage message(u"SAVEEMOTICON");
  message.addNumber(number);
  AddEmoticonFields(message, Emoticons(number));
  message.send();
}

void SendSaveArrow(std::int32_t number) {
  if (!Arrows.contains(number)) {
    return;
  }
  OutgoingMessage message(u"SAVEARROW");
  message.addNumber(number);
  AddArrowFields(message, Arrows(number));
  message.send();
}

void SendSaveSkill(std::int32_t number) {
  if (!Skills.contains(number)) {
    return;
  }
  OutgoingMessage message(u"SAVESKILL");
  message.addNumber(number);
  AddSkillFields(message, Skills(number));
  message.send();
}

void SendEditQuest(std::int32_t number, const Quest& quest) {
  // The check is on the number, but the fields come from the `quest` argument rather than
  // Quests(number), so the caller's copy is what is sent, whatever Quests holds.
  if (!Quests.contains(number)) {
    return;
  }
  OutgoingMessage message(u"quest");
  // The text "editar" goes first, then the number, then the quest's fields.
  message.addText(u"editar").addNumber(number);
  AddQuestFields(message, quest);
  message.send();
}

void SendUpdateClass(const ClassUpdate& update) {
  // Sends nothing for an index Classes does not hold; no other field is checked.
  if (!Classes.contains(update.index)) {
    return;
  }
  // Fields in order: index, name, description, male and female sprite, start map and position,
  // then the five stats.
  OutgoingMessage(u"update_class")
      .addNumber(update.index)
      .addText(update.name)
      .addText(update.description)
      .addNumber(update.maleSprite)
      .addNumber(update.femaleSprite)
      .addNumber(update.startMap)
      .addNumber(update.startX)
      .addNumber(update.startY)
      .addNumber(update.str)
      .addNumber(update.def)
      .addNumber(update.magi)
      .addNumber(update.speed)
      .addNumber(update.luck)
      .send();
}
