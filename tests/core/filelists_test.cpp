/*
 * Tests the file lists behind the music and sound choices. ProperCase recapitalises each name.
 * ListMusicFiles and ListSoundFiles read a folder given in backslash form under the program
 * folder, which here is the fixture's TestFolder. Each test builds its files there with touch.
 * Music lists always begin with "None"; sound lists never carry it.
 */
#include "core/filelists.h"

#include "platform/paths.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// Converts UTF-8 literals, so names such as "Ñandu.mid" compare as the same characters.
QStringList List(std::initializer_list<const char*> items) {
  QStringList list;
  for (const char* item : items) {
    list.append(QString::fromUtf8(item));
  }
  return list;
}

TEST(ProperCase, FirstLetterOfEachWordUpperEveryOtherLower) {
  // Blank, tab, newline, carriage return and NUL each start a new word, and runs of them are kept
  // as they are.
  EXPECT_EQ(ProperCase("TITLE.MID"), QStringLiteral("Title.mid"));
  EXPECT_EQ(ProperCase("mi cancion.MID"), QStringLiteral("Mi Cancion.mid"));
  EXPECT_EQ(ProperCase("hola  MUNDO"), QStringLiteral("Hola  Mundo"));
  EXPECT_EQ(ProperCase("a\tb\nc\rd"), QStringLiteral("A\tB\nC\rD"));
  EXPECT_EQ(ProperCase(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), QStringLiteral("A") + QChar(0) + "B");
  // Only those separate words: punctuation, digits and other control characters do not.
  EXPECT_EQ(ProperCase("dark-FOREST_theme.MID"), QStringLiteral("Dark-forest_theme.mid"));
  EXPECT_EQ(ProperCase("o'NEIL (2).wav"), QStringLiteral("O'neil (2).wav"));
  EXPECT_EQ(ProperCase("1ABC"), QStringLiteral("1abc"));
  EXPECT_EQ(ProperCase("a\fb\vc"), QStringLiteral("A\fb\vc"));
  // Case changes reach letters outside ASCII as well.
  EXPECT_EQ(ProperCase(QStringLiteral("ÑANDÚ éL")), QStringLiteral("Ñandú Él"));
  // An empty name gives a null QString.
  EXPECT_EQ(ProperCase(""), QString());
}

class FileLists : public ::testing::Test {
 protected:
  void touch(const QString& relative) { folder_.write(relative, "x"); }
  TestFolder folder_;
};

TEST_F(FileLists, MusicListsNoneThenTheMidFilesInProperCase) {
  touch("Music/TITLE.MID");
  touch("Music/mi cancion.MID");
  touch("Music/batalla.mid");
  touch("Music/Zeta.Mid");
  touch(QStringLiteral("Music/ÑANDU.MID"));
  touch("Music/readme.txt");
  touch("Music/song.midi");
  touch("Music/wave.wav");
  touch("Music/nombre .MID");   // ".MID" after a blank starts a word; "." has no capital, so ".mid"
  touch("Music/.oculta.mid");   // hidden
  touch("Music/sinextension");
  ASSERT_TRUE(QDir(folder_.path()).mkpath("Music/carpeta.mid"));  // a folder
  ASSERT_TRUE(QFile::link(folder_.file("Music/batalla.mid"), folder_.file("Music/enlace.mid")));
  ASSERT_TRUE(QFile::link(folder_.file("Music/nada.mid"), folder_.file("Music/roto.mid")));  // dangling
  ASSERT_EQ(::mkfifo(folder_.file("Music/tubo.mid").toLocal8Bit().constData(), 0600), 0);

  // Only regular .mid files in any case are listed, plus a link to one ("Enlace.mid"). The hidden
  // file, .midi, .txt, .wav, the name with no extension, the folder, the dangling link and the
  // pipe are all left out. After "None" the names come in the order shown, with Ñ after Z.
  EXPECT_EQ(ListMusicFiles("\\Music\\"), List({"None", "Batalla.mid", "Enlace.mid", "Mi Cancion.mid", "Nombre .mid",
                                                "Title.mid", "Zeta.mid", "Ñandu.mid"}));
}

TEST_F(FileLists, TheFolderIsFoundWhateverItsCaseAndHowItIsWritten) {
  // The folder on disk is in lower case, yet every spelling below finds it, with or without
  // backslashes around it or with an absolute path.
  touch("music/TITLE.MID");
  const QStringList expected = List({"None", "Title.mid"});
  EXPECT_EQ(ListMusicFiles("\\Music\\"), expected);
  EXPECT_EQ(ListMusicFiles("\\Music"), expected);
  EXPECT_EQ(ListMusicFiles("MUSIC"), expected);
  EXPECT_EQ(ListMusicFiles(platform::ProgramFolder() + "\\Music\\"), expected);  // App.Path & "\Music\"
}

TEST_F(FileLists, AMissingOrEmptyFolderGivesNoneAloneForMusicAndNothingForSounds) {
  // A missing folder and an empty one give the same result.
  EXPECT_EQ(ListMusicFiles("\\Music\\"), List({"None"}));
  EXPECT_EQ(ListSoundFiles("\\SFX\\"), QStringList());
  ASSERT_TRUE(QDir(folder_.path()).mkpath("SFX"));
  EXPECT_EQ(ListSoundFiles("\\SFX\\"), QStringList());
}

TEST_F(FileLists, SoundsListTheWavFilesWithoutNone) {
  touch("SFX/MAGIC1.WAV");
  touch("SFX/puerta abierta.wav");
  touch("SFX/none.txt");
  touch("SFX/tema.mid");
  touch("SFX/.oculto.wav");
  ASSERT_TRUE(QDir(folder_.path()).mkpath("SFX/sub.wav"));
  // The hidden .wav file and the folder named "sub.wav" are not listed.
  EXPECT_EQ(ListSoundFiles("\\SFX\\"), List({"Magic1.wav", "Puerta Abierta.wav"}));
}

TEST_F(FileLists, TheGeneratedGameFilesAreListed) {
  // addGameData fills the folder with the generated game files. Only their extensions are checked,
  // not their names.
  folder_.addGameData();
  const QStringList music = ListMusicFiles("\\Music\\");
  ASSERT_FALSE(music.isEmpty());
  EXPECT_EQ(music.first(), QStringLiteral("None"));
  for (const QString& name : music.mid(1)) {
    EXPECT_TRUE(name.endsWith(".mid")) << name.toStdString();
  }
  for (const QString& name : ListSoundFiles("\\SFX\\")) {
    EXPECT_TRUE(name.endsWith(".wav")) << name.toStdString();
  }
}

}  // namespace
