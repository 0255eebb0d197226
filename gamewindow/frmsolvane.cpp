#include "gamewindow/frmsolvane.h"

#include "core/chatoutput.h"
#include "core/connection.h"
#include "core/helpers.h"
#include "core/messages.h"
#include "core/player.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "frontend/designedlook.h"
#include "gamewindow/chatline.h"
#include "gamewindow/frmguild.h"
#include "gamewindow/frmhelp.h"
#include "gamewindow/frmsalir.h"
#include "gamewindow/gamewindowservices.h"
#include "gamewindow/registerhandlerservices.h"
#include "gamewindow/inventory.h"
#include "gamewindow/windowparts.h"
#include "platform/controlname.h"
#include "platform/keypreview.h"
#include "platform/keystate.h"
#include "platform/windowing.h"
#include "world/camera.h"
#include "world/display.h"
#include "world/frameloop.h"
#include "world/movement.h"
#include "world/overlays.h"
#include "world/viewservices.h"
#include "platform/windowframe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kEnterCharacter = 13;
constexpr std::int32_t kEscapeCharacter = 27;

// A bar's picture: a rounded strip of the bar's colour, light at the top and dark below. The box shows it from the
// left, as wide as the box is, so the box's width shows the share of the value.
QImage BarPicture(const QColor& colour, int width) {
  QImage picture(width, 11, QImage::Format_RGB32);
  picture.fill(QColor(12, 10, 8));
  QPainter p(&picture);
  QLinearGradient shade(0, 0, 0, 11);
  shade.setColorAt(0, colour.lighter(170));
  shade.setColorAt(0.35, colour);
  shade.setColorAt(1, colour.darker(190));
  p.fillRect(QRect(0, 1, width, 9), shade);
  p.setPen(colour.lighter(210));
  p.drawLine(1, 1, width - 2, 1);
  p.setPen(colour.darker(260));
  p.drawLine(0, 10, width - 1, 10);
  return picture;
}

// A status bar, 134 pixels wide until the first value arrives. Its back colour is what a bar is filled with
// under its picture. The experience bar may grow past its frame, so its picture is as long as any bar gets.
platform::PictureBox* Bar(QWidget* parent, int y, std::uint32_t colour, int pictureWidth = 135) {
  auto* bar = new platform::PictureBox(parent);
  bar->setGeometry(40, y, 134, 11);
  bar->setBackColor(colour);
  bar->setPicture(BarPicture(platform::ColorFromBgr(colour), pictureWidth));
  return bar;
}

// The side panels' lists are cyan, with black text, the chosen row white on navy.
void PanelListColours(QWidget& list) {
  QPalette colours = list.palette();
  colours.setColor(QPalette::Base, QColor(0, 255, 255));
  colours.setColor(QPalette::Text, Qt::black);
  colours.setColor(QPalette::Highlight, QColor(0, 0, 128));
  colours.setColor(QPalette::HighlightedText, Qt::white);
  list.setPalette(colours);
}

// A list of the side panels, with small text.
platform::ListBox* PanelList(QWidget* parent, const QString& family, bool bold, int x, int y, int width,
                             int height) {
  auto* list = new platform::ListBox(parent);
  list->setGeometry(x, y, width, height);
  list->setFrameShape(QFrame::NoFrame);
  QFont small(family);
  small.setPointSizeF(6.75);
  small.setBold(bold);
  list->setFont(small);
  PanelListColours(*list);
  return list;
}

// The look of the two profile boxes: light cyan, blue bold text.
void ProfileBox(platform::TextBox& box) {
  box.setGeometry(8, 24, 165, 125);
  box.setFrameShape(QFrame::NoFrame);
  QFont bold(QStringLiteral("Tahoma"));
  bold.setPointSizeF(8.25);
  bold.setBold(true);
  box.setFont(bold);
  QPalette colours = box.palette();
  colours.setColor(QPalette::Base, QColor(128, 255, 255));
  colours.setColor(QPalette::Text, QColor(0, 0, 255));
  box.setPalette(colours);
  box.hide();
}

// The window's own cursor: a small gold arrow with a dark edge.
QCursor GameCursor() {
  QPixmap picture(20, 20);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QPolygonF arrow({{1, 1}, {1, 16}, {5, 12}, {8, 18}, {10, 17}, {7, 11}, {13, 11}});
  p.setPen(QPen(QColor(40, 24, 10), 1.5));
  p.setBrush(QColor(236, 196, 102));
  p.drawPolygon(arrow);
  return QCursor(picture, 1, 1);
}

// The window's own icon: a gold gem on a dark shield.
QIcon GameIcon() {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(214, 176, 98), 2));
  p.setBrush(QColor(52, 36, 24));
  p.drawPolygon(QPolygonF({{4, 3}, {28, 3}, {28, 16}, {16, 29}, {4, 16}}));
  p.setBrush(QColor(236, 196, 102));
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({{16, 8}, {22, 14}, {16, 21}, {10, 14}}));
  return QIcon(picture);
}

// The profile panel's picture: black, framed in gold, with room for the name at the top.
QImage ProfilePicture() {
  QImage picture(183, 176, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter p(&picture);
  p.setPen(QColor(196, 158, 84));
  p.drawRect(0, 0, 182, 175);
  p.setPen(QColor(96, 74, 40));
  p.drawRect(3, 3, 176, 169);
  p.drawLine(8, 21, 174, 21);
  QFont caption(QStringLiteral("Tahoma"));
  caption.setPointSizeF(8.25);
  caption.setBold(true);
  p.setFont(caption);
  p.setPen(QColor(236, 200, 120));
  p.drawText(QRect(8, 4, 40, 17), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Perfil"));
  return picture;
}

// The refresh button's picture: an "R" on a small plate.
QImage RefreshPicture() {
  QImage picture(95, 25, QImage::Format_RGB32);
  picture.fill(QColor(52, 36, 24));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(214, 176, 98), 1));
  p.setBrush(QColor(96, 64, 34));
  p.drawRoundedRect(QRectF(0.5, 0.5, 94, 24), 4, 4);
  QFont bold(QStringLiteral("Tahoma"));
  bold.setPixelSize(15);
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(QColor(250, 236, 200));
  p.drawText(QRect(0, 0, 95, 25), Qt::AlignCenter, QStringLiteral("R"));
  return picture;
}

}  // namespace

frmSolvane::frmSolvane() {
  platform::WindowFrame frame = platform::Borderless(platform::StartUp::CenterScreen);
  frame.showInTaskbar = true;
  platform::SetFrame(*this, frame, {800, 600});
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSizeF(8.25);
  setFont(tahoma);
  setCursor(GameCursor());
  setWindowIcon(GameIcon());
  Socket = new platform::Winsock(this);
  connect(Socket, &platform::Winsock::dataArrival, this, &frmSolvane::Socket_DataArrival);
  NEW_CONTROL(txtChat, this)->setGeometry(192, 544, 590, 49);
  txtChat->setFrameShape(QFrame::NoFrame);
  QPalette logColours = txtChat->palette();
  logColours.setColor(QPalette::Base, Qt::black);  // the console colours are made for a black log
  txtChat->setPalette(logColours);
  buildStatusArea();
  buildPanels();
  buildOptionSwitches();
  buildView();
  buildHotAreas();
  // A picture box lies above the window's labels, whose designed places touch the view's last row; the
  // floating panels lie above the view.
  picScreen->raise();
  picOptions->raise();
  picGuildAdmin->raise();
  Picture17->raise();
  buildTimersAndShortcuts();
  routeKeys();
  routeMouse();
  connect(this, &platform::PictureBox::pictureChanged, this, &frmSolvane::skinChanged);
  platform::LoadSkin(*this, QStringLiteral("GUI\\Game"));
  CenterOnScreen(*this);
}

void frmSolvane::buildStatusArea() {
  SET_CONTROL(lblHP, TextLabel(this, "xxx", 50, 32, 124, 13));
  SET_CONTROL(lblMP, TextLabel(this, "xxx", 51, 64, 123, 13));
  SET_CONTROL(lblSP, TextLabel(this, "xxx", 48, 92, 126, 13));
  SET_CONTROL(lblEXP, TextLabel(this, "xxx", 48, 123, 126, 13));
  SET_CONTROL(Picture11, Bar(this, 45, RgbColor(208, 11, 0)));
  SET_CONTROL(Picture13, Bar(this, 76, RgbColor(40, 88, 216)));
  SET_CONTROL(Picture15, Bar(this, 105, RgbColor(224, 184, 40)));
  SET_CONTROL(Picture16, Bar(this, 136, RgbColor(64, 176, 72), 800));
  SET_CONTROL(lblLevel, TextLabel(this, "0", 120, 185, 60, 14));
  SET_CONTROL(lblPoints, TextLabel(this, "0", 120, 205, 60, 14));
  SET_CONTROL(lblSTR, TextLabel(this, "0", 120, 221, 46, 14));
  SET_CONTROL(lblDEF, TextLabel(this, "0", 120, 239, 46, 14));
  SET_CONTROL(lblMAGI, TextLabel(this, "0", 120, 256, 46, 14));
  SET_CONTROL(lblSPEED, TextLabel(this, "0", 120, 274, 46, 14));
  SET_CONTROL(lblSuerte, TextLabel(this, "0", 121, 293, 45, 14));
  SET_CONTROL(Lbrann, TextLabel(this, "brann", 78, 536, 57, 17, RgbColor(0, 255, 0)));

  const auto plus = [this](int x, int y, std::uint32_t colour) {
    platform::Label* label = TextLabel(this, "+", x, y, 11, 16, colour);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->hide();
    return label;
  };
  // A stat with its bonus ("14 (+4)") runs under its "+", which is shown only while points are left to spend.
  constexpr int kPlus = 153;
  SET_CONTROL(AddStr, plus(kPlus, 219, RgbColor(0, 255, 0)));
  SET_CONTROL(AddDef, plus(kPlus, 236, RgbColor(0, 255, 0)));
  SET_CONTROL(AddMagi, plus(kPlus, 255, RgbColor(0, 255, 0)));
  SET_CONTROL(AddSpeed, plus(kPlus, 272, RgbColor(0, 255, 0)));
  SET_CONTROL(AddSuerte, plus(kPlus + 2, 292, RgbColor(0, 255, 0)));
  // Made after the green ones, so they lie above them.
  SET_CONTROL(lblFuerza, plus(kPlus, 219, RgbColor(255, 0, 0)));
  SET_CONTROL(lbldefensa, plus(kPlus, 236, RgbColor(255, 0, 0)));
  SET_CONTROL(lblmagia, plus(kPlus, 255, RgbColor(255, 0, 0)));
  SET_CONTROL(lblintelige, plus(kPlus, 272, RgbColor(255, 0, 0)));
  SET_CONTROL(lblSue, plus(kPlus + 2, 292, RgbColor(255, 0, 0)));
  const std::pair<platform::Label*, int> stats[] = {
      {AddStr, 0}, {AddDef, 1}, {AddMagi, 2}, {AddSpeed, 3}, {AddSuerte, 4}};
  for (const auto& [label, stat] : stats) {
    label->setCursor(Qt::PointingHandCursor);
    connect(label, &platform::Label::click, this, [this, stat = stat] { spendStatPoint(stat); });
  }
}

void frmSolvane::buildPanels() {
  buildInventoryPanel();
  buildEquipmentPanel();
  SET_CONTROL(picPlayerSpells, HiddenPanel(this, 8, 344, 175, 167));
  SET_CONTROL(picWhosOnline, HiddenPanel(this, 8, 344, 175, 167));
  buildSkillsPanel();
  buildItemTooltip();
  buildListPanels();
  buildProfilePanel();
  buildGuildPanel();
}

void frmSolvane::buildView() {
  NEW_CONTROL(picScreen, this)->setGeometry(189, 32, 607, 465);
  // The view shows the whole back buffer every frame: the window under it is not painted again each time.
  picScreen->setAttribute(Qt::WA_OpaquePaintEvent);
  NEW_CONTROL(txtMyTextBox, this)->setGeometry(200, 528, 582, 18);
  txtMyTextBox->setMaxLength(150);
  txtMyTextBox->setFrame(false);
  QFont chatFont(QStringLiteral("Tahoma"));
  chatFont.setPointSizeF(8.25);
  chatFont.setBold(true);
  txtMyTextBox->setFont(chatFont);
  QPalette chatColours = txtMyTextBox->palette();
  chatColours.setColor(QPalette::Base, Qt::black);
  chatColours.setColor(QPalette::Text, Qt::white);
  txtMyTextBox->setPalette(chatColours);
  // The view and the log hand the keyboard on, so that the chat input keeps it while the player clicks them.
  picScreen->setFocusProxy(txtMyTextBox);
  txtChat->setFocusProxy(txtMyTextBox);
  buildSkillInfo();
}

void frmSolvane::buildListPanels() {
  SET_CONTROL(lstSpells, PanelList(picPlayerSpells, QStringLiteral("Verdana"), true, 3, 4, 169, 134));
  connect(lstSpells, &platform::ListBox::dblClick, this, &frmSolvane::lstSpells_DblClick);
  SET_CONTROL(lblCast, HotArea(picPlayerSpells, "Lanzar magia", 36, 144, 113, 21));
  connect(lblCast, &platform::Label::click, this, &frmSolvane::lblCast_Click);
  TextLabel(picWhosOnline, "Jugadores conectados", 6, 6, 164, 16, RgbColor(236, 200, 120));
  SET_CONTROL(lstOnline, PanelList(picWhosOnline, QStringLiteral("Tahoma"), false, 6, 26, 164, 134));
  connect(lstOnline, &platform::ListBox::dblClick, this, [this] {
    SendPlayerChat(lstOnline->text().trimmed());
  });
  NEW_CONTROL(lvSkills, picSkills)->setGeometry(3, 4, 169, 134);
  // 1700 and 800 twips at 15 twips a pixel.
  lvSkills->setColumns(QStringLiteral("Skill"), 113, QStringLiteral("Nivel"), 53);
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSizeF(8.25);
  lvSkills->setFont(tahoma);
  PanelListColours(*lvSkills);
  connect(lvSkills, &platform::ListView::dblClick, this, &frmSolvane::lblSkillInfo_Click);
}

void frmSolvane::buildProfilePanel() {
  SET_CONTROL(Picture17, HiddenPanel(this, 4, 162, 183, 176));
  Picture17->setDesignedPanel(false);
  Picture17->setBackColor(RgbColor(0, 0, 0));
  Picture17->setPicture(ProfilePicture());
  SET_CONTROL(playername1, TextLabel(Picture17, "PlayerName", 48, 9, 121, 17, RgbColor(0, 255, 0)));
  playername1->setAlignment(Qt::AlignCenter);
  NEW_CONTROL(txtProfile, Picture17);
  ProfileBox(*txtProfile);
  txtProfile->setMaxLength(200);
  NEW_CONTROL(ProfileText, Picture17);
  ProfileBox(*ProfileText);
  ProfileText->setReadOnly(true);
  ProfileText->setMaxLength(344);
  SET_CONTROL(Label16, HotArea(Picture17, "Guardar", 16, 152, 57, 17));
  SET_CONTROL(Label17, HotArea(Picture17, "Cerrar", 124, 152, 41, 17));
  connect(Label16, &platform::Label::click, this, &frmSolvane::Label16_Click);
  connect(Label17, &platform::Label::click, Picture17, &QWidget::hide);
}

// The server takes the profile's line breaks as the Windows control writes them, CR LF; breaks at the ends are
// the player's text too, only blanks are trimmed.
void frmSolvane::Label16_Click() {
  QString text = TrimBlanks(txtProfile->text());
  text.replace(u'\n', QStringLiteral("\r\n"));
  SendWriteProfile(text);
  Picture17->hide();
}

void frmSolvane::buildHotAreas() {
  SET_CONTROL(salir, HotArea(this, "_", 0, 0, 17, 17));
  SET_CONTROL(mini, HotArea(this, "Minimapa", 192, 8, 89, 17));
  SET_CONTROL(lblWhosOnline, HotArea(this, "Conectados", 288, 8, 92, 19));
  SET_CONTROL(lblSkills, HotArea(this, "Habilidades", 608, 8, 89, 17));
  SET_CONTROL(Label2, HotArea(this, "Opciones", 704, 8, 87, 21));
  SET_CONTROL(Label7, HotArea(this, "Inventario", 192, 496, 101, 28));
  SET_CONTROL(Label19, HotArea(this, "Equipo", 296, 496, 95, 29));
  SET_CONTROL(Label8, HotArea(this, "Magias", 400, 496, 89, 28));
  SET_CONTROL(Label13, HotArea(this, "Clan", 496, 496, 91, 27));
  SET_CONTROL(ayuda, HotArea(this, "Ayuda", 600, 496, 81, 25));
  SET_CONTROL(Label3, HotArea(this, "Salir", 8, 560, 167, 29));
  NEW_CONTROL(refre, this)->setGeometry(690, 497, 95, 25);
  refre->setPicture(RefreshPicture());
  refre->setCursor(Qt::PointingHandCursor);
  NEW_CONTROL(ScreenShot, this)->setGeometry(800, 560, 41, 33);
  ScreenShot->hide();

  for (platform::Label* tab : {Label7, Label19, Label8, lblWhosOnline, lblSkills}) {
    connect(tab, &platform::Label::click, this, [this, tab] { ShowSidePanel(tab); });
  }
  connect(Label2, &platform::Label::click, this, &frmSolvane::ShowOptionsPanel);
  connect(Label13, &platform::Label::click, this, &frmSolvane::OpenGuildPanel);
  connect(ayuda, &platform::Label::click, this, [] { OpenHelp(); });
  connect(Label3, &platform::Label::click, this, [this] {
    PlaySoundEffect(QStringLiteral("salir.wav"));
    frmSalir& quit = frmSalir::get();
    platform::SetOwner(quit, this);
    quit.show();
  });
  connect(salir, &platform::Label::click, this, &QWidget::showMinimized);
  connect(mini, &platform::Label::click, this, [] {
    MiniMapShown = !MiniMapShown;
    MiniMapDotsShown = !MiniMapDotsShown;
  });
  connect(refre, &platform::PictureBox::click, this, &frmSolvane::refre_Click);
}

void frmSolvane::buildTimersAndShortcuts() {
  Timer1 = new platform::Timer(7000, true, this);
  connect(Timer1, &platform::Timer::timer, refre, &QWidget::show);
  Timer2 = new platform::Timer(5000, false, this);
  connect(Timer2, &platform::Timer::timer, this, [this] {
    for (platform::Label* cover : {lblFuerza, lbldefensa, lblintelige, lblmagia, lblSue}) {
      cover->hide();
    }
  });
  tmrRainDrop = new platform::Timer(100, false, this);
  connect(tmrRainDrop, &platform::Timer::timer, this, &frmSolvane::tmrRainDrop_Timer);
  tmrSnowDrop = new platform::Timer(100, false, this);
  connect(tmrSnowDrop, &platform::Timer::timer, this, &frmSolvane::tmrSnowDrop_Timer);

  // The menu "Hotkeys" is never shown; its shortcuts belong to the window, where Qt lets them fire.
  NEW_CONTROL(mnuClan, QStringLiteral("Clan"), this);
  mnuClan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  NEW_CONTROL(mnuOpciones, QStringLiteral("Opciones"), this);
  mnuOpciones->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  for (QAction* action : {mnuClan, mnuOpciones}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  connect(mnuClan, &QAction::triggered, this, &frmSolvane::OpenGuildPanel);
  connect(mnuOpciones, &QAction::triggered, this, &frmSolvane::ShowOptionsPanel);
}

// Every key meant for the window reaches the game first, whichever control holds the focus.
void frmSolvane::routeKeys() {
  new platform::KeyPreview(
      this,
      [this](QKeyEvent& key) {
        // In the profile's own box Enter breaks the line: it neither picks up an item nor sends the chat line.
        const int virtualKey = platform::VirtualKeyCode(key);
        if (virtualKey == platform::VK_RETURN && QApplication::focusWidget() == txtProfile) {
          return false;
        }
        // Enter picks up an item only while no line is typed: it reads the chat input as it stands now, with the
        // last key's character (or a paste) in it; ChatLine still holds the text from before that key.
        ChatLine = txtMyTextBox->text();
        HandleGameKey(1, virtualKey);
        const QString typed = key.text();
        if (typed.isEmpty()) {
          return false;
        }
        const std::int32_t code = typed.front().unicode();
        ProcessChatLine(code);
        if (code == kEscapeCharacter) {
          frmSalir& quit = frmSalir::get();
          platform::SetOwner(quit, &frmSolvane::get());
          quit.show();
        }
        return code == kEnterCharacter;  // the chat input never sees Enter
      },
      [this](QKeyEvent& key) {
        const int code = platform::VirtualKeyCode(key);
        HandleGameKey(0, code);
        HandleHotKey(code);
        if (code != platform::VK_INSERT) {
          HandleGameKey(0, code);
        }
        return false;
      });
}

void frmSolvane::routeMouse() {
  connect(picScreen, &platform::SurfaceView::mouseDown, this, &frmSolvane::picScreen_MouseDown);
  connect(picScreen, &platform::SurfaceView::mouseMove, this, &frmSolvane::picScreen_MouseMove);
  // Leaving the inventory for the window, the tooltip itself or the view hides the tooltip.
  for (platform::PictureBox* area : {static_cast<platform::PictureBox*>(this), itmDesc, picInv3, Picture9}) {
    connect(area, &platform::PictureBox::mouseMove, itmDesc, &QWidget::hide);
  }
}

void frmSolvane::picScreen_MouseDown(int button, int shift, int x, int y) {
  const double mapX = x + 32.0 * ViewTileX;
  const double mapY = y + 32.0 * ViewTileY;
  if ((button == 1 || button == 2) && EditingMap) {
    MapEditorWindow().handleViewMouse(button, shift, mapX, mapY);
  }
  if (button == 1 && !EditingMap) {
    SearchTileAt(button, shift, mapX, mapY);
  }
}

void frmSolvane::picScreen_MouseMove(int button, int shift, int x, int y) {
  itmDesc->hide();
  const double mapX = x + 32.0 * ViewTileX;
  const double mapY = y + 32.0 * ViewTileY;
  if ((button == 1 || button == 2) && EditingMap) {
    MapEditorWindow().handleViewMouse(button, shift, mapX, mapY);
  }
  MapEditorWindow().setCaption(QStringLiteral("Editor de Mapas - X: %1 Y: %2")
                                   .arg(static_cast<std::int64_t>(std::floor(mapX / 32)))
                                   .arg(static_cast<std::int64_t>(std::floor(mapY / 32))));
}

void frmSolvane::spendStatPoint(int stat) {
  for (platform::Label* cover : {lblFuerza, lbldefensa, lblintelige, lblmagia, lblSue}) {
    cover->show();
  }
  Timer2->setEnabled(true);
  SendUseStatPoint(stat);
}

void frmSolvane::refre_Click() {
  PlaySoundEffect(QStringLiteral("salir.wav"));
  refre->hide();
  MovementLocked = true;
  SendRefresh();
}

namespace {

// One tick of a weather timer: starts the next drop, faster each time, and stops after the last one.
void WeatherTick(platform::Timer& timer, std::int32_t& spawnIndex, Table<WeatherDrop>& drops,
                 void (*spawn)(std::int32_t)) {
  const std::int32_t i = spawnIndex;
  if (i > WeatherIntensity) {
    timer.setEnabled(false);
    return;
  }
  if (i >= 1 && !std::as_const(drops)(i).Active) {
    spawn(i);
  }
  spawnIndex = i + 1;
  if (timer.interval() > 30) {
    timer.setInterval(timer.interval() - 10);
  }
}

}  // namespace

void frmSolvane::tmrRainDrop_Timer() { WeatherTick(*tmrRainDrop, RainSpawnIndex, RainDrops, &SpawnRainDrop); }

void frmSolvane::tmrSnowDrop_Timer() { WeatherTick(*tmrSnowDrop, SnowSpawnIndex, SnowDrops, &SpawnSnowDrop); }

void frmSolvane::ShowOptionsPanel() {
  PlaySoundEffect(QStringLiteral("salir.wav"));
  picOptions->show();
}

void frmSolvane::ShowSidePanel(platform::Label* tab) {
  struct SidePanel {
    platform::Label* tab;
    platform::PictureBox* panel;
    bool playsSound;
    bool showsAtOnce;       // the spells panel waits for the server's answer to "spells"
    void (*before)();       // run before the panels change
    void (*after)();        // run after they changed
  };
  const SidePanel panels[] = {
      {Label7, picInv3, true, true, &::RefreshEquipmentSlots, nullptr},
      {Label19, picEquip, true, true, nullptr, &::RefreshEquipmentSlots},
      {Label8, picPlayerSpells, true, false, &SendSpells, nullptr},
      {lblWhosOnline, picWhosOnline, true, true, &SendOnlineList, nullptr},
      {lblSkills, picSkills, false, true, nullptr, nullptr},
  };
  const auto chosen = std::find_if(std::begin(panels), std::end(panels),
                                   [tab](const SidePanel& panel) { return panel.tab == tab; });
  if (chosen == std::end(panels)) {
    return;
  }
  if (chosen->playsSound) {
    PlaySoundEffect(QStringLiteral("salir.wav"));
  }
  if (chosen->before != nullptr) {
    chosen->before();
  }
  for (const SidePanel& other : panels) {
    if (&other != chosen) {
      other.panel->hide();
    }
  }
  if (chosen->showsAtOnce) {
    chosen->panel->show();
  }
  if (chosen->after != nullptr) {
    chosen->after();
  }
}

void frmSolvane::skinChanged() {
  for (platform::Label* area : {salir, mini, lblWhosOnline, lblSkills, Label2, Label7, Label19, Label8, Label13,
                                ayuda, Label3}) {
    area->setSkinned(hasPicture());
  }
}

void frmSolvane::showEvent(QShowEvent* event) {
  platform::PictureBox::showEvent(event);
  // The player walks with the arrows and types at once, without clicking the chat line first.
  activateWindow();
  txtMyTextBox->setFocus(Qt::ActiveWindowFocusReason);
}

// Closing the window from the desktop ends the game as the quit dialog does.
void frmSolvane::closeEvent(QCloseEvent* event) {
  event->ignore();
  ShutdownGame();
}

void frmSolvane::buildOptionSwitches() {
  SET_CONTROL(picOptions, HiddenPanel(this, 624, 48, 155, 403));
  ApplyLoginPalette(*picOptions);
  QFont small = picOptions->font();
  small.setPixelSize(10);
  picOptions->setFont(small);
  NEW_CONTROL(chkAutoScroll, QStringLiteral("Auto Scroll en el chat"), picOptions);
  chkAutoScroll->setValue(1);
  const auto make = [this](const char* caption) {
    auto* box = new platform::CheckBox(QString::fromUtf8(caption), picOptions);
    box->setValue(1);
    return box;
  };
  SET_CONTROL(chkbubblebar, make("Burbuja de Texto"));
  SET_CONTROL(chknpcbar, make("Barra HP"));
  SET_CONTROL(chknpcname, make("Nombres"));
  SET_CONTROL(chkplayerbar, make("Barra HP"));
  SET_CONTROL(chkplayername, make("Nombre"));
  SET_CONTROL(chknpcdamage, make("Puntos de Daño"));
  SET_CONTROL(chkplayerdamage, make("Puntos de Daño"));
  SET_CONTROL(chkmusic, make("Musica"));
  SET_CONTROL(chksound, make("Sonidos"));
  // The panel's four groups, each under its heading.
  const std::pair<const char*, std::vector<platform::CheckBox*>> groups[] = {
      {"Opciones del Jugador", {chkplayername, chkplayerdamage, chkplayerbar}},
      {"Opciones de los NPC", {chknpcname, chknpcdamage, chknpcbar}},
      {"Sonido y Musica", {chkmusic, chksound}},
      {"Opciones del Chat", {chkbubblebar, chkAutoScroll}},
  };
  int y = 8;
  for (const auto& [heading, boxes] : groups) {
    platform::Label* label = TextLabel(picOptions, heading, 8, y, 139, 16, RgbColor(236, 200, 120));
    if (boxes.front() == chkplayername) {
      SET_CONTROL(Label6, label);
    }
    y += 18;
    for (platform::CheckBox* box : boxes) {
      box->setGeometry(10, y, 141, 18);
      y += 20;
    }
    y += 8;
  }
  connect(Label6, &platform::Label::click, this, &SendGetStats);
  SET_CONTROL(lblLines, TextLabel(picOptions, "Lineas de texto guardadas: 6", 8, y, 143, 16, RgbColor(236, 200, 120)));
  QFont smaller = lblLines->font();
  smaller.setPixelSize(9);
  lblLines->setFont(smaller);
  NEW_CONTROL(scrlBltText, Qt::Horizontal, picOptions)->setGeometry(10, y + 20, 135, 17);
  scrlBltText->setMin(4);
  scrlBltText->setMax(20);
  scrlBltText->setValue(6);
  connect(scrlBltText, &platform::ScrollBar::change, this, &frmSolvane::scrlBltText_Change);
  SET_CONTROL(Command1, HotArea(picOptions, "Cerrar", 40, 372, 75, 20));
  connect(Command1, &platform::Label::click, picOptions, &QWidget::hide);
  // A press anywhere on the panel, with any button, starts a drag; only the left button moves it, one pixel for
  // each pixel the pointer moves.
  connect(picOptions, &platform::PictureBox::mouseDown, this, [](int, int, int px, int py) {
    DragStartX = px;
    DragStartY = py;
  });
  connect(picOptions, &platform::PictureBox::mouseMove, this,
          [this](int button, int, int px, int py) {
            platform::DragPictureBox(*picOptions, button, px, py, DragStartX, DragStartY);
          });
  // Connected once all boxes stand at their designed value, so that only real changes are written.
  for (const OptionSwitch& option : optionSwitches()) {
    connect(option.box, &platform::CheckBox::click, this, [option] {
      SetConfigSwitch(option.key, option.box->value() == 1);
    });
  }
  connect(chkmusic, &platform::CheckBox::click, this, [] {
    if (LocalPlayerIndex >= 1) {
      PlayBackgroundMusic(MapRecords(GetPlayerMap(LocalPlayerIndex)).MusicFile.trimmed());
    }
  });
}

// The lines on screen are dropped: both lists are made anew, empty, with the chosen length.
void frmSolvane::scrlBltText_Change() {
  ScreenTextLineCount = scrlBltText->value();
  ScreenTextLeft.recreate(1, ScreenTextLineCount);
  ScreenTextRight.recreate(1, ScreenTextLineCount);
  lblLines->setCaption(QStringLiteral("Lineas de texto guardadas: %1").arg(ScreenTextLineCount));
}

QList<OptionSwitch> frmSolvane::optionSwitches() const {
  return {
      {chkbubblebar, QStringLiteral("SpeechBubbles")}, {chknpcbar, QStringLiteral("NpcBar")},
      {chknpcname, QStringLiteral("NPCName")},         {chkplayerbar, QStringLiteral("PlayerBar")},
      {chkplayername, QStringLiteral("PlayerName")},   {chknpcdamage, QStringLiteral("NPCDamage")},
      {chkplayerdamage, QStringLiteral("PlayerDamage")}, {chkmusic, QStringLiteral("Music")},
      {chksound, QStringLiteral("Sound")},             {chkAutoScroll, QStringLiteral("AutoScroll")},
  };
}

void frmSolvane::RegisterSocketHost() {
  SetSocketHost([] { return get().Socket; });
}

namespace {

class SolvaneChat final : public ChatOutput {
 public:
  platform::RichTextBox& chatBox() override { return *frmSolvane::get().txtChat; }
  bool autoScrollOn() override { return frmSolvane::get().chkAutoScroll->value() == 1; }
};

}  // namespace

void frmSolvane::RegisterChatOutput() {
  static SolvaneChat chat;
  SetChatOutput(&chat);
}

namespace {

class SolvaneForLogin final : public GameWindowService {
 public:
  platform::PictureBox& window() override { return frmSolvane::get(); }
  QList<OptionSwitch> optionSwitches() override { return frmSolvane::get().optionSwitches(); }
  void loadItemSheet() override { LoadItemSheet(*frmSolvane::get().picItems); }
};

// What the frame loop draws into and shows and hides.
class SolvaneForWorld final : public GameViewService {
 public:
  platform::SurfaceView& picScreen() override { return *frmSolvane::get().picScreen; }
  void focusView() override { frmSolvane::get().picScreen->setFocus(); }
  void setStatPointLabelsVisible(bool visible) override {
    frmSolvane& w = frmSolvane::get();
    for (platform::Label* label : {w.AddStr, w.AddDef, w.AddMagi, w.AddSpeed, w.AddSuerte}) {
      label->setVisible(visible);
    }
  }
  bool inventoryPanelVisible() override { return !frmSolvane::get().picInv3->isHidden(); }
  void hideInventoryPanel() override { frmSolvane::get().picInv3->hide(); }
  platform::SurfaceView& inventorySlot(int index) override {
    return *frmSolvane::get().picInv.at(static_cast<std::size_t>(index));
  }
  platform::PictureBox& itemSheet() override { return *frmSolvane::get().picItems; }
  platform::Timer& rainTimer() override { return *frmSolvane::get().tmrRainDrop; }
  platform::Timer& snowTimer() override { return *frmSolvane::get().tmrSnowDrop; }
};

}  // namespace

void frmSolvane::RegisterServices() {
  RegisterSocketHost();
  RegisterChatOutput();
  static SolvaneForLogin login;
  SetGameWindowService(&login);
  static SolvaneForWorld world;
  SetGameViewService(&world);
  RegisterHandlerServices();
  frmGuild::RegisterGuiPictures();
}

void frmSolvane::Socket_DataArrival(std::int64_t bytesTotal) {
  if (IsConnected()) {
    ReceiveSocketData(bytesTotal);
  }
}
