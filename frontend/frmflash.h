#pragma once

#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/movieplayer.h"
#include "platform/picturebox.h"
#include "platform/timer.h"

// The movie window, over the game window. Loading it starts the intro movie; the server's "flashevent" puts its
// own movie in its place. The movie player's screen shows the movie and plays its sound; while it loads it, and
// where it cannot (no screen, a movie it refuses), the window shows the movie's name and a bar of its progress
// for the length its header gives. At the last frame, or when the window is closed, the music and
// sound settings go back to the game window's option boxes, the map's music returns and the window unloads.
class frmFlash : public platform::LoadedForm<frmFlash, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmFlash, platform::PictureBox>;

 public:
  platform::MoviePlayer* Flash;
  platform::Timer* Check;  // the end-of-movie test, every 50 ms
  platform::Label* Label1;  // "Comenzar"

 protected:
  void paintDesignedLook(QPainter& painter) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmFlash();
  void Check_Timer();
  void Label1_Click();
  // The end of a movie: the settings back from the option boxes, the map's music, and the window unloaded.
  void EndMovie();

  QWidget* movieArea_;
};

// Plays a movie (a file's full path or an http address) in the movie window, owned by the game window.
void PlayMovieInWindow(const QString& source);

// While a movie silences the game, writes the music and sound settings back from the game window's option boxes;
// nothing otherwise. For every way the program can end while a movie plays.
void RestoreMovieSettings();
