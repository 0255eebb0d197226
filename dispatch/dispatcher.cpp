/*
 * Maps every server message name to its handler in one fixed table and passes each received
 * message through a dispatcher built from it. InstallServerMessageHandler points core's receive
 * side at HandleServerMessage, which builds one MessageDispatcher from ServerMessageRoutes on the
 * first message and reuses it for every later one. A route holds a name, how that name is
 * compared, the handler and, for handlers that may stop in a modal window or message box, a
 * predicate that decides this per message from its fields. Three such predicates are defined here:
 * one that always answers yes, one for quests and one for sprite changes.
 */
#include "dispatch/dispatcher.h"

#include "core/connection.h"
#include "core/fieldreader.h"
#include "dispatch/handlers.h"
#include "dispatch/messagedispatcher.h"
#include "platform/movieplayer.h"
#include "platform/numbers.h"

namespace {

// The handlers that may show a modal window or a message box for a message of their name, and wait there.
bool Waits(const FieldReader& /*fields*/) { return true; }

// Of the quest messages, only the opening one shows the quest window.
bool QuestWaits(const FieldReader& fields) { return fields.field(1) == u"abrir"; }

// Only a flag that reads as 1 asks before "buysprite"; any other value sends it at once.
bool SpriteChangeWaits(const FieldReader& fields) {
  // Field 1 goes through LeadingNumber and then half-to-even rounding before the comparison, so a
  // value that ends up exactly 0.5 rounds to 0 and one of 1.5 rounds to 2, and neither waits; only
  // a value that rounds to exactly 1 makes the handler wait.
  return platform::RoundHalfEven(platform::LeadingNumber(fields.field(1))) == 1;
}

}  // namespace

// Thirteen exact-match routes come first, then the AnyCase ones. An AnyCase route is compared with
// the received name after lower-casing, so its own name must be written in lower case or it can
// never match. The six chat names all route to HandleChatMessage. The generic Waits is attached to
// alertmsg, plainmsg, openbank, prompt, the three abrir messages and the edit messages of items,
// NPCs, shops, spells, emoticons and arrows, but not to editskill or editmap.
const std::vector<MessageRoute>& ServerMessageRoutes() {
  // A function-local static, so the vector is built once on the first call, with initialisation
  // the language makes thread-safe, and lives until the program ends; every call returns that same
  // vector.
  static const std::vector<MessageRoute> routes = {
      // The older names, compared exactly.
      {QStringLiteral("mensaje"), NameMatch::Exact, &HandleMensaje},
      {QStringLiteral("kickear"), NameMatch::Exact, &HandleKickear},
      {QStringLiteral("updater"), NameMatch::Exact, &HandleUpdater},
      {QStringLiteral("quest"), NameMatch::Exact, &HandleQuest, &QuestWaits},
      {QStringLiteral("abrirmineria"), NameMatch::Exact, &HandleAbrirMineria, &Waits},
      {QStringLiteral("mensajesmineria"), NameMatch::Exact, &HandleMensajesMineria},
      {QStringLiteral("mineria1"), NameMatch::Exact, &HandleMineria1},
      {QStringLiteral("abrircasino"), NameMatch::Exact, &HandleAbrirCasino, &Waits},
      {QStringLiteral("mensajescasino"), NameMatch::Exact, &HandleMensajesCasino},
      {QStringLiteral("abrirpesca"), NameMatch::Exact, &HandleAbrirPesca, &Waits},
      {QStringLiteral("pesca2"), NameMatch::Exact, &HandlePesca2},
      {QStringLiteral("mensajespesca"), NameMatch::Exact, &HandleMensajesPesca},
      {QStringLiteral("pesca_acciones_generales"), NameMatch::Exact, &HandlePescaAccionesGenerales},
      // Compared after lower-casing the received name.
      {QStringLiteral("maxinfo"), NameMatch::AnyCase, &HandleMaxInfo},
      {QStringLiteral("itemworn"), NameMatch::AnyCase, &HandleItemWorn},
      {QStringLiteral("npchp"), NameMatch::AnyCase, &HandleNpcHp},
      {QStringLiteral("attributenpchp"), NameMatch::AnyCase, &HandleAttributeNpcHp},
      {QStringLiteral("alertmsg"), NameMatch::AnyCase, &HandleAlertMsg, &Waits},
      {QStringLiteral("plainmsg"), NameMatch::AnyCase, &HandlePlainMsg, &Waits},
      {QStringLiteral("allchars"), NameMatch::AnyCase, &HandleAllChars},
      {QStringLiteral("loginok"), NameMatch::AnyCase, &HandleLoginOk},
      {QStringLiteral("profile"), NameMatch::AnyCase, &HandleProfile},
      {QStringLiteral("newcharclasses"), NameMatch::AnyCase, &HandleNewCharClasses},
      {QStringLiteral("classdata"), NameMatch::AnyCase, &HandleClassData},
      {QStringLiteral("classesdata"), NameMatch::AnyCase, &HandleClassesData},
      {QStringLiteral("ingame"), NameMatch::AnyCase, &HandleInGame},
      {QStringLiteral("playerinv"), NameMatch::AnyCase, &HandlePlayerInv},
      {QStringLiteral("playerinvupdate"), NameMatch::AnyCase, &HandlePlayerInvUpdate},
      {QStringLiteral("playerworneq"), NameMatch::AnyCase, &HandlePlayerWornEq},
      {QStringLiteral("playerbank"), NameMatch::AnyCase, &HandlePlayerBank},
      {QStringLiteral("playerbankupdate"), NameMatch::AnyCase, &HandlePlayerBankUpdate},
      {QStringLiteral("openbank"), NameMatch::AnyCase, &HandleOpenBank, &Waits},
      {QStringLiteral("bankmsg"), NameMatch::AnyCase, &HandleBankMsg},
      {QStringLiteral("playerpoints"), NameMatch::AnyCase, &HandlePlayerPoints},
      {QStringLiteral("playerhp"), NameMatch::AnyCase, &HandlePlayerHp},
      {QStringLiteral("playermp"), NameMatch::AnyCase, &HandlePlayerMp},
      {QStringLiteral("mapmsg2"), NameMatch::AnyCase, &HandleMapMsg2},
      {QStringLiteral("playersp"), NameMatch::AnyCase, &HandlePlayerSp},
      {QStringLiteral("playerstatspacket"), NameMatch::AnyCase, &HandlePlayerStatsPacket},
      {QStringLiteral("playerdata"), NameMatch::AnyCase, &HandlePlayerData},
      {QStringLiteral("playermove"), NameMatch::AnyCase, &HandlePlayerMove},
      {QStringLiteral("npcmove"), NameMatch::AnyCase, &HandleNpcMove},
      {QStringLiteral("attributenpcmove"), NameMatch::AnyCase, &HandleAttributeNpcMove},
      {QStringLiteral("playerdir"), NameMatch::AnyCase, &HandlePlayerDir},
      {QStringLiteral("npcdir"), NameMatch::AnyCase, &HandleNpcDir},
      {QStringLiteral("attributenpcdir"), NameMatch::AnyCase, &HandleAttributeNpcDir},
      {QStringLiteral("playerxy"), NameMatch::AnyCase, &HandlePlayerXY},
      {QStringLiteral("attack"), NameMatch::AnyCase, &HandleAttack},
      {QStringLiteral("npcattack"), NameMatch::AnyCase, &HandleNpcAttack},
      {QStringLiteral("attributenpcattack"), NameMatch::AnyCase, &HandleAttributeNpcAttack},
      {QStringLiteral("checkformap"), NameMatch::AnyCase, &HandleCheckForMap},
      {QStringLiteral("mapdata"), NameMatch::AnyCase, &HandleMapData},
      {QStringLiteral("mapitemdata"), NameMatch::AnyCase, &HandleMapItemData},
      {QStringLiteral("mapnpcdata"), NameMatch::AnyCase, &HandleMapNpcData},
      {QStringLiteral("mapattributenpcdata"), NameMatch::AnyCase, &HandleMapAttributeNpcData},
      {QStringLiteral("mapdone"), NameMatch::AnyCase, &HandleMapDone},
      {QStringLiteral("saymsg"), NameMatch::AnyCase, &HandleChatMessage},
      {QStringLiteral("broadcastmsg"), NameMatch::AnyCase, &HandleChatMessage},
      {QStringLiteral("globalmsg"), NameMatch::AnyCase, &HandleChatMessage},
      {QStringLiteral("playermsg"), NameMatch::AnyCase, &HandleChatMessage},
      {QStringLiteral("mapmsg"), NameMatch::AnyCase, &HandleChatMessage},
      {QStringLiteral("adminmsg"), NameMatch::AnyCase, &HandleChatMessage},
      {QStringLiteral("spawnitem"), NameMatch::AnyCase, &HandleSpawnItem},
      {QStringLiteral("itemeditor"), NameMatch::AnyCase, &HandleItemEditor},
      {QStringLiteral("updateitem"), NameMatch::AnyCase, &HandleUpdateItem},
      {QStringLiteral("edititem"), NameMatch::AnyCase, &HandleEditItem, &Waits},
      {QStringLiteral("spawnnpc"), NameMatch::AnyCase, &HandleSpawnNpc},
      {QStringLiteral("spawnattributenpc"), NameMatch::AnyCase, &HandleSpawnAttributeNpc},
      {QStringLiteral("npcdead"), NameMatch::AnyCase, &HandleNpcDead},
      {QStringLiteral("attributenpcdead"), NameMatch::AnyCase, &HandleAttributeNpcDead},
      {QStringLiteral("npceditor"), NameMatch::AnyCase, &HandleNpcEditor},
      {QStringLiteral("updatenpc"), NameMatch::AnyCase, &HandleUpdateNpc},
      {QStringLiteral("editnpc"), NameMatch::AnyCase, &HandleEditNpc, &Waits},
      {QStringLiteral("mapkey"), NameMatch::AnyCase, &HandleMapKey},
      {QStringLiteral("editskill"), NameMatch::AnyCase, &HandleEditSkill},
      {QStringLiteral("updateskill"), NameMatch::AnyCase, &HandleUpdateSkill},
      {QStringLiteral("updateplayerskill"), NameMatch::AnyCase, &HandleUpdatePlayerSkill},
      {QStringLiteral("editmap"), NameMatch::AnyCase, &HandleEditMap},
      {QStringLiteral("shopeditor"), NameMatch::AnyCase, &HandleShopEditor},
      {QStringLiteral("updateshop"), NameMatch::AnyCase, &HandleUpdateShop},
      {QStringLiteral("editshop"), NameMatch::AnyCase, &HandleEditShop, &Waits},
      {QStringLiteral("spelleditor"), NameMatch::AnyCase, &HandleSpellEditor},
      {QStringLiteral("updatespell"), NameMatch::AnyCase, &HandleUpdateSpell},
      {QStringLiteral("editspell"), NameMatch::AnyCase, &HandleEditSpell, &Waits},
      {QStringLiteral("trade"), NameMatch::AnyCase, &HandleTrade},
      {QStringLiteral("spells"), NameMatch::AnyCase, &HandleSpells},
      {QStringLiteral("highindex"), NameMatch::AnyCase, &HandleHighIndex},
      {QStringLiteral("weather"), NameMatch::AnyCase, &HandleWeather},
      {QStringLiteral("time"), NameMatch::AnyCase, &HandleTime},
      {QStringLiteral("onlinelist"), NameMatch::AnyCase, &HandleOnlineList},
      {QStringLiteral("blitplayerdmg"), NameMatch::AnyCase, &HandleBlitPlayerDmg},
      {QStringLiteral("blitnpcdmg"), NameMatch::AnyCase, &HandleBlitNpcDmg},
      {QStringLiteral("ppchatting"), NameMatch::AnyCase, &HandlePpChatting},
      {QStringLiteral("qchat"), NameMatch::AnyCase, &HandleQChat},
      {QStringLiteral("sendchat"), NameMatch::AnyCase, &HandleSendChat},
      {QStringLiteral("sound"), NameMatch::AnyCase, &HandleSound},
      {QStringLiteral("spritechange"), NameMatch::AnyCase, &HandleSpriteChange, &SpriteChangeWaits},
      {QStringLiteral("changedir"), NameMatch::AnyCase, &HandleChangeDir},
      {QStringLiteral("flashevent"), NameMatch::AnyCase, &HandleFlashEvent},
      {QStringLiteral("prompt"), NameMatch::AnyCase, &HandlePrompt, &Waits},
      {QStringLiteral("emoticoneditor"), NameMatch::AnyCase, &HandleEmoticonEditor},
      {QStringLiteral("updateemoticon"), NameMatch::AnyCase, &HandleUpdateEmoticon},
      {QStringLiteral("editemoticon"), NameMatch::AnyCase, &HandleEditEmoticon, &Waits},
      {QStringLiteral("arroweditor"), NameMatch::AnyCase, &HandleArrowEditor},
      {QStringLiteral("updatearrow"), NameMatch::AnyCase, &HandleUpdateArrow},
      {QStringLiteral("editarrow"), NameMatch::AnyCase, &HandleEditArrow, &Waits},
      {QStringLiteral("checkarrows"), NameMatch::AnyCase, &HandleCheckArrows},
      {QStringLiteral("checksprite"), NameMatch::AnyCase, &HandleCheckSprite},
      {QStringLiteral("mapreport"), NameMatch::AnyCase, &HandleMapReport},
      {QStringLiteral("spellanim"), NameMatch::AnyCase, &HandleSpellAnim},
      {QStringLiteral("checkemoticons"), NameMatch::AnyCase, &HandleCheckEmoticons},
      {QStringLiteral("levelup"), NameMatch::AnyCase, &HandleLevelUp},
      {QStringLiteral("damagedisplay"), NameMatch::AnyCase, &HandleDamageDisplay},
      {QStringLiteral("itembreak"), NameMatch::AnyCase, &HandleItemBreak},
  };
  return routes;
}

void HandleServerMessage(const QString& text) {
  // Built from ServerMessageRoutes on the first message and reused for all later ones, so the
  // route table is fixed from then on.
  static const MessageDispatcher dispatcher(ServerMessageRoutes());
  // Hands the whole message, name and fields, to the dispatcher, which picks the route by name and
  // runs its handler.
  dispatcher.dispatch(text);
}

// Installs both hooks this layer needs from start-up: the receive-side handler and the movie log.
void InstallServerMessageHandler() {
  // A plain function pointer, so no object has to outlive the registration.
  SetServerMessageHandler(&HandleServerMessage);
  // A movie shown without its pictures is noted in the message log.
  platform::SetMovieLog(&AddToDebugLog);
}
