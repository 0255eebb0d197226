#include "gamewindow/frmsolvane.h"

#include "core/chatoutput.h"
#include "core/connection.h"
#include "core/player.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "gamewindow/chatline.h"
#include "gamewindow/handlerservices.h"
#include "platform/keypreview.h"
#include "platform/keystate.h"
#include "world/camera.h"
#include "world/movement.h"
#include "world/viewservices.h"

#include <QKeyEvent>

#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kEnterCharacter = 13;

}  // namespace

frmSolvane::frmSolvane() {
  setFixedSize(800, 600);
  Socket = new platform::Winsock(this);
  connect(Socket, &platform::Winsock::dataArrival, this, &frmSolvane::Socket_DataArrival);
  txtChat = new platform::RichTextBox(this);
  txtChat->setGeometry(192, 544, 590, 49);
  picOptions = new platform::PictureBox(this);
  picOptions->setGeometry(624, 48, 155, 403);
  picOptions->hide();
  chkAutoScroll = new platform::CheckBox(QStringLiteral("Auto Scroll en el chat"), picOptions);
  chkAutoScroll->setValue(1);
  picItems = new platform::PictureBox(this);
  picItems->hide();
  buildOptionSwitches();
  buildView();
  routeKeys();
}

// Every key pressed while the window has the focus reaches the game first, whichever control holds the focus.
void frmSolvane::routeKeys() {
  new platform::KeyPreview(
      this,
      [](QKeyEvent& key) {
        HandleGameKey(1, platform::VirtualKeyCode(key));
        const QString typed = key.text();
        if (typed.isEmpty()) {
          return false;
        }
        const std::int32_t code = typed.front().unicode();
        ProcessChatLine(code);
        return code == kEnterCharacter;  // the chat input never sees Enter
      },
      [](QKeyEvent& key) {
        const int code = platform::VirtualKeyCode(key);
        HandleGameKey(0, code);
        if (code != platform::VK_INSERT) {
          HandleGameKey(0, code);
        }
        return false;
      });
}

void frmSolvane::buildView() {
  picScreen = new platform::SurfaceView(this);
  picScreen->setGeometry(189, 32, 607, 465);
  connect(picScreen, &platform::SurfaceView::gotFocus, this, &frmSolvane::picScreen_GotFocus);
  connect(picScreen, &platform::SurfaceView::mouseDown, this, &frmSolvane::picScreen_MouseDown);

  txtMyTextBox = new platform::EditBox(this);
  txtMyTextBox->setGeometry(200, 528, 582, 18);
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

  const auto plus = [this](int x, int y) {
    auto* label = new platform::Label(QStringLiteral("+"), this);
    label->setForeColor(RgbColor(0, 255, 0));
    label->setGeometry(x, y, 11, 16);
    label->hide();
    return label;
  };
  AddStr = plus(153, 219);
  AddDef = plus(153, 236);
  AddMagi = plus(153, 255);
  AddSpeed = plus(153, 272);
  AddSuerte = plus(155, 292);

  picInv3 = new platform::PictureBox(this);
  picInv3->setGeometry(8, 344, 175, 167);
  picInv3->hide();
  Picture8 = new platform::PictureBox(picInv3);
  Picture8->setGeometry(0, 0, 177, 145);
  Picture9 = new platform::PictureBox(Picture8);
  Picture9->setGeometry(3, 0, 169, 249);
  for (int i = 0; i < static_cast<int>(picInv.size()); ++i) {
    auto* slot = new platform::SurfaceView(Picture9);
    slot->setGeometry(8 + 40 * (i % 4), 8 + 40 * (i / 4), 32, 32);
    slot->setFocusPolicy(Qt::NoFocus);
    slot->setAutoFillBackground(true);
    QPalette black = slot->palette();
    black.setColor(QPalette::Window, Qt::black);
    slot->setPalette(black);
    picInv[static_cast<std::size_t>(i)] = slot;
  }
}

void frmSolvane::picScreen_GotFocus() { txtMyTextBox->setFocus(); }

void frmSolvane::picScreen_MouseDown(int button, int x, int y) {
  if (button == 1 && !EditingMap) {
    SearchTileAt(button, 0, x + 32.0 * ViewTileX, y + 32.0 * ViewTileY);
  }
}

void frmSolvane::buildOptionSwitches() {
  const auto make = [this](const char* caption) {
    auto* box = new platform::CheckBox(QString::fromUtf8(caption), picOptions);
    box->setValue(1);
    return box;
  };
  chkbubblebar = make("Burbuja de Texto");
  chknpcbar = make("Barra HP");
  chknpcname = make("Nombres");
  chkplayerbar = make("Barra HP");
  chkplayername = make("Nombre");
  chknpcdamage = make("Puntos de Daño");
  chkplayerdamage = make("Puntos de Daño");
  chkmusic = make("Musica");
  chksound = make("Sonidos");
  // The panel's four groups, each under its heading.
  const std::pair<const char*, std::vector<platform::CheckBox*>> groups[] = {
      {"Opciones del Jugador", {chkplayername, chkplayerdamage, chkplayerbar}},
      {"Opciones de los NPC", {chknpcname, chknpcdamage, chknpcbar}},
      {"Sonido y Musica", {chkmusic, chksound}},
      {"Opciones del Chat", {chkbubblebar, chkAutoScroll}},
  };
  int y = 8;
  for (const auto& [heading, boxes] : groups) {
    auto* label = new platform::Label(QString::fromUtf8(heading), picOptions);
    label->setGeometry(8, y, 139, 16);
    y += 18;
    for (platform::CheckBox* box : boxes) {
      box->setGeometry(16, y, 131, 18);
      y += 20;
    }
    y += 8;
  }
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
  platform::PictureBox& itemSheet() override { return *frmSolvane::get().picItems; }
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
}

void frmSolvane::Socket_DataArrival(std::int64_t bytesTotal) {
  if (IsConnected()) {
    ReceiveSocketData(bytesTotal);
  }
}
