#include "gamewindow/frmsolvane.h"

#include "core/chatoutput.h"
#include "core/connection.h"
#include "core/player.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/tables.h"

frmSolvane::frmSolvane() {
  setFixedSize(800, 600);
  Socket = new platform::Winsock(this);
  connect(Socket, &platform::Winsock::dataArrival, this, &frmSolvane::Socket_DataArrival);
  txtChat = new platform::RichTextBox(this);
  chkAutoScroll = new platform::CheckBox(QStringLiteral("Auto Scroll en el chat"), this);
  chkAutoScroll->setValue(1);
  picItems = new platform::PictureBox(this);
  picItems->hide();
  buildOptionSwitches();
}

void frmSolvane::buildOptionSwitches() {
  const auto make = [this](const char* caption) {
    auto* box = new platform::CheckBox(QString::fromUtf8(caption), this);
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

}  // namespace

void frmSolvane::RegisterServices() {
  RegisterSocketHost();
  RegisterChatOutput();
  static SolvaneForLogin login;
  SetGameWindowService(&login);
}

void frmSolvane::Socket_DataArrival(std::int64_t bytesTotal) {
  if (IsConnected()) {
    ReceiveSocketData(bytesTotal);
  }
}
