#pragma once

#include "platform/editbox.h"
#include "platform/label.h"
#include "platform/listbox.h"
#include "platform/listview.h"
#include "platform/loadedform.h"
#include "platform/optionbutton.h"
#include "platform/picturebox.h"
#include "platform/richtextbox.h"
#include "platform/scrollbar.h"
#include "platform/surfaceview.h"
#include "platform/textbox.h"
#include "platform/timer.h"
#include "platform/winsock.h"

#include <array>
#include <cstdint>

#include "frontend/windowservices.h"

#include <QList>

class QAction;

// The main game window: the map view, the status area, the side panels, the chat, and the connection to the
// game server. Created hidden the first time anything on it is touched, and alive until the program ends.
class frmSolvane : public platform::LoadedForm<frmSolvane, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSolvane, platform::PictureBox>;

 public:
  // The only connection to the game server.
  platform::Winsock* Socket;

  // Lets core reach Socket; the first touch loads this window hidden. Called once at start-up.
  static void RegisterSocketHost();

  // The chat box, and whether it follows new lines ("Auto Scroll en el chat", ticked at first).
  platform::RichTextBox* txtChat;
  platform::CheckBox* chkAutoScroll;

  // Lets AddText write to txtChat under chkAutoScroll; the first line loads this window hidden. Called once at
  // start-up.
  static void RegisterChatOutput();

  // Registers what the lower layers reach of this window: the socket, the chat box and the login screens' part.
  static void RegisterServices();

  // The options panel (hidden at first) and its boxes; each box writes its key when its value changes.
  // Command1 ("Cerrar") hides the panel; a press on the panel itself drags it with the left button. Label6,
  // the heading "Opciones del Jugador", asks the server for the player's statistics; scrlBltText sets how many
  // screen-text lines the view keeps (4 to 20), which lblLines shows.
  platform::PictureBox* picOptions;
  platform::Label* Label6;
  platform::ScrollBar* scrlBltText;
  platform::Label* lblLines;
  platform::CheckBox* chkbubblebar;
  platform::CheckBox* chknpcbar;
  platform::CheckBox* chknpcname;
  platform::CheckBox* chkplayerbar;
  platform::CheckBox* chkplayername;
  platform::CheckBox* chknpcdamage;
  platform::CheckBox* chkplayerdamage;
  platform::CheckBox* chkmusic;
  platform::CheckBox* chksound;
  platform::Label* Command1;

  // The ten option boxes with their keys, in the order the start-up reads them.
  QList<OptionSwitch> optionSwitches() const;

  // The item sheet, the source of the inventory and equipment icons (hidden, inside picEquip).
  platform::PictureBox* picItems;

  // The map view: the frame loop shows the back buffer in it. It passes the focus on to the chat input.
  platform::SurfaceView* picScreen;
  platform::EditBox* txtMyTextBox;

  // The status area: the vitals bars with their numbers above them, the level, the unspent points, the five
  // stats and the class name. The server's messages fill them.
  platform::Label* lblHP;
  platform::Label* lblMP;
  platform::Label* lblSP;
  platform::Label* lblEXP;
  platform::PictureBox* Picture11;  // HP
  platform::PictureBox* Picture13;  // MP
  platform::PictureBox* Picture15;  // SP
  platform::PictureBox* Picture16;  // experience
  platform::Label* lblLevel;
  platform::Label* lblPoints;
  platform::Label* lblSTR;
  platform::Label* lblDEF;
  platform::Label* lblMAGI;
  platform::Label* lblSPEED;
  platform::Label* lblSuerte;
  platform::Label* Lbrann;

  // The green "+" beside each stat, shown while there are points to spend; a click spends one.
  platform::Label* AddStr;
  platform::Label* AddDef;
  platform::Label* AddMagi;
  platform::Label* AddSpeed;
  platform::Label* AddSuerte;
  // The red covers laid over them after a click, so that a second click lands on a cover; Timer2 hides them.
  platform::Label* lblFuerza;
  platform::Label* lbldefensa;
  platform::Label* lblmagia;
  platform::Label* lblintelige;
  platform::Label* lblSue;

  // The inventory panel (hidden at first): the slot pictures picInv(0..23), four to a row, in the grid Picture9,
  // which scrolls inside the clipping box Picture8.
  platform::PictureBox* picInv3;
  platform::PictureBox* Picture8;
  platform::PictureBox* Picture9;
  std::array<platform::SurfaceView*, 24> picInv;
  // The red frame around the selected slot, and the markers of the worn slots (0 weapon, 1 armour, 2 helmet,
  // 3 shield, 4 boots, 5 amulet, 6 fairy); under the slot pictures, so that they frame them and take no click.
  QWidget* SelectedItem;
  std::array<QWidget*, 7> EquipS;
  // Scroll the grid a row up or down; VScroll1 (hidden, 0..3) holds the position.
  platform::PictureBox* Up;
  platform::PictureBox* Down;
  platform::ScrollBar* VScroll1;
  platform::Label* lblUseItem;
  platform::Label* lblDropItem;

  // The item tooltip's lines.
  platform::Label* descName;
  platform::Label* descStr;
  platform::Label* descDef;
  platform::Label* descSpeed;
  platform::Label* descHpMp;
  platform::Label* descSD;
  platform::Label* descMS;
  platform::Label* desc;

  // The equipment panel's pictures of the seven worn items.
  platform::SurfaceView* WeaponImage;
  platform::SurfaceView* ShieldImage;
  platform::SurfaceView* HelmetImage;
  platform::SurfaceView* ArmorImage;
  platform::SurfaceView* BotasImage;
  platform::SurfaceView* AmuletoImage;
  platform::SurfaceView* HadaImage;

  // The other side panels, which share picInv3's place (the equipment panel a little larger), the item
  // tooltip, and the floating profile and guild panels; all hidden at first.
  platform::PictureBox* picEquip;
  platform::PictureBox* picPlayerSpells;
  platform::PictureBox* picWhosOnline;
  platform::PictureBox* picSkills;
  platform::PictureBox* itmDesc;
  platform::PictureBox* Picture17;
  platform::PictureBox* picGuildAdmin;
  // The profile panel: the owner's name, the own profile to edit (txtProfile, 200 typed characters) or another
  // player's to read (ProfileText); Label16 saves the own profile and closes the panel, Label17 closes it.
  platform::Label* playername1;
  platform::TextBox* txtProfile;
  platform::TextBox* ProfileText;
  platform::Label* Label16;
  platform::Label* Label17;
  // The spells panel's list, one row per spell slot; a double click memorises the chosen one for Insert, lblCast
  // casts it.
  platform::ListBox* lstSpells;
  platform::Label* lblCast;
  // The players online, one name a row; a double click asks the server for a private chat with the chosen one.
  platform::ListBox* lstOnline;
  // The skills panel: the list of the named skills with the own level in each (tag: the skill number), and "Info",
  // which opens the information box for the selected row, as a double click on a row does.
  platform::ListView* lvSkills;
  platform::Label* lblSkillInfo;
  // The skill information box over the top of the view (hidden at first): name and level, description, the
  // progress as a green bar over a red one with its text under them, and "X", which hides the box.
  platform::PictureBox* picSkillInfo;
  platform::Label* lblSkillName;
  platform::Label* lblSkillDesc;
  platform::Label* lblSkillStatus;
  platform::PictureBox* shpSkillEmpty;
  platform::PictureBox* shpSkillFull;
  platform::Label* Label1;

  // The guild panel, from top to bottom: the name of the player to act on and the new rank (one digit), the four
  // member buttons, each gated by the own guild rank, the own guild's name and rank (filled when the panel opens),
  // leaving the guild, and "Cerrar", which hides the panel. A click on Label21 hides the equipment panel.
  platform::Label* Label20;
  platform::EditBox* txtName;
  platform::Label* Label12;
  platform::EditBox* txtAccess;
  platform::Label* Label11;
  platform::Label* cmdTrainee;
  platform::Label* cmdMember;
  platform::Label* cmdAccess;
  platform::Label* cmdDisown;
  platform::Label* Label21;
  platform::Label* lblGuild;  // the own guild's name
  platform::Label* Label22;
  platform::Label* lblRank;   // the own guild rank
  platform::Label* Command30;  // "Retirarse del Clan"
  platform::Label* Command2;  // "Cerrar": hides the guild panel

  // The window's hot areas.
  platform::Label* salir;          // minimise
  platform::Label* mini;           // minimap on and off
  platform::Label* lblWhosOnline;  // players online
  platform::Label* lblSkills;      // skills
  platform::Label* Label2;         // options
  platform::Label* Label7;         // inventory
  platform::Label* Label19;        // equipment
  platform::Label* Label8;         // spells
  platform::Label* Label13;        // guild
  platform::Label* ayuda;          // help
  platform::Label* Label3;         // quit
  platform::PictureBox* refre;     // refresh, hidden for a while after a click

  // Holds a screenshot from its capture until it is saved.
  platform::PictureBox* ScreenShot;

  platform::Timer* Timer1;       // 7000 ms, from the start: shows refre again
  platform::Timer* Timer2;       // 5000 ms, once a "+" was clicked: hides the red covers
  platform::Timer* tmrRainDrop;  // start the weather drops one by one
  platform::Timer* tmrSnowDrop;

  // The hidden menu's two shortcuts: Ctrl+G (guild panel) and Ctrl+O (options).
  QAction* mnuClan;
  QAction* mnuOpciones;

  // The spell slot, 1..20, that the Insert key casts; 0 for none.
  std::int32_t MemorizedSpell = 0;

  // Drops the selected inventory slot: currency asks how much first.
  void DropItems();
  // Redraws the equipment pictures and the worn-slot markers from the own player.
  void RefreshEquipmentSlots();

  // The hot keys of a key release (key: a virtual-key code), after the game has seen the release.
  void HandleHotKey(int key);

  // The skills list and its information box: rebuilt after a skill's definition arrives, one row refreshed after
  // the player's progress in it, and the box filled for the chosen row.
  void FillSkillsListView();
  void UpdateSkillRow(std::int32_t skill);
  void lblSkillInfo_Click();
  // The position, from 1, of the row whose tag is the skill number; 0 when no row has it.
  int FindSkillRow(std::int32_t skill) const;

  // The tab and hot-area actions, shared by clicks, keys and shortcuts.
  void ShowOptionsPanel();  // Label2, F2, Ctrl+O
  void OpenGuildPanel();    // Label13, F3, Ctrl+G
  void ShowSidePanel(platform::Label* tab);

 protected:
  void paintDesignedLook(QPainter& painter) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmSolvane();

  void buildStatusArea();
  void buildView();
  void buildPanels();
  void buildHotAreas();
  void buildTimersAndShortcuts();
  void routeKeys();
  void routeMouse();
  void skinChanged();

  void picScreen_MouseDown(int button, int shift, int x, int y);
  void picScreen_MouseMove(int button, int shift, int x, int y);
  void spendStatPoint(int stat);
  void refre_Click();
  void tmrRainDrop_Timer();
  void tmrSnowDrop_Timer();
  void TakeScreenShot(bool wholeWindow);
  void CastMemorizedSpell();
  void CastSpell(std::int32_t slot);
  void buildInventoryPanel();
  void buildEquipmentPanel();
  void buildItemTooltip();
  void picInv_MouseDown(int index, int button);
  void picInv_MouseMove(int index);
  void UseSelectedItem();
  void ScrollInventory(int rows);
  void lstSpells_DblClick();
  void lblCast_Click();
  void TurnOnTheSpot();
  bool UseFirstPotion(int itemType, const char* used, const char* none);

  void Socket_DataArrival(std::int64_t bytesTotal);
  void buildOptionSwitches();
  void buildProfilePanel();
  void buildListPanels();
  void scrlBltText_Change();
  void Label16_Click();
  void buildSkillsPanel();
  void buildSkillInfo();
  void buildGuildPanel();
  // Whether the own guild rank reaches `rank`; when it does not, the refusal line.
  bool GuildRankReaches(std::int32_t rank);
  // A member button: its request with the typed name when the own guild rank reaches `rank`.
  void GuildMemberAction(std::int32_t rank, void (*request)(const QString& name));
};
