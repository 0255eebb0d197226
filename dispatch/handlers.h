#pragma once

// The handlers of the server's messages, one per message name (the six chat names share one), grouped by the
// file that holds them. Each reads its fields through the FieldReader and returns false when it refuses the
// message; a handler that refuses has changed nothing.

class FieldReader;

// handlers_login.cpp: login, update and game start.
bool HandleMensaje(FieldReader& fields);
bool HandleKickear(FieldReader& fields);
bool HandleUpdater(FieldReader& fields);
bool HandleMaxInfo(FieldReader& fields);
bool HandleAlertMsg(FieldReader& fields);
bool HandlePlainMsg(FieldReader& fields);
bool HandleAllChars(FieldReader& fields);
bool HandleLoginOk(FieldReader& fields);
bool HandleNewCharClasses(FieldReader& fields);
bool HandleClassData(FieldReader& fields);
bool HandleClassesData(FieldReader& fields);
bool HandleInGame(FieldReader& fields);
bool HandleHighIndex(FieldReader& fields);

// handlers_map.cpp: map transfer, items on the map and doors.
bool HandleCheckForMap(FieldReader& fields);
bool HandleMapData(FieldReader& fields);
bool HandleMapItemData(FieldReader& fields);
bool HandleMapNpcData(FieldReader& fields);
bool HandleMapAttributeNpcData(FieldReader& fields);
bool HandleMapDone(FieldReader& fields);
bool HandleSpawnItem(FieldReader& fields);
bool HandleMapKey(FieldReader& fields);

// handlers_characters.cpp: players and NPCs on the map.
bool HandleItemWorn(FieldReader& fields);
bool HandleNpcHp(FieldReader& fields);
bool HandleAttributeNpcHp(FieldReader& fields);
bool HandlePlayerData(FieldReader& fields);
bool HandlePlayerMove(FieldReader& fields);
bool HandleNpcMove(FieldReader& fields);
bool HandleAttributeNpcMove(FieldReader& fields);
bool HandlePlayerDir(FieldReader& fields);
bool HandleNpcDir(FieldReader& fields);
bool HandleAttributeNpcDir(FieldReader& fields);
bool HandlePlayerXY(FieldReader& fields);
bool HandleAttack(FieldReader& fields);
bool HandleNpcAttack(FieldReader& fields);
bool HandleAttributeNpcAttack(FieldReader& fields);
bool HandleSpawnNpc(FieldReader& fields);
bool HandleSpawnAttributeNpc(FieldReader& fields);
bool HandleNpcDead(FieldReader& fields);
bool HandleAttributeNpcDead(FieldReader& fields);
bool HandleChangeDir(FieldReader& fields);
bool HandleCheckSprite(FieldReader& fields);

// handlers_ownplayer.cpp: the own character and its status panel.
bool HandleProfile(FieldReader& fields);
bool HandlePlayerInv(FieldReader& fields);
bool HandlePlayerInvUpdate(FieldReader& fields);
bool HandlePlayerWornEq(FieldReader& fields);
bool HandlePlayerPoints(FieldReader& fields);
bool HandlePlayerHp(FieldReader& fields);
bool HandlePlayerMp(FieldReader& fields);
bool HandlePlayerSp(FieldReader& fields);
bool HandlePlayerStatsPacket(FieldReader& fields);
bool HandleUpdateSkill(FieldReader& fields);
bool HandleUpdatePlayerSkill(FieldReader& fields);
bool HandleSpells(FieldReader& fields);
bool HandleOnlineList(FieldReader& fields);

// handlers_effects.cpp: effects and combat feedback.
bool HandleMapMsg2(FieldReader& fields);
bool HandleWeather(FieldReader& fields);
bool HandleTime(FieldReader& fields);
bool HandleBlitPlayerDmg(FieldReader& fields);
bool HandleBlitNpcDmg(FieldReader& fields);
bool HandleSound(FieldReader& fields);
bool HandleCheckArrows(FieldReader& fields);
bool HandleSpellAnim(FieldReader& fields);
bool HandleCheckEmoticons(FieldReader& fields);
bool HandleLevelUp(FieldReader& fields);
bool HandleDamageDisplay(FieldReader& fields);
bool HandleItemBreak(FieldReader& fields);

// handlers_bank.cpp: the bank, the shop and the server's dialogs.
bool HandlePlayerBank(FieldReader& fields);
bool HandlePlayerBankUpdate(FieldReader& fields);
bool HandleOpenBank(FieldReader& fields);
bool HandleBankMsg(FieldReader& fields);
bool HandleTrade(FieldReader& fields);
bool HandleSpriteChange(FieldReader& fields);
bool HandleFlashEvent(FieldReader& fields);
bool HandlePrompt(FieldReader& fields);

// handlers_chat.cpp: chat and private chat.
// "saymsg", "broadcastmsg", "globalmsg", "playermsg", "mapmsg" and "adminmsg".
bool HandleChatMessage(FieldReader& fields);
bool HandlePpChatting(FieldReader& fields);
bool HandleQChat(FieldReader& fields);
bool HandleSendChat(FieldReader& fields);

// handlers_games.cpp: quests and the mining, casino and fishing games.
bool HandleQuest(FieldReader& fields);
bool HandleAbrirMineria(FieldReader& fields);
bool HandleMensajesMineria(FieldReader& fields);
bool HandleMineria1(FieldReader& fields);
bool HandleAbrirCasino(FieldReader& fields);
bool HandleMensajesCasino(FieldReader& fields);
bool HandleAbrirPesca(FieldReader& fields);
bool HandlePesca2(FieldReader& fields);
bool HandleMensajesPesca(FieldReader& fields);
bool HandlePescaAccionesGenerales(FieldReader& fields);

// handlers_editors.cpp: the administrators' editor data.
bool HandleItemEditor(FieldReader& fields);
bool HandleUpdateItem(FieldReader& fields);
bool HandleEditItem(FieldReader& fields);
bool HandleNpcEditor(FieldReader& fields);
bool HandleUpdateNpc(FieldReader& fields);
bool HandleEditNpc(FieldReader& fields);
bool HandleEditSkill(FieldReader& fields);
bool HandleEditMap(FieldReader& fields);
bool HandleShopEditor(FieldReader& fields);
bool HandleUpdateShop(FieldReader& fields);
bool HandleEditShop(FieldReader& fields);
bool HandleSpellEditor(FieldReader& fields);
bool HandleUpdateSpell(FieldReader& fields);
bool HandleEditSpell(FieldReader& fields);
bool HandleEmoticonEditor(FieldReader& fields);
bool HandleUpdateEmoticon(FieldReader& fields);
bool HandleEditEmoticon(FieldReader& fields);
bool HandleArrowEditor(FieldReader& fields);
bool HandleUpdateArrow(FieldReader& fields);
bool HandleEditArrow(FieldReader& fields);
bool HandleMapReport(FieldReader& fields);
