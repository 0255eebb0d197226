// The class chooser and editor: line i + 1 is class i, the class's round trip into "update_class" in its own
// order, bars that cannot hold a stored value, the coordinates and stats checks, the stat boxes, the sprite
// previews and the title bar's close that discards.
#include "localeditorfixture.h"
#include "screenshots.h"

#include "core/player.h"
#include "editors/frmadmin.h"

#include <QImage>

namespace {

// Class 0 is the full Warrior record. Classes 1 and 2 carry only names, and the padded "  Arquero
// " is listed trimmed as "3: Arquero".
class ClassEditor : public LocalEditorTest {
 protected:
  void SetUp() override {
    LocalEditorTest::SetUp();
    Classes(0) = Warrior();
    Classes(1).Name = QStringLiteral("Mago");
    Classes(2).Name = QStringLiteral("  Arquero ");
  }

  // Each stat has a distinct value, so the order in "update_class" can be checked. Magi 2 is sent
  // before Speed 5, although Speed is set first here.
  static CharacterClass Warrior() {
    CharacterClass c;
    c.Name = QStringLiteral("Guerrero");
    // In the stored text "[nl]" is a line break. The editor shows it as "\n", and saving turns
    // "\n" back into "[nl]".
    c.Desc = QStringLiteral("Fuerte y[nl]valiente");
    c.MaleSprite = 3;
    c.FemaleSprite = 4;
    c.StartMap = 2;
    c.StartX = 10;
    c.StartY = 12;
    c.Str = 8;
    c.Def = 7;
    c.Speed = 5;
    c.Magi = 2;
    c.Luck = 1;
    c.HP = 100;
    // Locked is not among the fields "update_class" carries, so it never shows in the expected
    // texts.
    c.Locked = 1;
    return c;
  }

  // What "update_class" carries: index, name, description, sprites, start place, then Str, Def, Magi, Speed, Luck.
  static QString UpdateClass(const QStringList& fields) {
    OutgoingMessage message(u"update_class");
    for (const QString& field : fields) {
      message.addText(field);
    }
    return Sent(message);
  }

  // Opens the chooser, chooses line `row` and acts in the editor.
  void Edit(int row, std::function<void(frmClassEditor&)> act) {
    // The chooser's handler is queued before the editor's, in the order the two windows open. Run
    // then shows the chooser, and each handler acts when its window appears.
    Then<frmClassChooser>([row](frmClassChooser& chooser) {
      Choose(*chooser.lstClass, row);
      QTest::mouseClick(chooser.cmdOk, Qt::LeftButton);
    });
    Then<frmClassEditor>([act = std::move(act)](frmClassEditor& editor) {
      // With the timer off, tests call tmrSprite_Timer() by hand so the previews change only when
      // they decide.
      editor.tmrSprite->setEnabled(false);  // the test runs the ticks itself
      act(editor);
    });
    Run(ShowClassChooser);
  }
};

TEST_F(ClassEditor, TheLineNumberedOneIsClassZeroAndTheChooserStaysUnderTheEditor) {
  Then<frmClassChooser>([](frmClassChooser& chooser) {
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Elegir clase"));
    EXPECT_EQ(Rows(*chooser.lstClass),
              (QStringList{QStringLiteral("1: Guerrero"), QStringLiteral("2: Mago"), QStringLiteral("3: Arquero")}));
    Choose(*chooser.lstClass, 0);
    QTest::mouseClick(chooser.cmdOk, Qt::LeftButton);
    // When the click returns, the editor has been used and closed, and the chooser has closed
    // after it.
    EXPECT_FALSE(frmClassChooser::isLoaded());  // closed once the editor has
  });
  Then<frmClassEditor>([](frmClassEditor& editor) {
    EXPECT_EQ(editor.EditClassID(), 0);
    // While the editor is open, the chooser is still loaded and visible underneath it.
    EXPECT_TRUE(frmClassChooser::isLoaded() && frmClassChooser::get().isVisible());
    QTest::mouseClick(editor.cmdGuardar, Qt::LeftButton);
  });
  Run([] {
    // Player 1's access is set to 3 before the admin window's class-editor button is pressed.
    Players(1).Access = 3;
    frmadmin::get().show();
    QTest::mouseClick(frmadmin::get().btnClassEditor, Qt::LeftButton);
  });
  // Every field followed by the separator, the name first; the terminator is cut by the server's reader.
  EXPECT_EQ(SentTexts(), QStringList{QStringLiteral("update_class|0|Guerrero|Fuerte y[nl]valiente|3|4|2|10|12|8|7|2|5|1|")
                                         .replace(u'|', FieldSeparator)});
  // Saving only sends. Classes(0) is unchanged until the server answers.
  EXPECT_TRUE(Classes(0) == Warrior());  // the table waits for the server
}

// A tab focus on the list selects no line, so OK closes the chooser and no editor opens. Only one
// modal window is recorded.
TEST_F(ClassEditor, OkWithNothingChosenOpensNothingEvenAfterTabFocusedTheList) {
  Then<frmClassChooser>([](frmClassChooser& chooser) {
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(chooser.lstClass, &tab);
    QTest::mouseClick(chooser.cmdOk, Qt::LeftButton);
  });
  Run(ShowClassChooser);
  EXPECT_EQ(modalWindows, QStringList{QStringLiteral("frmClassChooser")});
  EXPECT_FALSE(frmClassChooser::isLoaded());
}

// Map 0 is below the map bar's minimum of 1, sprite 600 is above its maximum of 500, and -2 is
// below zero. The labels show the raw values, and Guardar sends them unchanged because no bar was
// moved.
TEST_F(ClassEditor, TheEditorShowsTheClassAndSendsItInItsOwnOrder) {
  CharacterClass odd = Warrior();
  odd.StartMap = 0;  // no bar value below 1
  odd.MaleSprite = 600;
  odd.FemaleSprite = -2;
  Classes(2) = odd;
  Edit(2, [](frmClassEditor& editor) {
    EXPECT_EQ(editor.txtNombre->text(), QStringLiteral("Guerrero"));
    EXPECT_EQ(editor.txtDescripcion->text(), QStringLiteral("Fuerte y\nvaliente"));
    // The map label is the number, a colon, and the map's name. Here nothing follows the colon,
    // while map 2 shows "2: Cueva".
    EXPECT_EQ(editor.lblMapa->text(), QStringLiteral("0: "));
    EXPECT_EQ(editor.lblSpriteMasc->text(), QStringLiteral("600"));
    EXPECT_EQ(editor.lblSpriteFem->text(), QStringLiteral("-2"));
    EXPECT_EQ(editor.txtX->text(), QStringLiteral("10"));
    EXPECT_EQ(editor.txtY->text(), QStringLiteral("12"));
    QStringList stats;
    for (const platform::EditBox* box : editor.txtStat) {
      stats << box->text();
    }
    // The boxes run Str, Def, Magi, Speed, Luck, so index 3 is Speed.
    EXPECT_EQ(stats, (QStringList{"8", "7", "2", "5", "1"}));
    EXPECT_EQ(editor.scrlMapa->max(), 3);
    EXPECT_EQ(editor.scrlMasc->max(), 500);
    EXPECT_EQ(editor.scrlMasc->pageStep(), 20);
    QTest::mouseClick(editor.cmdGuardar, Qt::LeftButton);
  });
  // Values no bar holds come back as they came.
  EXPECT_EQ(SentTexts(), QStringList{UpdateClass({"2", "Guerrero", "Fuerte y[nl]valiente", "600", "-2", "0", "10",
                                                  "12", "8", "7", "2", "5", "1"})});
}

TEST_F(ClassEditor, MovedBarsAndTypedTextsAreSentAsTheyRead) {
  Edit(0, [](frmClassEditor& editor) {
    editor.scrlMapa->setValue(2);
    EXPECT_EQ(editor.lblMapa->text(), QStringLiteral("2: Cueva"));
    editor.scrlFem->setValue(7);
    // A name of blanks only is accepted and sent as it is.
    editor.txtNombre->setText(QStringLiteral("  "));  // blanks are a name
    // Each "\n" is sent as "[nl]", the trailing one included.
    editor.txtDescripcion->setText(QStringLiteral("uno\ndos\n"));
    editor.txtStat[3]->setText(QStringLiteral("-4"));
    QTest::mouseClick(editor.cmdGuardar, Qt::LeftButton);
  });
  EXPECT_EQ(SentTexts(), QStringList{UpdateClass({"0", "  ", "uno[nl]dos[nl]", "3", "7", "2", "10", "12", "8", "7",
                                                  "2", "-4", "1"})});
}

TEST_F(ClassEditor, GuardarChecksTheNameTheCoordinatesAndTheStats) {
  const QString coordinates = QStringLiteral("Revisa las coordenadas");
  const struct {
    const char* name;
    QString nombre;
    QString x;
    QString y;
    QString luck;
    QString message;  // empty and no x sent: silent
    QString sentX;
  } rows[] = {
      {"x of 0", "Guerrero", "0", "5", "1", coordinates, {}},
      {"empty y", "Guerrero", "5", "", "1", coordinates, {}},
      {"letters only", "Guerrero", "abc", "5", "1", coordinates, {}},
      {"x of 300 fits no byte", "Guerrero", "300", "5", "1", coordinates, {}},
      {"digits then letters count as the digits", "Guerrero", "12abc", "5", "1", {}, "12"},
      {"blanks before the number", "Guerrero", "  7", "5", "1", {}, "7"},
      {"255 is the last", "Guerrero", "255", "5", "1", {}, "255"},
      {"a fraction below 1 is refused before rounding", "Guerrero", "0.7", "5", "1", coordinates, {}},
      {"so is a fraction just below 1", "Guerrero", "5", "0.999", "1", coordinates, {}},
      {"a fraction from 1 on counts rounded", "Guerrero", "1.4", "5", "1", {}, "1"},
      {"255.4 rounds into the byte", "Guerrero", "255.4", "5", "1", {}, "255"},
      {"255.6 rounds out of it", "Guerrero", "255.6", "5", "1", coordinates, {}},
      {"empty name", "", "5", "5", "1", {}, {}},
      {"a stat of eleven digits", "Guerrero", "5", "5", "12345678901",
       QStringLiteral("El número de \"Suerte\" es demasiado grande para guardarlo (de -2147483648 a 2147483647)."),
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    messageBoxes.clear();
    bool stillOpen = false;
    Edit(0, [&row, &stillOpen](frmClassEditor& editor) {
      editor.txtNombre->setText(row.nombre);
      editor.txtX->setText(row.x);
      editor.txtY->setText(row.y);
      editor.txtStat[4]->setText(row.luck);
      QTest::mouseClick(editor.cmdGuardar, Qt::LeftButton);
      // A refused save leaves the editor open. It is closed from the title bar, which discards, so
      // the next row starts from the Warrior again.
      stillOpen = frmClassEditor::isLoaded();
      if (stillOpen) {
        editor.close();
      }
    });
    EXPECT_EQ(messageBoxes, row.message.isEmpty() ? QStringList() : QStringList{row.message});
    // The editor stays open exactly when nothing was sent.
    EXPECT_EQ(stillOpen, row.sentX.isEmpty());
    EXPECT_EQ(SentTexts(), row.sentX.isEmpty()
                               ? QStringList()
                               : QStringList{UpdateClass({"0", "Guerrero", "Fuerte y[nl]valiente", "3", "4", "2",
                                                          row.sentX, "5", "8", "7", "2", "5", "1"})});
  }
}

TEST_F(ClassEditor, StatBoxesTakeDigitsAndHoldZeroWhenLeftWithoutANumber) {
  Edit(0, [](frmClassEditor& editor) {
    platform::EditBox* str = editor.txtStat[0];
    // Typed keys are filtered to digits, so "1a2" becomes "12".
    Retype(str, QStringLiteral("1a2"));
    EXPECT_EQ(str->text(), QStringLiteral("12"));
    const struct {
      const char* left;
      const char* becomes;
    } rows[] = {{"12abc", "0"}, {"", "0"}, {"15", "15"}, {" 3 ", " 3 "}};
    for (const auto& row : rows) {
      SCOPED_TRACE(row.left);
      str->setFocus();
      // setText bypasses the key filter, so text with letters or blanks reaches the box. Only the
      // focus-out check then judges it: "12abc" and "" become "0", while " 3 " is kept as typed.
      str->setText(QString::fromUtf8(row.left));
      QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(str, &out);
      EXPECT_EQ(str->text(), QString::fromUtf8(row.becomes));
    }
    editor.close();
  });
}

// Closing from the title bar sends nothing and leaves Classes(1) as it was. The chooser under the
// editor closes too.
TEST_F(ClassEditor, TheTitleBarsCloseDiscardsTheChanges) {
  Edit(1, [](frmClassEditor& editor) {
    Retype(editor.txtNombre, QStringLiteral("Hechicero"));
    editor.scrlMasc->setValue(9);
    editor.close();
    EXPECT_FALSE(frmClassEditor::isLoaded());
  });
  EXPECT_EQ(SentTexts(), QStringList());
  EXPECT_EQ(Classes(1).Name.trimmed(), QStringLiteral("Mago"));
  EXPECT_FALSE(frmClassChooser::isLoaded());
}

TEST_F(ClassEditor, BothPreviewsShowTheStandingFrameOfTheirSprite) {
  // A sheet taller than the generated one, every cell a colour of its own.
  QImage sheet(12 * 32, 16 * 64, QImage::Format_RGB32);
  for (int y = 0; y < sheet.height(); ++y) {
    for (int x = 0; x < sheet.width(); ++x) {
      sheet.setPixel(x, y, qRgb(20 * (x / 32), 15 * (y / 64), (x + y) % 2 == 0 ? 10 : 30));
    }
  }
  ASSERT_TRUE(sheet.save(folder.file(QStringLiteral("GFX/sprites.bmp")), "BMP"));
  const platform::Surface sprites = Sheet(QStringLiteral("sprites.bmp"));
  Edit(0, [&sprites](frmClassEditor& editor) {
    editor.tmrSprite_Timer();
    // The standing frame is column 3 (x 96) in the sprite's row: male 3 gives y 192 and female 4
    // gives y 256.
    EXPECT_TRUE(ShowsBlock(*editor.picSpriteMasc, sprites, 96, 3 * 64));
    EXPECT_TRUE(ShowsBlock(*editor.picSpriteFem, sprites, 96, 4 * 64));
    editor.scrlMasc->setValue(12);
    EXPECT_EQ(editor.lblSpriteMasc->text(), QStringLiteral("12"));
    editor.tmrSprite_Timer();
    // After the bar moves to 12 and the next tick, the male preview shows row 12 at y 768, which
    // is 12 × 64. The female preview stays at row 4.
    EXPECT_TRUE(ShowsBlock(*editor.picSpriteMasc, sprites, 96, 768));
    EXPECT_TRUE(ShowsBlock(*editor.picSpriteFem, sprites, 96, 4 * 64));
    EXPECT_EQ(editor.tmrSprite->interval(), 50);
    editor.close();
  });
}

TEST_F(ClassEditor, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  Then<frmClassChooser>([&target](frmClassChooser& chooser) {
    Choose(*chooser.lstClass, 0);
    EXPECT_TRUE(chooser.grab().save(target + QStringLiteral("/class-chooser.png")));
    QTest::mouseClick(chooser.cmdOk, Qt::LeftButton);
  });
  Then<frmClassEditor>([&target](frmClassEditor& editor) {
    // One tick draws both previews before the editor is captured.
    editor.tmrSprite_Timer();
    EXPECT_TRUE(editor.grab().save(target + QStringLiteral("/class-editor.png")));
    editor.close();
  });
  Run(ShowClassChooser);
}

}  // namespace
