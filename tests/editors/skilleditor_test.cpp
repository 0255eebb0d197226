// The skill list and edit window: the list from the client's own table, the load step, "Aceptar" with its checks
// (nothing stored unless SAVESKILL goes out), the help and "Cancelar" back to the list.
#include "localeditorfixture.h"
#include "screenshots.h"

#include <QKeyEvent>

namespace {

// Skills 1 and 2 are filled in, and skill 3 stays blank. The list test shows the table holds three
// skills.
class SkillEditor : public LocalEditorTest {
 protected:
  void SetUp() override {
    LocalEditorTest::SetUp();
    Skills(1).Name = QStringLiteral("Pesca");
    Skills(2).Name = QStringLiteral("Mineria");
    Skills(2).Desc = QStringLiteral("Sacar piedras");
    Skills(2).ExpRange = 50;
    Skills(2).MaxLevel = 99;
  }

  // Builds "updateskill" as the server sends it. Passed through Sent and HandleServerMessage, it
  // loads one skill into the table. Its fields after the name are also the expected body of
  // SAVESKILL.
  static OutgoingMessage Update(std::int32_t number, const Skill& skill) {
    OutgoingMessage message(u"updateskill");
    message.addNumber(number);
    AddSkillFields(message, skill);
    return message;
  }

  // The server's "editskill", then row `row` chosen and "Aceptar".
  static frmEditSkill& OpenSkill(int row) {
    // The list opens from "editskill" with an empty field. Row r (counted from 0) edits skill r+1.
    // The flush lets the list that "Aceptar" closes be deleted before the editor is fetched.
    HandleServerMessage(QStringLiteral("editskill") + FieldSeparator);
    frmSkill& list = frmSkill::get();
    Choose(*list.lstSkills, row);
    QTest::mouseClick(list.Command1, Qt::LeftButton);
    platform::FlushDeferredDeletes();
    return frmEditSkill::get();
  }
};

TEST_F(SkillEditor, EditSkillListsEverySkillUntrimmedWithTheFirstRowChosen) {
  HandleServerMessage(QStringLiteral("editskill") + FieldSeparator);
  ASSERT_TRUE(frmSkill::isLoaded());
  frmSkill& list = frmSkill::get();
  EXPECT_TRUE(list.isVisible());
  EXPECT_EQ(list.windowTitle(), QStringLiteral("Editor de Skills"));
  // Names are listed with their trailing padding, not trimmed, and a blank skill still gets a row.
  EXPECT_EQ(Rows(*list.lstSkills),
            (QStringList{QStringLiteral("1: Pesca                    "), QStringLiteral("2: Mineria                  "),
                         QStringLiteral("3:                          ")}));
  EXPECT_EQ(list.chosenRow(), 0);
  // The list is modeless, so no modal window was entered.
  EXPECT_TRUE(modalWindows.isEmpty());  // modeless
  QTest::mouseClick(list.Command2, Qt::LeftButton);
  EXPECT_FALSE(frmSkill::isLoaded());
}

// A world without skills: its "maxinfo" empties the table, a skill update names none, and the list is empty.
TEST_F(SkillEditor, NoSkillsGiveAnEmptyListThatOpensNothing) {
  // A maxinfo with zero skills empties the table. The update for skill 1 is then left with no
  // slot, and "Aceptar" on an empty list closes it without opening the editor.
  GameLimits none = FixtureLimits();
  none.MaxSkills = 0;
  HandleServerMessage(MaxInfo(none));
  HandleServerMessage(Sent(Update(1, Skills(1))));
  HandleServerMessage(QStringLiteral("editskill") + FieldSeparator);
  frmSkill& list = frmSkill::get();
  EXPECT_TRUE(list.isVisible());
  EXPECT_EQ(list.lstSkills->listCount(), 0);
  EXPECT_EQ(list.lstSkills->listIndex(), -1);
  QTest::mouseClick(list.Command1, Qt::LeftButton);
  platform::FlushDeferredDeletes();
  EXPECT_FALSE(frmSkill::isLoaded());
  EXPECT_FALSE(frmEditSkill::isLoaded());
  EXPECT_EQ(Skills.size(), 0u);
  EXPECT_EQ(SentTexts(), QStringList());
}

// An ExpRange of 0 is shown and saved as 1. The "[][]" token in the description is shown as a line
// break and sent back as the token.
TEST_F(SkillEditor, ASkillSavedUnchangedGoesBackAsTheServerSentItWithARangeOfAtLeastOne) {
  Skill came;
  came.Name = QStringLiteral("Herreria");
  came.Desc = QStringLiteral("Forjar armas[][]y armaduras");
  came.ExpRange = 0;
  came.MaxLevel = 40;
  HandleServerMessage(Sent(Update(3, came)));
  frmEditSkill& editor = OpenSkill(2);
  EXPECT_FALSE(frmSkill::isLoaded());
  EXPECT_EQ(editor.SkillID, 3);
  EXPECT_EQ(editor.txtNombre->text(), QStringLiteral("Herreria"));
  EXPECT_EQ(editor.txtDescripcion->text(), QStringLiteral("Forjar armas\ny armaduras"));
  EXPECT_EQ(editor.txtRange->text(), QStringLiteral("1"));
  EXPECT_EQ(editor.txtMaxLevel->text(), QStringLiteral("40"));
  QTest::mouseClick(editor.cmdAceptar, Qt::LeftButton);
  platform::FlushDeferredDeletes();
  Skill sent = came;
  sent.ExpRange = 1;
  const QString update = Sent(Update(3, sent));
  // SAVESKILL carries the same fields as updateskill, in the same order, under its own name.
  EXPECT_EQ(SentTexts(), QStringList{QStringLiteral("SAVESKILL") + update.mid(update.indexOf(FieldSeparator))});
  EXPECT_TRUE(Skills(3) == sent);
  EXPECT_FALSE(frmEditSkill::isLoaded());
  EXPECT_TRUE(messageBoxes.isEmpty());
}

// The fields go out in the order number, name, description, range, level, and each is followed by
// the separator, the last one included.
TEST_F(SkillEditor, AceptarSendsSaveSkillWithEveryFieldFollowedByTheSeparator) {
  frmEditSkill& editor = OpenSkill(1);
  QTest::mouseClick(editor.cmdAceptar, Qt::LeftButton);
  EXPECT_EQ(SentTexts(),
            QStringList{QStringLiteral("SAVESKILL|2|Mineria|Sacar piedras|50|99|").replace(u'|', FieldSeparator)});
}

// Opening the list again replaces the open editor. The first editor's unsaved name is dropped, and
// Aceptar saves skill 1 while skill 2 keeps its name.
TEST_F(SkillEditor, AListOpenedAgainWhileEditingReopensTheEditWindowOnTheNewSkill) {
  Skills(1).Desc = QStringLiteral("Pescar peces");
  Skills(1).ExpRange = Skills(1).MaxLevel = 3;
  frmEditSkill& first = OpenSkill(1);
  Retype(first.txtNombre, QStringLiteral("Sin guardar"));
  frmEditSkill& second = OpenSkill(0);
  EXPECT_EQ(second.SkillID, 1);
  EXPECT_EQ(second.txtNombre->text(), QStringLiteral("Pesca"));
  QTest::mouseClick(second.cmdAceptar, Qt::LeftButton);
  EXPECT_EQ(SentTexts(),
            QStringList{QStringLiteral("SAVESKILL|1|Pesca|Pescar peces|3|3|").replace(u'|', FieldSeparator)});
  EXPECT_EQ(Skills(2).Name.trimmed(), QStringLiteral("Mineria"));
}

// Unlike the range, which is shown as at least 1, a maximum level of 0 is shown as it is.
TEST_F(SkillEditor, AMaximumLevelOfZeroIsShownAsZero) {
  Skills(1).ExpRange = 7;
  frmEditSkill& editor = OpenSkill(0);
  EXPECT_EQ(editor.txtRange->text(), QStringLiteral("7"));
  EXPECT_EQ(editor.txtMaxLevel->text(), QStringLiteral("0"));
}

// The 26th typed character of the name is dropped. Return in the description becomes "[][]". In
// "2x5" only the digits reach the box, giving 25.
TEST_F(SkillEditor, TypedValuesAreStoredAndSentWithTheBoxBreaksAsTokens) {
  frmEditSkill& editor = OpenSkill(1);
  Retype(editor.txtNombre, QStringLiteral("Mineria de oro y plata etc"));  // 26 typed, 25 kept
  editor.txtDescripcion->setText(QString());
  editor.txtDescripcion->setFocus();
  QTest::keyClicks(editor.txtDescripcion, QStringLiteral("Oro"));
  QTest::keyClick(editor.txtDescripcion, Qt::Key_Return);
  QTest::keyClicks(editor.txtDescripcion, QStringLiteral("Plata"));
  Retype(editor.txtRange, QStringLiteral("2x5"));  // the box takes digits only
  Retype(editor.txtMaxLevel, QStringLiteral("60"));
  QTest::mouseClick(editor.cmdAceptar, Qt::LeftButton);
  Skill sent;
  sent.Name = QStringLiteral("Mineria de oro y plata et");
  sent.Desc = QStringLiteral("Oro[][]Plata");
  sent.ExpRange = 25;
  sent.MaxLevel = 60;
  const QString update = Sent(Update(2, sent));
  EXPECT_EQ(SentTexts(), QStringList{QStringLiteral("SAVESKILL") + update.mid(update.indexOf(FieldSeparator))});
  EXPECT_TRUE(Skills(2) == sent);
}

// Each row sets a field directly, bypassing the typing limits. An empty name or description is
// refused silently. The last row is 49+1+49 = 99 characters as typed, but 49+4+49 = 102 once the
// break is written as "[][]", which exceeds the 100 the skill keeps.
TEST_F(SkillEditor, ARefusedAceptarChangesNothingAndKeepsTheWindowOpen) {
  const QString rangeMessage = QStringLiteral("El skill necesita un ExpRange de al menos 1 para continuar");
  const QString levelMessage = QStringLiteral("El skill debe tener un nivel maximo de al menos 1!");
  const QString tooLarge = QStringLiteral("El número de \"%1\" es demasiado grande para guardarlo (de -2147483648 a "
                                          "2147483647).");
  const QString longText = QStringLiteral("La descripcion no cabe: con cada salto de linea escrito como [][] ocupa "
                                          "102 caracteres y el skill guarda 100. Acortala para continuar.");
  const struct {
    const char* name;
    QString nombre;
    QString descripcion;
    QString range;
    QString maxLevel;
    QString message;  // empty: silent
  } rows[] = {
      {"empty name", QString(), QStringLiteral("x"), QStringLiteral("5"), QStringLiteral("5"), QString()},
      {"empty description", QStringLiteral("Nueva"), QString(), QStringLiteral("5"), QStringLiteral("5"), QString()},
      {"empty range", QStringLiteral("Nueva"), QStringLiteral("x"), QString(), QStringLiteral("5"), rangeMessage},
      {"range 0", QStringLiteral("Nueva"), QStringLiteral("x"), QStringLiteral("0"), QStringLiteral("5"),
       rangeMessage},
      {"level 0", QStringLiteral("Nueva"), QStringLiteral("x"), QStringLiteral("5"), QStringLiteral("0"),
       levelMessage},
      {"empty level", QStringLiteral("Nueva"), QStringLiteral("x"), QStringLiteral("5"), QString(), levelMessage},
      {"eleven digits of range", QStringLiteral("Nueva"), QStringLiteral("x"), QStringLiteral("12345678901"),
       QStringLiteral("5"), tooLarge.arg(QStringLiteral("Exp. Range"))},
      {"eleven digits of level", QStringLiteral("Nueva"), QStringLiteral("x"), QStringLiteral("5"),
       QStringLiteral("99999999999"), tooLarge.arg(QStringLiteral("Nivel Maximo"))},
      {"a description too long once its break is a token", QStringLiteral("Nueva"),
       QString(49, u'a') + u'\n' + QString(49, u'b'), QStringLiteral("5"), QStringLiteral("5"), longText},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    messageBoxes.clear();
    const Skill before = Skills(2);
    frmEditSkill& editor = OpenSkill(1);
    editor.txtNombre->setText(row.nombre);
    editor.txtDescripcion->setText(row.descripcion);
    editor.txtRange->setText(row.range);
    editor.txtMaxLevel->setText(row.maxLevel);
    QTest::mouseClick(editor.cmdAceptar, Qt::LeftButton);
    platform::FlushDeferredDeletes();
    EXPECT_EQ(messageBoxes, row.message.isEmpty() ? QStringList() : QStringList{row.message});
    // A refused Aceptar leaves the table entry unchanged and the editor open.
    EXPECT_TRUE(Skills(2) == before);
    EXPECT_TRUE(frmEditSkill::isLoaded() && frmEditSkill::get().isVisible());
    EXPECT_EQ(SentTexts(), QStringList());
    // Cancelar brings the list back, so the list is unloaded too before the next row reopens it.
    QTest::mouseClick(frmEditSkill::get().Command1, Qt::LeftButton);
    frmSkill::Unload();
    platform::FlushDeferredDeletes();
  }
}

// A break counts as two characters. 97 letters plus Return make 99, so of "bcd" only "b" fits, for
// 100 in all.
TEST_F(SkillEditor, TheDescriptionBoxTakesOneHundredTypedCharactersABreakCountingTwo) {
  frmEditSkill& editor = OpenSkill(1);
  editor.txtDescripcion->setText(QString());
  editor.txtDescripcion->setFocus();
  QTest::keyClicks(editor.txtDescripcion, QString(97, u'a'));
  QTest::keyClick(editor.txtDescripcion, Qt::Key_Return);
  QTest::keyClicks(editor.txtDescripcion, QStringLiteral("bcd"));
  EXPECT_EQ(editor.txtDescripcion->text(), QString(97, u'a') + QStringLiteral("\nb"));
}

TEST_F(SkillEditor, TheQuestionMarkExplainsTheRangeOnThreeLines) {
  frmEditSkill& editor = OpenSkill(0);
  QTest::mouseClick(editor.Command2, Qt::LeftButton);
  EXPECT_EQ(messageBoxes,
            QStringList{QStringLiteral("Escribir en esta casilla la cantidad de experiencia necesitada para subir de "
                                       "nivel en el skill\nLa experiencia necesaria será calculada como: "
                                       "[ExpRange*Nivel] donde ExpRange es lo escrito\nen esta caja de texto y "
                                       "Nivel el nivel actual del skill")});
}

// Cancelar (Command1) discards the typed name, unloads the editor and shows the list again on row
// 0. Nothing is sent or stored.
TEST_F(SkillEditor, CancelarBringsTheListBackOnItsFirstRow) {
  frmEditSkill& editor = OpenSkill(2);
  Retype(editor.txtNombre, QStringLiteral("Cambiado"));
  QTest::mouseClick(editor.Command1, Qt::LeftButton);
  platform::FlushDeferredDeletes();
  EXPECT_FALSE(frmEditSkill::isLoaded());
  ASSERT_TRUE(frmSkill::isLoaded());
  EXPECT_TRUE(frmSkill::get().isVisible());
  EXPECT_EQ(frmSkill::get().chosenRow(), 0);
  EXPECT_EQ(Skills(3).Name.trimmed(), QString());
  EXPECT_EQ(SentTexts(), QStringList());
}

// Both close() and Escape leave each window loaded and visible.
TEST_F(SkillEditor, BothWindowsIgnoreCloseRequestsAndEscape) {
  frmEditSkill& editor = OpenSkill(0);
  editor.close();
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_TRUE(frmEditSkill::isLoaded() && editor.isVisible());
  HandleServerMessage(QStringLiteral("editskill") + FieldSeparator);
  frmSkill& list = frmSkill::get();
  list.close();
  QTest::keyClick(&list, Qt::Key_Escape);
  EXPECT_TRUE(frmSkill::isLoaded() && list.isVisible());
}

// Saves the list, then the editor showing a description whose token appears as a line break.
TEST_F(SkillEditor, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  HandleServerMessage(QStringLiteral("editskill") + FieldSeparator);
  EXPECT_TRUE(frmSkill::get().grab().save(target + QStringLiteral("/skill-list.png")));
  Skills(2).Desc = QStringLiteral("Sacar piedras[][]y metales de las rocas");
  frmEditSkill& editor = OpenSkill(1);
  EXPECT_TRUE(editor.grab().save(target + QStringLiteral("/skill-editor.png")));
}

}  // namespace
