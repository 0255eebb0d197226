#include "frontend/frmflash.h"

#include "core/connection.h"
#include "core/helpers.h"
#include "core/player.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/tables.h"
#include "frontend/designedlook.h"
#include "frontend/startclient.h"
#include "frontend/windowservices.h"
#include "platform/controlname.h"
#include "platform/optionbutton.h"
#include "platform/paths.h"
#include "platform/windowing.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QPainter>

#include <utility>

namespace {

constexpr std::uint32_t kComenzarColour = 0x4FB8F0;  // RGB(240, 184, 79)
const QRect kMovieArea(24, 22, 550, 400);
// "Comenzar" below the movie at the right, its right edge under the movie's: between the movie's frame (3 pixels
// outside the movie) and the window's (its outer 3 pixels), a pixel clear of each.
const QRect kComenzar(474, 426, 100, 13);

// The movie's place while its pictures are not shown: a dark panel with the movie's name and a bar from its first
// frame to its last.
class MovieArea final : public QWidget {
 public:
  MovieArea(platform::MoviePlayer& player, QWidget* parent) : QWidget(parent), player_(player) {}

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(16, 14, 20));
    p.setPen(QColor(90, 74, 40));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font = p.font();
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(240, 184, 79));
    p.drawText(QRect(20, 150, width() - 40, 40), Qt::AlignCenter | Qt::TextSingleLine, player_.movieName());
    const QRect bar(60, 210, width() - 120, 14);
    p.setPen(QColor(120, 100, 60));
    p.setBrush(QColor(40, 36, 44));
    p.drawRect(bar);
    const int last = player_.totalFrames() - 1;
    if (last > 0) {
      const int filled = static_cast<int>(std::int64_t{bar.width() - 1} * player_.currentFrame() / last);
      p.fillRect(QRect(bar.left() + 1, bar.top() + 1, filled, bar.height() - 1), QColor(240, 184, 79));
    }
    font.setPixelSize(11);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(170, 160, 150));
    const QString frames = last >= 0 ? QStringLiteral("%1 / %2").arg(player_.currentFrame() + 1).arg(last + 1)
                                     : QStringLiteral("-");
    p.drawText(QRect(bar.left(), bar.bottom() + 6, bar.width(), 16), Qt::AlignCenter, frames);
  }

 private:
  platform::MoviePlayer& player_;
};

platform::CheckBox* OptionBox(const QString& key) {
  for (const OptionSwitch& option : GameWindow().optionSwitches()) {
    if (option.key == key) {
      return option.box;
    }
  }
  return nullptr;
}

void WriteSettingFromBox(const QString& key) {
  if (platform::CheckBox* box = OptionBox(key)) {
    SetConfigSwitch(key, box->value() == 1);
  }
}

// Set while a movie has the game silenced: from "flashevent" until the movie window gives the settings back.
bool movieSilences = false;

}  // namespace

frmFlash::frmFlash() {
  platform::SetFrame(*this, platform::Borderless(platform::StartUp::CenterScreen), {596, 443});
  setWindowTitle(QStringLiteral("Amberfall Online"));
  CenterOnScreen(*this);
  Flash = new platform::MoviePlayer(this);
  movieArea_ = new MovieArea(*Flash, this);
  movieArea_->setGeometry(kMovieArea);
  // The movie's pictures, where the program can show them, over the progress view.
  if (platform::MovieScreen* screen = Flash->attachScreen(this)) {
    screen->setGeometry(kMovieArea);
  }
  connect(Flash, &platform::MoviePlayer::loaded, movieArea_, qOverload<>(&QWidget::update));
  Check = new platform::Timer(50, false, this);
  connect(Check, &platform::Timer::timer, this, &frmFlash::Check_Timer);
  NEW_CONTROL(Label1, QStringLiteral("Comenzar"), this);
  Label1->setHotArea(true, platform::Label::SkinnedCaption::Drawn);
  Label1->setForeColor(kComenzarColour);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setGeometry(kComenzar);
  connect(Label1, &platform::Label::click, this, &frmFlash::Label1_Click);
  connect(this, &platform::PictureBox::pictureChanged, this, [this] { Label1->setSkinned(hasPicture()); });

  if (FileExists(QStringLiteral("GUI\\marcoflash.jpg"))) {
    platform::LoadSkinFile(*this, QStringLiteral("GUI\\marcoflash.jpg"));
  }
  PlayBackgroundMusic(QStringLiteral("Intro.mid"));
  Flash->loadMovie(0, platform::ResolvePath(QStringLiteral("\\Flashs\\Intro.swf")));
  Flash->play();
  Check->setEnabled(true);
  platform::SetOwner(*this, &GameWindow().window());
  show();
}

void frmFlash::Check_Timer() {
  movieArea_->update();
  const int frame = Flash->currentFrame();
  if (frame <= 0 || frame < Flash->totalFrames() - 1) {
    return;
  }
  EndMovie();
}

void frmFlash::EndMovie() {
  Flash->setFrameNum(0);
  Flash->stop();
  Check->setEnabled(false);
  WriteSettingFromBox(QStringLiteral("Music"));
  if (LocalPlayerIndex >= 1) {
    PlayBackgroundMusic(std::as_const(MapRecords)(GetPlayerMap(LocalPlayerIndex)).MusicFile.trimmed());
  }
  WriteSettingFromBox(QStringLiteral("Sound"));
  movieSilences = false;
  Unload();
}

void frmFlash::Label1_Click() {
  StopBackgroundMusic();
  PlaySoundEffect(QStringLiteral("level.wav"));
  // In a game the start-up would end it (it clears IsInGame under the running frame loop): the movie ends as
  // at its last frame instead.
  if (IsInGame) {
    EndMovie();
    return;
  }
  // The start-up reads the settings back into the option boxes: they must be the player's, not the movie's.
  RestoreMovieSettings();
  Flash->setFrameNum(0);
  Flash->stop();
  Check->setEnabled(false);
  Unload();
  InitConnectionSettings();
  StartClient();
}

// A window-manager close (Alt+F4 reaches a window without a frame) ends the movie as its last frame does.
void frmFlash::closeEvent(QCloseEvent* event) {
  event->ignore();
  EndMovie();
}

void frmFlash::paintDesignedLook(QPainter& painter) {
  PaintLoginFormLook(painter, rect(), QString());
  painter.setPen(QColor(200, 160, 70));
  painter.drawRect(kMovieArea.adjusted(-3, -3, 2, 2));
}

void PlayMovieInWindow(const QString& source) {
  movieSilences = true;
  frmFlash& window = frmFlash::get();
  window.Flash->loadMovie(0, source);
  window.Flash->play();
  window.Check->setEnabled(true);
  platform::SetOwner(window, &GameWindow().window());
  window.show();
}

void RestoreMovieSettings() {
  if (!movieSilences) {
    return;
  }
  WriteSettingFromBox(QStringLiteral("Music"));
  WriteSettingFromBox(QStringLiteral("Sound"));
  movieSilences = false;
}
