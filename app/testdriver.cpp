#include "app/testdriver.h"

#include "core/player.h"
#include "core/tables.h"
#include "frontend/frmnewaccount.h"
#include "frontend/frmnewchar.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/frmupdater.h"
#include "editors/frmadmin.h"
#include "editors/frmeditarrows.h"
#include "editors/frmemoticoneditor.h"
#include "editors/frmindex.h"
#include "editors/frmitemeditor.h"
#include "editors/frmnpceditor.h"
#include "editors/frmshopeditor.h"
#include "editors/frmspelleditor.h"
#include "editors/frmmapreport.h"
#include "editors/frmclasschooser.h"
#include "editors/frmclasseditor.h"
#include "editors/frmeditskill.h"
#include "editors/frmquestchooser.h"
#include "editors/frmquesteditar.h"
#include "editors/frmskill.h"
#include "frontend/frmflash.h"
#include "gamewindow/frmbank.h"
#include "gamewindow/frmbugandsuggest.h"
#include "gamewindow/frmfixitem.h"
#include "gamewindow/frmtrade.h"
#include "gamewindow/frmcasino.h"
#include "gamewindow/frmmineria.h"
#include "gamewindow/frmpesca.h"
#include "gamewindow/frmplayerchat.h"
#include "gamewindow/frmquest.h"
#include "gamewindow/frmguild.h"
#include "gamewindow/frmhelp.h"
#include "gamewindow/frmproblem.h"
#include "gamewindow/frmsalir.h"
#include "gamewindow/frmsolvane.h"
#include "mapeditor/frmattributes.h"
#include "mapeditor/frmmapeditor.h"
#include "mapeditor/frmmapproperties.h"
#include "mapeditor/frmmapwarp.h"
#include "mapeditor/frmmapitem.h"
#include "mapeditor/frmmapkey.h"
#include "mapeditor/frmkeyopen.h"
#include "mapeditor/frmshop.h"
#include "mapeditor/frmbclass.h"
#include "mapeditor/frmarena.h"
#include "mapeditor/frmsound.h"
#include "mapeditor/frmspritechange.h"
#include "mapeditor/frmsign.h"
#include "mapeditor/frmnotice.h"
#include "mapeditor/frmclasschange.h"
#include "mapeditor/frmscript.h"
#include "mapeditor/frmnpcspawn.h"
#include "mapeditor/frmquesteditor.h"
#include "platform/dialogs.h"
#include "platform/windowing.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QApplication>
#include <QAbstractButton>
#include <QAction>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTimer>

namespace {

// --- What a command can name --------------------------------------------------------------------------------------

struct NamedWidget {
  QString name;
  // Null while the window is not loaded: looking a window up must never load it.
  std::function<QWidget*()> find;
};

template <class Form>
NamedWidget Window(const char* name) {
  return {QString::fromLatin1(name), []() -> QWidget* { return Form::isLoaded() ? &Form::get() : nullptr; }};
}

template <class Form, class Widget>
NamedWidget Member(const char* name, Widget* Form::*member) {
  return {QString::fromLatin1(name),
          [member]() -> QWidget* { return Form::isLoaded() ? Form::get().*member : nullptr; }};
}

// The name a test uses is the window's or control's own, so it is spelt once, here.
// One control of an array of them, named as the game names it: "frmPesca.Pez(2)".
template <class Form, class Widget, std::size_t N>
NamedWidget Element(const char* name, std::array<Widget*, N> Form::*member, std::size_t i) {
  return {QStringLiteral("%1(%2)").arg(QLatin1StringView(name)).arg(i), [member, i]() -> QWidget* {
            return Form::isLoaded() ? (Form::get().*member).at(i) : nullptr;
          }};
}

template <class Form, class Widget, std::size_t N>
std::vector<NamedWidget> Elements(const char* name, std::array<Widget*, N> Form::*member) {
  std::vector<NamedWidget> all;
  for (std::size_t i = 0; i < N; ++i) {
    all.push_back(Element(name, member, i));
  }
  return all;
}

#define WINDOW(form) Window<form>(#form)
#define CONTROL(form, member) Member<form>(#form "." #member, &form::member)
#define CONTROLS(form, member) Elements<form>(#form "." #member, &form::member)

const std::vector<NamedWidget>& Names() {
  static const std::vector<NamedWidget> names = {
      WINDOW(frmUpdater),
      CONTROL(frmUpdater, Command1),
      CONTROL(frmUpdater, lblEstado),
      WINDOW(frmSendGetData),
      CONTROL(frmSendGetData, lblStatus),
      CONTROL(frmSendGetData, lblss),
      CONTROL(frmSendGetData, Picture1),
      CONTROL(frmSendGetData, picLogin),
      CONTROL(frmSendGetData, picNewAccount),
      CONTROL(frmSendGetData, Picture2),
      CONTROL(frmSendGetData, txtName),
      CONTROL(frmSendGetData, txtPassword),
      CONTROL(frmSendGetData, picConnect),
      CONTROL(frmSendGetData, Picture4),
      CONTROL(frmSendGetData, lstChars),
      CONTROL(frmSendGetData, picUseChar),
      CONTROL(frmSendGetData, picNewChar),
      CONTROL(frmSendGetData, picDelChar),
      WINDOW(frmNewAccount),
      CONTROL(frmNewAccount, txtName),
      CONTROL(frmNewAccount, txtPassword),
      CONTROL(frmNewAccount, txtPassword2),
      CONTROL(frmNewAccount, picConnect),
      CONTROL(frmNewAccount, picCancel),
      WINDOW(frmNewChar),
      CONTROL(frmNewChar, txtName),
      CONTROL(frmNewChar, optMale),
      CONTROL(frmNewChar, optFemale),
      CONTROL(frmNewChar, cmbClass),
      CONTROL(frmNewChar, picAddChar),
      WINDOW(frmSolvane),
      CONTROL(frmSolvane, picScreen),
      CONTROL(frmSolvane, txtMyTextBox),
      CONTROL(frmSolvane, txtChat),
      CONTROL(frmSolvane, lblHP),
      CONTROL(frmSolvane, lblMP),
      CONTROL(frmSolvane, lblSP),
      CONTROL(frmSolvane, lblEXP),
      CONTROL(frmSolvane, Picture11),
      CONTROL(frmSolvane, Picture13),
      CONTROL(frmSolvane, Picture15),
      CONTROL(frmSolvane, Picture16),
      CONTROL(frmSolvane, lblLevel),
      CONTROL(frmSolvane, lblPoints),
      CONTROL(frmSolvane, lblSTR),
      CONTROL(frmSolvane, lblDEF),
      CONTROL(frmSolvane, lblMAGI),
      CONTROL(frmSolvane, lblSPEED),
      CONTROL(frmSolvane, lblSuerte),
      CONTROL(frmSolvane, Lbrann),
      CONTROL(frmSolvane, AddStr),
      CONTROL(frmSolvane, AddDef),
      CONTROL(frmSolvane, AddMagi),
      CONTROL(frmSolvane, AddSpeed),
      CONTROL(frmSolvane, AddSuerte),
      CONTROL(frmSolvane, lblFuerza),
      CONTROL(frmSolvane, lbldefensa),
      CONTROL(frmSolvane, lblmagia),
      CONTROL(frmSolvane, lblintelige),
      CONTROL(frmSolvane, lblSue),
      CONTROL(frmSolvane, picInv3),
      CONTROL(frmSolvane, picEquip),
      CONTROL(frmSolvane, picPlayerSpells),
      CONTROL(frmSolvane, picWhosOnline),
      CONTROL(frmSolvane, picSkills),
      CONTROL(frmSolvane, itmDesc),
      CONTROL(frmSolvane, Picture17),
      CONTROL(frmSolvane, playername1),
      CONTROL(frmSolvane, txtProfile),
      CONTROL(frmSolvane, ProfileText),
      CONTROL(frmSolvane, Label16),
      CONTROL(frmSolvane, Label17),
      CONTROL(frmSolvane, lstSpells),
      CONTROL(frmSolvane, lstOnline),
      CONTROL(frmSolvane, lvSkills),
      CONTROL(frmSolvane, lblSkillInfo),
      CONTROL(frmSolvane, picSkillInfo),
      CONTROL(frmSolvane, lblSkillName),
      CONTROL(frmSolvane, lblSkillDesc),
      CONTROL(frmSolvane, lblSkillStatus),
      CONTROL(frmSolvane, shpSkillEmpty),
      CONTROL(frmSolvane, shpSkillFull),
      CONTROL(frmSolvane, Label1),
      CONTROL(frmSolvane, picGuildAdmin),
      CONTROL(frmSolvane, Label20),
      CONTROL(frmSolvane, txtName),
      CONTROL(frmSolvane, Label12),
      CONTROL(frmSolvane, txtAccess),
      CONTROL(frmSolvane, Label11),
      CONTROL(frmSolvane, cmdTrainee),
      CONTROL(frmSolvane, cmdMember),
      CONTROL(frmSolvane, cmdAccess),
      CONTROL(frmSolvane, cmdDisown),
      CONTROL(frmSolvane, Label21),
      CONTROL(frmSolvane, lblGuild),
      CONTROL(frmSolvane, Label22),
      CONTROL(frmSolvane, lblRank),
      CONTROL(frmSolvane, Command30),
      CONTROL(frmSolvane, Command2),
      CONTROL(frmSolvane, picOptions),
      CONTROL(frmSolvane, Command1),
      CONTROL(frmSolvane, Label6),
      CONTROL(frmSolvane, scrlBltText),
      CONTROL(frmSolvane, lblLines),
      CONTROL(frmSolvane, chkbubblebar),
      CONTROL(frmSolvane, chknpcbar),
      CONTROL(frmSolvane, chknpcname),
      CONTROL(frmSolvane, chkplayerbar),
      CONTROL(frmSolvane, chkplayername),
      CONTROL(frmSolvane, chknpcdamage),
      CONTROL(frmSolvane, chkplayerdamage),
      CONTROL(frmSolvane, chkmusic),
      CONTROL(frmSolvane, chksound),
      CONTROL(frmSolvane, chkAutoScroll),
      CONTROL(frmSolvane, salir),
      CONTROL(frmSolvane, mini),
      CONTROL(frmSolvane, lblWhosOnline),
      CONTROL(frmSolvane, lblSkills),
      CONTROL(frmSolvane, Label2),
      CONTROL(frmSolvane, Label7),
      CONTROL(frmSolvane, Label19),
      CONTROL(frmSolvane, Label8),
      CONTROL(frmSolvane, Label13),
      CONTROL(frmSolvane, ayuda),
      CONTROL(frmSolvane, Label3),
      CONTROL(frmSolvane, refre),
      WINDOW(frmSalir),
      CONTROL(frmSalir, Label1),
      CONTROL(frmSalir, Label2),
      WINDOW(frmProblem),
      CONTROL(frmProblem, lblMensaje),
      CONTROL(frmProblem, Label1),
      WINDOW(frmBugAndSuggest),
      CONTROL(frmBugAndSuggest, txtTitulo),
      CONTROL(frmBugAndSuggest, txtInfo),
      CONTROL(frmBugAndSuggest, Command1),
      WINDOW(frmHelp),
      CONTROL(frmHelp, lstBasics),
      CONTROL(frmHelp, lstChat),
      CONTROL(frmHelp, lstGuildParty),
      CONTROL(frmHelp, lstAdmin),
      CONTROL(frmHelp, Label1),
      CONTROL(frmHelp, Label2),
      CONTROL(frmHelp, Label3),
      CONTROL(frmHelp, Label4),
      CONTROL(frmHelp, Label5),
      WINDOW(frmGuild),
      CONTROL(frmGuild, Label2),
      CONTROL(frmGuild, txtName),
      CONTROL(frmGuild, Label3),
      CONTROL(frmGuild, txtGuild),
      CONTROL(frmGuild, Command1),
      CONTROL(frmGuild, picCancel),
      WINDOW(frmMapEditor),
      CONTROL(frmMapEditor, scrlPicture),
      CONTROL(frmMapEditor, picBack),
      CONTROL(frmMapEditor, picBackSelect),
      CONTROL(frmMapEditor, shpSelected),
      WINDOW(frmAttributes),
      CONTROL(frmAttributes, fraLayers),
      CONTROL(frmAttributes, optGround),
      CONTROL(frmAttributes, optMask),
      CONTROL(frmAttributes, optAnim),
      CONTROL(frmAttributes, optMask2),
      CONTROL(frmAttributes, optM2Anim),
      CONTROL(frmAttributes, optFringe),
      CONTROL(frmAttributes, optFAnim),
      CONTROL(frmAttributes, optFringe2),
      CONTROL(frmAttributes, optF2Anim),
      CONTROL(frmAttributes, cmdClear),
      CONTROL(frmAttributes, fraAttribs),
      CONTROL(frmAttributes, optBlocked),
      CONTROL(frmAttributes, optWarp),
      CONTROL(frmAttributes, optItem),
      CONTROL(frmAttributes, optNpcAvoid),
      CONTROL(frmAttributes, optKey),
      CONTROL(frmAttributes, optKeyOpen),
      CONTROL(frmAttributes, optHeal),
      CONTROL(frmAttributes, optKill),
      CONTROL(frmAttributes, optShop),
      CONTROL(frmAttributes, optCBlock),
      CONTROL(frmAttributes, optArena),
      CONTROL(frmAttributes, optSound),
      CONTROL(frmAttributes, optSprite),
      CONTROL(frmAttributes, optSign),
      CONTROL(frmAttributes, optDoor),
      CONTROL(frmAttributes, optNotice),
      CONTROL(frmAttributes, optChest),
      CONTROL(frmAttributes, optClassChange),
      CONTROL(frmAttributes, optScripted),
      CONTROL(frmAttributes, optNPC),
      CONTROL(frmAttributes, optBank),
      CONTROL(frmAttributes, optCasino),
      CONTROL(frmAttributes, optPesca),
      CONTROL(frmAttributes, optMineria),
      CONTROL(frmAttributes, optQuest),
      CONTROL(frmAttributes, cmdClear2),
      WINDOW(frmIndex),
      CONTROL(frmIndex, lstIndex),
      CONTROL(frmIndex, cmdOk),
      CONTROL(frmIndex, cmdCancel),
      WINDOW(frmMapReport),
      CONTROL(frmMapReport, lstIndex),
      WINDOW(frmadmin),
      CONTROL(frmadmin, btnBan),
      CONTROL(frmadmin, btnWarpMeTo),
      CONTROL(frmadmin, btnKick),
      CONTROL(frmadmin, btnSetAccess),
      CONTROL(frmadmin, txtAccess),
      CONTROL(frmadmin, txtPlayer),
      CONTROL(frmadmin, btnLOC),
      CONTROL(frmadmin, btnRespawn),
      CONTROL(frmadmin, btnWarpto),
      CONTROL(frmadmin, txtMap),
      CONTROL(frmadmin, btnSprite),
      CONTROL(frmadmin, btnPlayerSprite),
      CONTROL(frmadmin, txtSprite),
      CONTROL(frmadmin, btnClassEditor),
      CONTROL(frmadmin, btnMapeditor),
      CONTROL(frmadmin, btneditspell),
      CONTROL(frmadmin, btnedititem),
      CONTROL(frmadmin, btnEditShops),
      CONTROL(frmadmin, tnEditNPC),
      CONTROL(frmadmin, tnEditArrow),
      CONTROL(frmadmin, tnEditEmoticon),
      CONTROL(frmadmin, Command1),
      CONTROL(frmadmin, btnclose),
      WINDOW(frmCasino),
      CONTROL(frmCasino, Label1),
      CONTROL(frmCasino, Label2),
      CONTROL(frmCasino, lblCantidad),
      CONTROL(frmCasino, Command1),
      CONTROL(frmCasino, Command2),
      CONTROL(frmCasino, Command3),
      CONTROL(frmCasino, Command4),
      CONTROL(frmCasino, Command5),
      CONTROL(frmCasino, Command6),
      CONTROL(frmCasino, lblComenta),
      CONTROL(frmCasino, btApostar),
      CONTROL(frmCasino, lblEstado),
      CONTROL(frmCasino, Label3),
      WINDOW(frmPesca),
      CONTROL(frmPesca, lblEstado),
      CONTROL(frmPesca, Label1),
      WINDOW(frmMineria),
      CONTROL(frmMineria, lblEstado),
      CONTROL(frmMineria, lblCerrar),
      WINDOW(frmQuest),
      CONTROL(frmQuest, lblTitulo),
      CONTROL(frmQuest, txtDescripcion),
      CONTROL(frmQuest, lblEstado),
      CONTROL(frmQuest, lblClose),
      WINDOW(frmPlayerChat),
      CONTROL(frmPlayerChat, Label1),
      CONTROL(frmPlayerChat, Label2),
      CONTROL(frmPlayerChat, txtChat),
      CONTROL(frmPlayerChat, txtSay),
      CONTROL(frmPlayerChat, Label24),
      WINDOW(frmBank),
      CONTROL(frmBank, lblBank),
      CONTROL(frmBank, lstInventory),
      CONTROL(frmBank, lstBank),
      CONTROL(frmBank, Label1),
      CONTROL(frmBank, Label2),
      CONTROL(frmBank, Label3),
      CONTROL(frmBank, lblMsg),
      WINDOW(frmTrade),
      CONTROL(frmTrade, shpSelect),
      CONTROL(frmTrade, shopType),
      CONTROL(frmTrade, lblDeal),
      CONTROL(frmTrade, picFixItems),
      CONTROL(frmTrade, picCancel),
      CONTROL(frmTrade, descName),
      CONTROL(frmTrade, descQuantity),
      CONTROL(frmTrade, descStr),
      CONTROL(frmTrade, descDef),
      CONTROL(frmTrade, descSpeed),
      CONTROL(frmTrade, descAStr),
      CONTROL(frmTrade, descADef),
      CONTROL(frmTrade, descAMagi),
      CONTROL(frmTrade, descASpeed),
      CONTROL(frmTrade, descHp),
      CONTROL(frmTrade, descMp),
      CONTROL(frmTrade, descSp),
      CONTROL(frmTrade, descAExp),
      CONTROL(frmTrade, desc),
      CONTROL(frmTrade, lblTradeFor),
      CONTROL(frmTrade, lblQuantity),
      WINDOW(frmFixItem),
      CONTROL(frmFixItem, cmbItem),
      CONTROL(frmFixItem, chkFix),
      CONTROL(frmFixItem, picCancel),
      WINDOW(frmFlash),
      CONTROL(frmFlash, Label1),
      WINDOW(frmShopEditor),
      CONTROL(frmShopEditor, txtName),
      CONTROL(frmShopEditor, txtJoinSay),
      CONTROL(frmShopEditor, txtLeaveSay),
      CONTROL(frmShopEditor, chkFixesItems),
      CONTROL(frmShopEditor, cmbItemGive),
      CONTROL(frmShopEditor, txtItemGiveValue),
      CONTROL(frmShopEditor, cmbItemGet),
      CONTROL(frmShopEditor, txtItemGetValue),
      CONTROL(frmShopEditor, cmdPrecioDefecto),
      CONTROL(frmShopEditor, cmdUpdate),
      CONTROL(frmShopEditor, tabPages),
      CONTROL(frmShopEditor, cmdOk),
      CONTROL(frmShopEditor, cmdCancel),
      WINDOW(frmSpellEditor),
      CONTROL(frmSpellEditor, txtName),
      CONTROL(frmSpellEditor, cmbClassReq),
      CONTROL(frmSpellEditor, lblLevelReq),
      CONTROL(frmSpellEditor, scrlLevelReq),
      CONTROL(frmSpellEditor, lblCost),
      CONTROL(frmSpellEditor, scrlCost),
      CONTROL(frmSpellEditor, cmbType),
      CONTROL(frmSpellEditor, lblVitalMod),
      CONTROL(frmSpellEditor, scrlVitalMod),
      CONTROL(frmSpellEditor, lblSound),
      CONTROL(frmSpellEditor, scrlSound),
      CONTROL(frmSpellEditor, lblRange),
      CONTROL(frmSpellEditor, scrlRange),
      CONTROL(frmSpellEditor, lblSpellAnim),
      CONTROL(frmSpellEditor, scrlSpellAnim),
      CONTROL(frmSpellEditor, Command1),
      CONTROL(frmSpellEditor, picSpell),
      CONTROL(frmSpellEditor, lblSpellTime),
      CONTROL(frmSpellEditor, scrlSpellTime),
      CONTROL(frmSpellEditor, lblSpellDone),
      CONTROL(frmSpellEditor, scrlSpellDone),
      CONTROL(frmSpellEditor, chkArea),
      CONTROL(frmSpellEditor, cmdOk),
      CONTROL(frmSpellEditor, cmdCancel),
      WINDOW(frmEmoticonEditor),
      CONTROL(frmEmoticonEditor, lblEmoticon),
      CONTROL(frmEmoticonEditor, scrlEmoticon),
      CONTROL(frmEmoticonEditor, picEmoticon),
      CONTROL(frmEmoticonEditor, txtCommand),
      CONTROL(frmEmoticonEditor, cmdOk),
      CONTROL(frmEmoticonEditor, Command1),
      WINDOW(frmQuestChooser),
      CONTROL(frmQuestChooser, lstQuest),
      CONTROL(frmQuestChooser, Command1),
      CONTROL(frmQuestChooser, Command2),
      WINDOW(frmQuestEditar),
      CONTROL(frmQuestEditar, fraItemReq),
      CONTROL(frmQuestEditar, lblItemReq),
      CONTROL(frmQuestEditar, scrlItemReq),
      CONTROL(frmQuestEditar, fraQP),
      CONTROL(frmQuestEditar, lblQP),
      CONTROL(frmQuestEditar, scrlQP),
      CONTROL(frmQuestEditar, txtNombre),
      CONTROL(frmQuestEditar, txtDescripcion),
      CONTROL(frmQuestEditar, fraItemRec),
      CONTROL(frmQuestEditar, lblItemRec),
      CONTROL(frmQuestEditar, scrlItemRec),
      CONTROL(frmQuestEditar, lblCantidad),
      CONTROL(frmQuestEditar, scrlCantidad),
      CONTROL(frmQuestEditar, txtEstado1),
      CONTROL(frmQuestEditar, txtEstado2),
      CONTROL(frmQuestEditar, txtEstado3),
      CONTROL(frmQuestEditar, txtEstado4),
      CONTROL(frmQuestEditar, lblDesc),
      CONTROL(frmQuestEditar, cmdGuardar),
      CONTROL(frmQuestEditar, cmdCancelar),
      WINDOW(frmSkill),
      CONTROL(frmSkill, lstSkills),
      CONTROL(frmSkill, Command1),
      CONTROL(frmSkill, Command2),
      WINDOW(frmEditSkill),
      CONTROL(frmEditSkill, txtNombre),
      CONTROL(frmEditSkill, txtDescripcion),
      CONTROL(frmEditSkill, txtRange),
      CONTROL(frmEditSkill, txtMaxLevel),
      CONTROL(frmEditSkill, Command2),
      CONTROL(frmEditSkill, cmdAceptar),
      CONTROL(frmEditSkill, Command1),
      WINDOW(frmClassChooser),
      CONTROL(frmClassChooser, lstClass),
      CONTROL(frmClassChooser, cmdOk),
      WINDOW(frmClassEditor),
      CONTROL(frmClassEditor, txtNombre),
      CONTROL(frmClassEditor, txtDescripcion),
      CONTROL(frmClassEditor, picSpriteMasc),
      CONTROL(frmClassEditor, lblSpriteMasc),
      CONTROL(frmClassEditor, scrlMasc),
      CONTROL(frmClassEditor, picSpriteFem),
      CONTROL(frmClassEditor, lblSpriteFem),
      CONTROL(frmClassEditor, scrlFem),
      CONTROL(frmClassEditor, lblMapa),
      CONTROL(frmClassEditor, scrlMapa),
      CONTROL(frmClassEditor, txtX),
      CONTROL(frmClassEditor, txtY),
      CONTROL(frmClassEditor, cmdGuardar),
      WINDOW(frmEditArrows),
      CONTROL(frmEditArrows, txtName),
      CONTROL(frmEditArrows, lblArrow),
      CONTROL(frmEditArrows, scrlArrow),
      CONTROL(frmEditArrows, picArrows),
      CONTROL(frmEditArrows, lblRange),
      CONTROL(frmEditArrows, scrlRange),
      CONTROL(frmEditArrows, cmdOk),
      CONTROL(frmEditArrows, Command1),
      WINDOW(frmItemEditor),
      CONTROL(frmItemEditor, txtName),
      CONTROL(frmItemEditor, cmbType),
      CONTROL(frmItemEditor, picItems),
      CONTROL(frmItemEditor, VScroll1),
      CONTROL(frmItemEditor, picSelect),
      CONTROL(frmItemEditor, txtDesc),
      CONTROL(frmItemEditor, txtShopPrice),
      CONTROL(frmItemEditor, cmdOk),
      CONTROL(frmItemEditor, cmdCancel),
      CONTROL(frmItemEditor, scrlDurability),
      CONTROL(frmItemEditor, lblDurability),
      CONTROL(frmItemEditor, scrlStrength),
      CONTROL(frmItemEditor, lblStrength),
      CONTROL(frmItemEditor, scrlStrReq),
      CONTROL(frmItemEditor, scrlDefReq),
      CONTROL(frmItemEditor, scrlSpeedReq),
      CONTROL(frmItemEditor, scrlClassReq),
      CONTROL(frmItemEditor, scrlAccessReq),
      CONTROL(frmItemEditor, scrlAddHP),
      CONTROL(frmItemEditor, lblAddHP),
      CONTROL(frmItemEditor, scrlAddMP),
      CONTROL(frmItemEditor, lblAddMP),
      CONTROL(frmItemEditor, scrlAddSP),
      CONTROL(frmItemEditor, lblAddSP),
      CONTROL(frmItemEditor, scrlAddStr),
      CONTROL(frmItemEditor, lblAddStr),
      CONTROL(frmItemEditor, scrlAddDef),
      CONTROL(frmItemEditor, lblAddDef),
      CONTROL(frmItemEditor, scrlAddMagi),
      CONTROL(frmItemEditor, lblAddMagi),
      CONTROL(frmItemEditor, scrlAddSpeed),
      CONTROL(frmItemEditor, lblAddSpeed),
      CONTROL(frmItemEditor, scrlAddEXP),
      CONTROL(frmItemEditor, lblAddEXP),
      CONTROL(frmItemEditor, scrlAttackSpeed),
      CONTROL(frmItemEditor, lblAttackSpeed),
      CONTROL(frmItemEditor, chkBow),
      CONTROL(frmItemEditor, cmbBow),
      CONTROL(frmItemEditor, lblName),
      CONTROL(frmItemEditor, picBow),
      CONTROL(frmItemEditor, scrlVitalMod),
      CONTROL(frmItemEditor, lblVitalMod),
      CONTROL(frmItemEditor, scrlSpell),
      CONTROL(frmItemEditor, lblSpell),
      CONTROL(frmItemEditor, lblSpellName),
      WINDOW(frmNpcEditor),
      CONTROL(frmNpcEditor, txtName),
      CONTROL(frmNpcEditor, txtAttackSay),
      CONTROL(frmNpcEditor, scrlSprite),
      CONTROL(frmNpcEditor, lblSprite),
      CONTROL(frmNpcEditor, BigNpc),
      CONTROL(frmNpcEditor, scrlRange),
      CONTROL(frmNpcEditor, lblRange),
      CONTROL(frmNpcEditor, scrlSTR),
      CONTROL(frmNpcEditor, lblSTR),
      CONTROL(frmNpcEditor, scrlDEF),
      CONTROL(frmNpcEditor, lblDEF),
      CONTROL(frmNpcEditor, scrlSPEED),
      CONTROL(frmNpcEditor, scrlMAGI),
      CONTROL(frmNpcEditor, StartHP),
      CONTROL(frmNpcEditor, lblStartHP),
      CONTROL(frmNpcEditor, ExpGive),
      CONTROL(frmNpcEditor, lblExpGiven),
      CONTROL(frmNpcEditor, picSprite),
      CONTROL(frmNpcEditor, scrlDropItem),
      CONTROL(frmNpcEditor, lblItemName),
      CONTROL(frmNpcEditor, scrlNum),
      CONTROL(frmNpcEditor, lblNum),
      CONTROL(frmNpcEditor, scrlValue),
      CONTROL(frmNpcEditor, lblValue),
      CONTROL(frmNpcEditor, txtChance),
      CONTROL(frmNpcEditor, chkDay),
      CONTROL(frmNpcEditor, chkNight),
      CONTROL(frmNpcEditor, cmbBehavior),
      CONTROL(frmNpcEditor, txtSpawnSecs),
      CONTROL(frmNpcEditor, scrlSkill),
      CONTROL(frmNpcEditor, lblSkill),
      CONTROL(frmNpcEditor, txtSkillExp),
      CONTROL(frmNpcEditor, cmdOk),
      CONTROL(frmNpcEditor, cmdCancel),
      WINDOW(frmMapProperties),
      CONTROL(frmMapProperties, txtName),
      CONTROL(frmMapProperties, txtUp),
      CONTROL(frmMapProperties, txtRight),
      CONTROL(frmMapProperties, txtDown),
      CONTROL(frmMapProperties, txtLeft),
      CONTROL(frmMapProperties, chkIndoors),
      CONTROL(frmMapProperties, cmbMoral),
      CONTROL(frmMapProperties, txtBootMap),
      CONTROL(frmMapProperties, txtBootX),
      CONTROL(frmMapProperties, txtBootY),
      CONTROL(frmMapProperties, lstMusic),
      CONTROL(frmMapProperties, Command2),
      CONTROL(frmMapProperties, Command3),
      CONTROL(frmMapProperties, Command1),
      CONTROL(frmMapProperties, cmdOk),
      CONTROL(frmMapProperties, cmdCancel),
      WINDOW(frmMapWarp),
      CONTROL(frmMapWarp, txtMap),
      CONTROL(frmMapWarp, scrlX),
      CONTROL(frmMapWarp, lblX),
      CONTROL(frmMapWarp, scrlY),
      CONTROL(frmMapWarp, lblY),
      CONTROL(frmMapWarp, cmdOk),
      CONTROL(frmMapWarp, cmdCancel),
      WINDOW(frmMapItem),
      CONTROL(frmMapItem, lblName),
      CONTROL(frmMapItem, scrlItem),
      CONTROL(frmMapItem, lblItem),
      CONTROL(frmMapItem, scrlValue),
      CONTROL(frmMapItem, lblValue),
      CONTROL(frmMapItem, cmdOk),
      CONTROL(frmMapItem, cmdCancel),
      WINDOW(frmMapKey),
      CONTROL(frmMapKey, lblName),
      CONTROL(frmMapKey, scrlItem),
      CONTROL(frmMapKey, lblItem),
      CONTROL(frmMapKey, chkTake),
      CONTROL(frmMapKey, cmdOk),
      CONTROL(frmMapKey, cmdCancel),
      WINDOW(frmKeyOpen),
      CONTROL(frmKeyOpen, scrlX),
      CONTROL(frmKeyOpen, lblX),
      CONTROL(frmKeyOpen, scrlY),
      CONTROL(frmKeyOpen, lblY),
      CONTROL(frmKeyOpen, txtMsg),
      CONTROL(frmKeyOpen, cmdOk),
      CONTROL(frmKeyOpen, cmdCancel),
      WINDOW(frmShop),
      CONTROL(frmShop, lblNum),
      CONTROL(frmShop, scrlNum),
      CONTROL(frmShop, cmdOk),
      CONTROL(frmShop, cmdCancel),
      WINDOW(frmBClass),
      CONTROL(frmBClass, lblNum1),
      CONTROL(frmBClass, lblNum2),
      CONTROL(frmBClass, lblNum3),
      CONTROL(frmBClass, scrlNum1),
      CONTROL(frmBClass, scrlNum2),
      CONTROL(frmBClass, scrlNum3),
      CONTROL(frmBClass, cmdOk),
      CONTROL(frmBClass, cmdCancel),
      WINDOW(frmArena),
      CONTROL(frmArena, scrlNum1),
      CONTROL(frmArena, lblNum1),
      CONTROL(frmArena, scrlNum2),
      CONTROL(frmArena, lblNum2),
      CONTROL(frmArena, scrlNum3),
      CONTROL(frmArena, lblNum3),
      CONTROL(frmArena, cmdOk),
      CONTROL(frmArena, cmdCancel),
      WINDOW(frmSound),
      CONTROL(frmSound, lstSound),
      CONTROL(frmSound, cmdOk),
      CONTROL(frmSound, cmdCancel),
      WINDOW(frmSpriteChange),
      CONTROL(frmSpriteChange, picSprites),
      CONTROL(frmSpriteChange, scrlSprite),
      CONTROL(frmSpriteChange, lblSprite),
      CONTROL(frmSpriteChange, picSprite),
      CONTROL(frmSpriteChange, scrlItem),
      CONTROL(frmSpriteChange, lblItem),
      CONTROL(frmSpriteChange, scrlCost),
      CONTROL(frmSpriteChange, lblCost),
      CONTROL(frmSpriteChange, cmdOk),
      CONTROL(frmSpriteChange, cmdCancel),
      WINDOW(frmSign),
      CONTROL(frmSign, Line1),
      CONTROL(frmSign, Line2),
      CONTROL(frmSign, Line3),
      CONTROL(frmSign, cmdOk),
      CONTROL(frmSign, cmdCancel),
      WINDOW(frmNotice),
      CONTROL(frmNotice, Title),
      CONTROL(frmNotice, Text),
      CONTROL(frmNotice, lstSound),
      CONTROL(frmNotice, cmdOk),
      CONTROL(frmNotice, cmdCancel),
      WINDOW(frmClassChange),
      CONTROL(frmClassChange, lblReqClass),
      CONTROL(frmClassChange, scrlReqClass),
      CONTROL(frmClassChange, lblClass),
      CONTROL(frmClassChange, scrlClass),
      CONTROL(frmClassChange, cmdOk),
      CONTROL(frmClassChange, cmdCancel),
      WINDOW(frmScript),
      CONTROL(frmScript, lblScript),
      CONTROL(frmScript, scrlScript),
      CONTROL(frmScript, cmdOk),
      CONTROL(frmScript, cmdCancel),
      WINDOW(frmNPCSpawn),
      CONTROL(frmNPCSpawn, scrlNum),
      CONTROL(frmNPCSpawn, lblNum),
      CONTROL(frmNPCSpawn, scrlNum2),
      CONTROL(frmNPCSpawn, lblNum2),
      CONTROL(frmNPCSpawn, scrlNum3),
      CONTROL(frmNPCSpawn, lblNum3),
      CONTROL(frmNPCSpawn, Command2),
      CONTROL(frmNPCSpawn, Command1),
      WINDOW(frmQuestEditor),
      CONTROL(frmQuestEditor, scrlQuest),
      CONTROL(frmQuestEditor, lblNombre),
      CONTROL(frmQuestEditor, Command2),
      CONTROL(frmQuestEditor, Command1),
  };
  static const std::vector<NamedWidget> all = [] {
    std::vector<NamedWidget> list = names;
    for (std::vector<NamedWidget> elements : {
             CONTROLS(frmSolvane, picInv),
             CONTROLS(frmPesca, Pez),
             CONTROLS(frmPesca, Nombre),
             CONTROLS(frmPesca, Requerido),
             CONTROLS(frmPesca, itemRequerido),
             CONTROLS(frmMineria, picPico),
             CONTROLS(frmMineria, picPicoImagen),
             CONTROLS(frmMineria, lblPicoNombre),
             CONTROLS(frmMineria, lblPicoNivel),
             CONTROLS(frmTrade, picItem),
             CONTROLS(frmShopEditor, lstTradeItem),
             CONTROLS(frmClassEditor, txtStat),
             CONTROLS(frmMapProperties, cmbNpc),
             CONTROLS(frmMapProperties, Copy),
         }) {
      list.insert(list.end(), elements.begin(), elements.end());
    }
    // The shop's page tabs keep their own names, Label1 to Label6.
    for (std::size_t i = 0; i < 6; ++i) {
      list.push_back({QStringLiteral("frmTrade.Label%1").arg(i + 1), [i]() -> QWidget* {
                        return frmTrade::isLoaded() ? frmTrade::get().Label.at(i) : nullptr;
                      }});
    }
    return list;
  }();
  return all;
}

#undef WINDOW
#undef CONTROL
#undef CONTROLS

const NamedWidget* Find(const QString& name) {
  for (const NamedWidget& n : Names()) {
    if (n.name == name) {
      return &n;
    }
  }
  return nullptr;
}

// A list view's row: its columns joined by a tab.
QString RowOf(const QTreeWidgetItem& row) {
  QStringList columns;
  for (int c = 0; c < row.columnCount(); ++c) {
    columns << row.text(c);
  }
  return columns.join(u'\t');
}

std::optional<QString> TextOf(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    return label->text();
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
    return edit->text();
  }
  if (const auto* list = qobject_cast<const QListWidget*>(w)) {
    return list->currentItem() != nullptr ? list->currentItem()->text() : QString();
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
    return combo->currentText();
  }
  if (const auto* view = qobject_cast<const QTreeWidget*>(w)) {
    const QList<QTreeWidgetItem*> chosen = view->selectedItems();
    return chosen.isEmpty() ? QString() : RowOf(*chosen.front());
  }
  if (const auto* box = qobject_cast<const QTextEdit*>(w)) {
    return box->toPlainText();
  }
  if (const auto* box = qobject_cast<const QPlainTextEdit*>(w)) {
    return box->toPlainText();
  }
  if (const auto* bar = qobject_cast<const QAbstractSlider*>(w)) {
    return QString::number(bar->value());
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
    return button->text();
  }
  if (w->isWindow()) {
    return w->windowTitle();
  }
  return std::nullopt;
}

std::optional<QStringList> ItemsOf(const QWidget* w) {
  QStringList items;
  if (const auto* list = qobject_cast<const QListWidget*>(w)) {
    for (int i = 0; i < list->count(); ++i) {
      items << list->item(i)->text();
    }
    return items;
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
    for (int i = 0; i < combo->count(); ++i) {
      items << combo->itemText(i);
    }
    return items;
  }
  if (const auto* view = qobject_cast<const QTreeWidget*>(w)) {
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
      items << RowOf(*view->topLevelItem(i));
    }
    return items;
  }
  return std::nullopt;
}

// Whether a person could use the widget: Qt's own flag and the game's Enabled of its window.
bool Usable(const QWidget& w) { return w.isEnabled() && platform::IsWindowEnabled(*w.window()); }

// What a widget looks like now, for the message of a wait that timed out.
QString Describe(const NamedWidget& named) {
  const QWidget* w = named.find();
  if (w == nullptr) {
    return named.name + QStringLiteral(" is not loaded");
  }
  QString state = named.name + (w->isVisible() ? QStringLiteral(" is visible") : QStringLiteral(" is hidden"));
  state += Usable(*w) ? QStringLiteral(", enabled") : QStringLiteral(", disabled");
  if (QApplication::focusWidget() == w) {
    state += QStringLiteral(", has the focus");
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(w); button != nullptr && button->isCheckable()) {
    state += button->isChecked() ? QStringLiteral(", checked") : QStringLiteral(", not checked");
  }
  if (const std::optional<QString> text = TextOf(w)) {
    state += QStringLiteral(", text \"%1\"").arg(*text);
  }
  if (const std::optional<QStringList> items = ItemsOf(w)) {
    state += QStringLiteral(", items \"%1\"").arg(items->join(QStringLiteral("\", \"")));
  }
  return state;
}

// A menu item, named as its window's name, a dot and its own name ("frmMapEditor.mnuMapGrid"), when that window
// is loaded and has it.
QAction* MenuItemNamed(const QString& name) {
  const qsizetype dot = name.indexOf(u'.');
  const NamedWidget* form = dot > 0 ? Find(name.left(dot)) : nullptr;
  QWidget* window = form != nullptr ? form->find() : nullptr;
  return window != nullptr ? window->findChild<QAction*>(name.mid(dot + 1)) : nullptr;
}

QString PlayerReport() {
  if (LocalPlayerIndex < 1) {
    return QStringLiteral("no own player");
  }
  const Player& p = std::as_const(Players)(LocalPlayerIndex);
  return QStringLiteral("%1 %2 %3 %4 %5")
      .arg(GetPlayerMap(LocalPlayerIndex))
      .arg(GetPlayerX(LocalPlayerIndex))
      .arg(GetPlayerY(LocalPlayerIndex))
      .arg(GetPlayerDir(LocalPlayerIndex))
      .arg(p.Moving);
}

// --- Keys and the mouse -------------------------------------------------------------------------------------------

// Where the keyboard's events go: the focus widget, or the active window when nothing in it has the focus.
QWidget* KeyboardTarget() {
  if (QWidget* focused = QApplication::focusWidget()) {
    return focused;
  }
  return QApplication::activeWindow();
}

// The text a key press carries, as the keyboard gives it; the game reads Enter and Escape from it.
QString KeyText(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    return QChar(key).toLower();
  }
  return {};
}

// Qt's key codes of the printable Latin-1 characters are the codes of their capitals.
int KeyOfCharacter(QChar c) {
  const char16_t upper = c.toUpper().unicode();
  return upper < 0x100 && c.isPrint() ? static_cast<int>(upper) : static_cast<int>(Qt::Key_unknown);
}

bool SendKey(QEvent::Type type, int key, const QString& text, Qt::KeyboardModifiers modifiers) {
  QWidget* target = KeyboardTarget();
  if (target == nullptr) {
    return false;
  }
  QKeyEvent event(type, key, modifiers, text);
  QApplication::sendEvent(target, &event);
  return true;
}

// Qt moves the focus on a press only for events that come from the window system; a click sent from here moves
// it the same way: to the first widget from the one clicked up to its window that takes the focus by clicking.
void GiveFocusAsAClickDoes(QWidget& clicked) {
  for (QWidget* w = &clicked; w != nullptr; w = w->parentWidget()) {
    if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) != 0) {
      w->setFocus(Qt::MouseFocusReason);
      return;
    }
    if (w->isWindow()) {
      return;
    }
  }
}

// A click on a window makes it the active one, as the window manager does for a real click; otherwise, once the
// active window hides (a window closed, a message box answered), no window is active and keys go nowhere.
void ActivateAsAClickDoes(QWidget& clicked) {
  QWidget* window = clicked.window();
  window->activateWindow();
  if (QApplication::activeWindow() != window) {
    QApplication::setActiveWindow(window);
  }
}

void SendMouseButton(QWidget& w, QEvent::Type type, Qt::MouseButtons held) {
  const QPointF local(w.width() / 2.0, w.height() / 2.0);
  QMouseEvent event(type, local, w.mapTo(w.window(), local), w.mapToGlobal(local), Qt::LeftButton, held,
                    Qt::NoModifier);
  QApplication::sendEvent(&w, &event);
}

void Reply(QString text) {
  text.replace(u'\n', u' ');
  const QByteArray line = text.toUtf8() + '\n';
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
  std::fflush(stdout);
}

// The first `words` blank-separated words, then the rest of the text (possibly empty) as one more element.
QStringList Split(QString text, int words) {
  QStringList parts;
  for (int i = 0; i < words; ++i) {
    const qsizetype blank = text.indexOf(u' ');
    parts << (blank < 0 ? text : text.left(blank));
    text = blank < 0 ? QString() : text.mid(blank + 1);
  }
  parts << text;
  return parts;
}

// --- The driver ---------------------------------------------------------------------------------------------------

struct Condition {
  std::function<bool()> holds;
  std::function<QString()> describe;
};

class TestDriver final : public QObject {
 public:
  explicit TestDriver(QObject* parent)
      : QObject(parent), input_(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this)) {
    connect(input_, &QSocketNotifier::activated, this, [this] { readInput(); });
    // Message and input boxes are answered as the test said beforehand, else as Enter would (the first button,
    // the text offered); each box's prompt is kept for "wait asked".
    platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& box) {
      asked_ << box.prompt;
      return msgBoxAnswers_.isEmpty() ? FirstButton(box.style) : msgBoxAnswers_.takeFirst();
    });
    platform::SetInputBoxResponder([this](const platform::InputBoxRequest& box) {
      asked_ << box.prompt;
      return inputBoxAnswers_.isEmpty() ? box.defaultText : inputBoxAnswers_.takeFirst();
    });
    poll_.setInterval(10);
    connect(&poll_, &QTimer::timeout, this, [this] { checkWait(); });
  }

 private:
  void readInput() {
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      return;
    }
    if (n <= 0) {
      // The test has gone; the program goes on as it would without it.
      input_->setEnabled(false);
      return;
    }
    pending_.append(buffer, n);
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
      QByteArray line = pending_.left(end);
      pending_.remove(0, end + 1);
      if (line.endsWith('\r')) {
        line.chop(1);
      }
      if (!line.isEmpty()) {
        queue_.append(QString::fromUtf8(line));
      }
    }
    schedule();
  }

  // Commands run from a queued call, never inside the notifier's signal: a click may run the rest of the
  // program inside it, and the commands after it must still be read and run, nested.
  void schedule() {
    if (!scheduled_) {
      scheduled_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            scheduled_ = false;
            runQueue();
          },
          Qt::QueuedConnection);
    }
  }

  void runQueue() {
    while (!waiting_ && !queue_.isEmpty()) {
      execute(queue_.takeFirst());
    }
  }

  void execute(const QString& line) {
    const QStringList parts = Split(line, 1);
    const QString& command = parts[0];
    const QString& rest = parts[1];
    if (command == u"click") {
      click(rest);
    } else if (command == u"type") {
      type(rest);
    } else if (command == u"key") {
      key(rest);
    } else if (command == u"wait") {
      wait(rest);
    } else if (command == u"player") {
      Reply(LocalPlayerIndex < 1 ? QStringLiteral("error player: no own player")
                                 : QStringLiteral("ok player ") + PlayerReport());
    } else if (command == u"grab") {
      grab(rest);
    } else if (command == u"answer") {
      answer(rest);
    } else {
      Reply(QStringLiteral("error %1: unknown command").arg(command));
    }
  }

  void click(const QString& name) {
    const NamedWidget* named = Find(name);
    QWidget* w = named != nullptr ? named->find() : nullptr;
    if (w == nullptr && clickMenuItem(name)) {
      return;
    }
    if (w == nullptr) {
      Reply(QStringLiteral("error click: %1 is not there").arg(name));
      return;
    }
    if (!w->isVisible() || !Usable(*w)) {
      Reply(QStringLiteral("error click: %1 cannot be clicked (%2)").arg(name, Describe(*named)));
      return;
    }
    Reply(QStringLiteral("ok click ") + name);
    const QPointer<QWidget> alive(w);
    ActivateAsAClickDoes(*w);
    GiveFocusAsAClickDoes(*w);
    SendMouseButton(*w, QEvent::MouseButtonPress, Qt::LeftButton);
    if (QWidget* still = alive.data()) {
      SendMouseButton(*still, QEvent::MouseButtonRelease, Qt::NoButton);
    }
  }

  // A menu item, named as its window's name, a dot and its own name ("frmMapEditor.mnuSet(3)"), chosen as a
  // click on it in its menu would choose it. Whether there was one of that name.
  bool clickMenuItem(const QString& name) {
    QAction* item = MenuItemNamed(name);
    if (item == nullptr) {
      return false;
    }
    QWidget* window = Find(name.left(name.indexOf(u'.')))->find();
    // A person reaches the item only through its menu, which may be disabled as a whole.
    bool menuEnabled = true;
    for (QObject* shownIn : item->associatedObjects()) {
      if (const auto* menu = qobject_cast<QMenu*>(shownIn)) {
        menuEnabled = menuEnabled && menu->menuAction()->isEnabled();
      }
    }
    if (!window->isVisible() || !Usable(*window) || !item->isEnabled() || !menuEnabled) {
      Reply(QStringLiteral("error click: %1 cannot be clicked").arg(name));
      return true;
    }
    Reply(QStringLiteral("ok click ") + name);
    item->trigger();
    return true;
  }

  void type(const QString& text) {
    for (const QChar c : text) {
      const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
      if (!SendKey(QEvent::KeyPress, KeyOfCharacter(c), QString(c), modifiers) ||
          !SendKey(QEvent::KeyRelease, KeyOfCharacter(c), QString(c), modifiers)) {
        Reply(QStringLiteral("error type: no widget has the keyboard"));
        return;
      }
    }
    Reply(QStringLiteral("ok type"));
  }

  void key(const QString& rest) {
    const QStringList parts = Split(rest, 1);
    const QKeySequence sequence = QKeySequence::fromString(parts[1], QKeySequence::PortableText);
    const int code = sequence.count() == 1 ? sequence[0].key() : Qt::Key_unknown;
    const bool press = parts[0] == u"press";
    if ((!press && parts[0] != u"release") || code == Qt::Key_unknown) {
      Reply(QStringLiteral("error key: key press|release KEY, not \"%1\"").arg(rest));
      return;
    }
    if (!SendKey(press ? QEvent::KeyPress : QEvent::KeyRelease, code, KeyText(code), Qt::NoModifier)) {
      Reply(QStringLiteral("error key: no widget has the keyboard"));
      return;
    }
    Reply(QStringLiteral("ok key ") + rest);
  }

  void answer(const QString& rest) {
    const QStringList parts = Split(rest, 1);
    bool isNumber = false;
    const int result = parts[1].toInt(&isNumber);
    if (parts[0] == u"msgbox" && isNumber) {
      msgBoxAnswers_ << result;
    } else if (parts[0] == u"inputbox") {
      inputBoxAnswers_ << parts[1];
    } else {
      Reply(QStringLiteral("error answer: answer msgbox RESULT | answer inputbox TEXT"));
      return;
    }
    Reply(QStringLiteral("ok answer ") + rest);
  }

  static int FirstButton(int style) {
    switch (style & 7) {
      case platform::vbAbortRetryIgnore: return platform::vbAbort;
      case platform::vbYesNoCancel:
      case platform::vbYesNo: return platform::vbYes;
      case platform::vbRetryCancel: return platform::vbRetry;
      default: return platform::vbOK;
    }
  }

  void grab(const QString& rest) {
    const QStringList parts = Split(rest, 1);
    const NamedWidget* named = Find(parts[0]);
    QWidget* w = named != nullptr ? named->find() : nullptr;
    if (w == nullptr || parts[1].isEmpty()) {
      Reply(QStringLiteral("error grab: grab NAME PATH of a loaded window or control"));
      return;
    }
    Reply(w->grab().save(parts[1], "PNG") ? QStringLiteral("ok grab ") + parts[1]
                                          : QStringLiteral("error grab: cannot write ") + parts[1]);
  }

  void wait(const QString& rest) {
    const QStringList parts = Split(rest, 1);
    bool isNumber = false;
    const int ms = parts[0].toInt(&isNumber);
    QString error;
    std::optional<Condition> condition = isNumber && ms >= 0 ? ParseCondition(parts[1], error) : std::nullopt;
    if (!condition) {
      Reply(QStringLiteral("error wait: %1").arg(error.isEmpty() ? QStringLiteral("wait MS CONDITION") : error));
      return;
    }
    condition_ = std::move(*condition);
    conditionText_ = parts[1];
    deadline_ = QDeadlineTimer(ms);
    waiting_ = true;
    checkWait();
    if (waiting_) {
      poll_.start();
    }
  }

  void checkWait() {
    if (condition_.holds()) {
      finishWait(QStringLiteral("ok wait ") + conditionText_);
    } else if (deadline_.hasExpired()) {
      finishWait(QStringLiteral("error wait %1: timed out; %2").arg(conditionText_, condition_.describe()));
    }
  }

  void finishWait(const QString& reply) {
    poll_.stop();
    waiting_ = false;
    Reply(reply);
    schedule();
  }

  std::optional<Condition> ParseCondition(const QString& text, QString& error) {
    const QStringList head = Split(text, 1);
    const QString& kind = head[0];
    if (kind == u"asked") {
      const QString prompt = head[1];
      return Condition{[this, prompt] { return asked_.contains(prompt); },
                       [this] { return QStringLiteral("boxes asked: \"%1\"").arg(asked_.join(u'|')); }};
    }
    if (kind == u"ingame") {
      return Condition{[] { return IsInGame && !IsMapLoading && !MovementLocked && LocalPlayerIndex >= 1; },
                       [] { return QStringLiteral("player ") + PlayerReport(); }};
    }
    if (kind == u"standing") {
      return Condition{[] {
                         if (LocalPlayerIndex < 1) {
                           return false;
                         }
                         const Player& p = std::as_const(Players)(LocalPlayerIndex);
                         return p.Moving == 0 && p.XOffset == 0 && p.YOffset == 0;
                       },
                       [] { return QStringLiteral("player ") + PlayerReport(); }};
    }
    if (kind == u"tile") {
      const QStringList xy = Split(head[1], 2);
      bool xOk = false;
      bool yOk = false;
      const int x = xy[0].toInt(&xOk);
      const int y = xy[1].toInt(&yOk);
      if (!xOk || !yOk || !xy[2].isEmpty()) {
        error = QStringLiteral("tile X Y");
        return std::nullopt;
      }
      return Condition{[x, y] {
                         return LocalPlayerIndex >= 1 && GetPlayerX(LocalPlayerIndex) == x &&
                                GetPlayerY(LocalPlayerIndex) == y;
                       },
                       [] { return QStringLiteral("player ") + PlayerReport(); }};
    }

    // The rest name a window or control.
    const QStringList parts = Split(head[1], 1);
    if ((kind == u"checked" || kind == u"unchecked") && parts[1].isEmpty() && Find(parts[0]) == nullptr &&
        MenuItemNamed(parts[0]) != nullptr) {
      const QString name = parts[0];
      const bool checked = kind == u"checked";
      return Condition{[name, checked] {
                         const QAction* item = MenuItemNamed(name);
                         return item != nullptr && item->isCheckable() && item->isChecked() == checked;
                       },
                       [name] {
                         const QAction* item = MenuItemNamed(name);
                         return item == nullptr       ? name + QStringLiteral(" is not there")
                                : !item->isCheckable() ? name + QStringLiteral(" has no check mark")
                                : item->isChecked()    ? name + QStringLiteral(" is checked")
                                                       : name + QStringLiteral(" is not checked");
                       }};
    }
    const NamedWidget* found = Find(parts[0]);
    if (found == nullptr) {
      error = QStringLiteral("no window or control named \"%1\"").arg(parts[0]);
      return std::nullopt;
    }
    const NamedWidget named = *found;
    const QString argument = parts[1];
    const auto describe = [named] { return Describe(named); };
    if (kind == u"visible" || kind == u"hidden") {
      const bool visible = kind == u"visible";
      return Condition{[named, visible] {
                         const QWidget* w = named.find();
                         return (w != nullptr && w->isVisible()) == visible;
                       },
                       describe};
    }
    if (kind == u"enabled" || kind == u"disabled") {
      const bool enabled = kind == u"enabled";
      return Condition{[named, enabled] {
                         const QWidget* w = named.find();
                         return w != nullptr && Usable(*w) == enabled;
                       },
                       describe};
    }
    if (kind == u"checked" || kind == u"unchecked") {
      const bool checked = kind == u"checked";
      return Condition{[named, checked] {
                         const auto* button = qobject_cast<const QAbstractButton*>(named.find());
                         return button != nullptr && button->isCheckable() && button->isChecked() == checked;
                       },
                       describe};
    }
    if (kind == u"focus") {
      return Condition{[named] {
                         const QWidget* w = named.find();
                         return w != nullptr && QApplication::focusWidget() == w;
                       },
                       describe};
    }
    if (kind == u"text") {
      return Condition{[named, argument] {
                         const QWidget* w = named.find();
                         return w != nullptr && TextOf(w) == argument;
                       },
                       describe};
    }
    if (kind == u"line") {
      const QStringList numbered = Split(argument, 1);
      bool isNumber = false;
      const int n = numbered[0].toInt(&isNumber);
      if (!isNumber) {
        error = QStringLiteral("line NAME INDEX TEXT");
        return std::nullopt;
      }
      const QString line = numbered[1];
      return Condition{[named, n, line] {
                         const QWidget* w = named.find();
                         const std::optional<QString> shown = w != nullptr ? TextOf(w) : std::nullopt;
                         if (!shown) {
                           return false;
                         }
                         const QStringList lines = shown->split(u'\n');
                         const qsizetype at = n < 0 ? lines.size() + n : n;
                         return at >= 0 && at < lines.size() && lines.at(at) == line;
                       },
                       describe};
    }
    if (kind == u"listcount" || kind == u"listitem") {
      const QStringList numbered = Split(argument, 1);
      bool isNumber = false;
      const int n = numbered[0].toInt(&isNumber);
      if (!isNumber || n < 0 || (kind == u"listcount" && !numbered[1].isEmpty())) {
        error = QStringLiteral("listcount NAME N, or listitem NAME INDEX TEXT");
        return std::nullopt;
      }
      const bool count = kind == u"listcount";
      const QString item = numbered[1];
      return Condition{[named, count, n, item] {
                         const QWidget* w = named.find();
                         const std::optional<QStringList> items = w != nullptr ? ItemsOf(w) : std::nullopt;
                         return items && (count ? items->size() == n : n < items->size() && items->at(n) == item);
                       },
                       describe};
    }
    error = QStringLiteral("unknown condition \"%1\"").arg(kind);
    return std::nullopt;
  }

  QSocketNotifier* input_;
  QByteArray pending_;
  QStringList queue_;
  bool scheduled_ = false;

  // The wait in progress.
  bool waiting_ = false;
  Condition condition_;
  QString conditionText_;
  QDeadlineTimer deadline_;
  QTimer poll_;

  QList<int> msgBoxAnswers_;
  QStringList inputBoxAnswers_;
  QStringList asked_;
};

}  // namespace

void InstallTestDriverIfRequested() {
  if (qEnvironmentVariableIsSet("AMBERFALL_TEST_DRIVER") && QApplication::instance() != nullptr) {
    new TestDriver(QApplication::instance());
  }
}
