// The quest chooser and editor: the chooser's numbering, the quest's round trip from "quest" "update" to
// "quest" "editar", the item and amount raised to 1 in the table, bars that cannot hold a stored value, the Enter
// key in the description and the hover help.
#include "localeditorfixture.h"
#include "screenshots.h"

#include "core/player.h"
#include "editors/frmadmin.h"

namespace {

// Fixture for the quest chooser and editor, built on the local tables with MaxQuests 3 and
// MaxItems 4. Edit queues an act for the chooser and one for the editor, then runs the modal road.
class QuestEditor : public LocalEditorTest {
 protected:
  // The description carries the "[enter]" token the editor uses for a line break. All four state
  // texts are filled so their order can be checked on the wire.
  static Quest Errand() {
    Quest quest;
    quest.Name = QStringLiteral("El anillo perdido");
    quest.Desc = QStringLiteral("Busca el anillo[enter]en la cueva");
    quest.PointsReq = 12;
    quest.ItemReq = 2;
    quest.RewardItem = 4;
    quest.RewardAmount = 30;
    quest.StateText(1) = QStringLiteral("Hola viajero");
    quest.StateText(2) = QStringLiteral("Sigues sin el anillo?");
    quest.StateText(3) = QStringLiteral("Gracias!");
    quest.StateText(4) = QStringLiteral("Ya me ayudaste");
    return quest;
  }

  // Builds "quest", a sub-command, the quest number and the AddQuestFields fields. "update" is the
  // server's form of the message and "editar" is the one Guardar is expected to send.
  static OutgoingMessage Message(const char16_t* subCommand, std::int32_t number, const Quest& quest) {
    OutgoingMessage message(u"quest");
    message.addText(subCommand).addNumber(number);
    AddQuestFields(message, quest);
    return message;
  }

  // The quest as the server sends it, stored by the client's handler.
  static void Store(std::int32_t number, const Quest& quest) {
    // Goes through HandleServerMessage, with Sent dropping the last character, so the table is
    // filled the way a server update fills it.
    HandleServerMessage(Sent(Message(u"update", number, quest)));
  }

  // Opens the chooser, chooses line `row` and acts in the editor.
  void Edit(int row, std::function<void(frmQuestEditar&)> act) {
    // The chooser act clicks line `row` and then Command1. The editor act must follow, or Run
    // reports a window with no act.
    Then<frmQuestChooser>([row](frmQuestChooser& chooser) {
      Choose(*chooser.lstQuest, row);
      QTest::mouseClick(chooser.Command1, Qt::LeftButton);
    });
    Then<frmQuestEditar>(std::move(act));
    Run(ShowQuestChooser);
  }
};

TEST_F(QuestEditor, TheChooserListsEveryQuestAndItsLineIOpensQuestIPlusOne) {
  Quests(1).Name = QStringLiteral("Uno");
  Quests(3).Name = QStringLiteral(" Tres ");
  Then<frmQuestChooser>([](frmQuestChooser& chooser) {
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Elije un quest para editar"));
    // Lines are numbered from 1 and show names untrimmed. Line index 2 is therefore quest 3.
    EXPECT_EQ(Rows(*chooser.lstQuest),
              (QStringList{QStringLiteral("1: Uno"), QStringLiteral("2: "), QStringLiteral("3:  Tres ")}));
    Choose(*chooser.lstQuest, 2);
    QTest::mouseClick(chooser.Command1, Qt::LeftButton);
  });
  Then<frmQuestEditar>([](frmQuestEditar& editor) {
    EXPECT_FALSE(frmQuestChooser::isLoaded());
    EXPECT_EQ(EditQuestNum, 3);
    // The editor shows the name of quest 3 trimmed.
    EXPECT_EQ(editor.txtNombre->text(), QStringLiteral("Tres"));
    QTest::mouseClick(editor.cmdCancelar, Qt::LeftButton);
  });
  Run(ShowQuestChooser);
  EXPECT_EQ(SentTexts(), QStringList());
}

TEST_F(QuestEditor, OkWithNothingChosenOpensNothingEvenAfterTabFocusedTheList) {
  const struct {
    const char* name;
    bool tab;
  } rows[] = {{"untouched", false}, {"focused by Tab", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    modalWindows.clear();
    Then<frmQuestChooser>([&row](frmQuestChooser& chooser) {
      if (row.tab) {
        QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(chooser.lstQuest, &tab);
        // A keyboard focus chooses nothing and leaves no line current.
        EXPECT_EQ(chooser.lstQuest->listIndex(), -1);
      }
      QTest::mouseClick(chooser.Command1, Qt::LeftButton);
    });
    Run(ShowQuestChooser);
    // Only the chooser opened: Command1 with no current line does not open the editor.
    EXPECT_EQ(modalWindows, QStringList{QStringLiteral("frmQuestChooser")});
    EXPECT_FALSE(frmQuestChooser::isLoaded());
  }
}

// A world without quests: its "maxinfo" empties the table, a quest update names none, the chooser is empty and
// its OK closes it without the editor.
TEST_F(QuestEditor, NoQuestsGiveAnEmptyChooserThatOpensNothing) {
  GameLimits none = FixtureLimits();
  none.MaxQuests = 0;
  HandleServerMessage(MaxInfo(none));
  // With MaxQuests 0, the update for quest 1 finds no slot and the table stays empty.
  Store(1, Quest{});
  Then<frmQuestChooser>([](frmQuestChooser& chooser) {
    EXPECT_EQ(chooser.lstQuest->listCount(), 0);
    EXPECT_EQ(chooser.chosenRow(), -1);
    QTest::mouseClick(chooser.Command1, Qt::LeftButton);
  });
  Run(ShowQuestChooser);
  EXPECT_EQ(modalWindows, QStringList{QStringLiteral("frmQuestChooser")});
  EXPECT_FALSE(frmQuestChooser::isLoaded());
  EXPECT_FALSE(frmQuestEditar::isLoaded());
  EXPECT_EQ(Quests.size(), 0u);
  EXPECT_EQ(SentTexts(), QStringList());
}

TEST_F(QuestEditor, TheAdminPanelOpensTheChooserFromAccessThree) {
  frmadmin::get().show();
  Players(1).Access = 2;
  // With access 2, Command1 opens no modal window.
  QTest::mouseClick(frmadmin::get().Command1, Qt::LeftButton);
  EXPECT_TRUE(modalWindows.isEmpty());
  Players(1).Access = 3;
  Then<frmQuestChooser>([](frmQuestChooser& chooser) {
    // From access 3 the chooser opens owned by the admin panel, and Command2 closes it without the
    // editor.
    EXPECT_EQ(platform::Owner(chooser), &frmadmin::get());
    QTest::mouseClick(chooser.Command2, Qt::LeftButton);
  });
  Run([] { QTest::mouseClick(frmadmin::get().Command1, Qt::LeftButton); });
  EXPECT_EQ(modalWindows, QStringList{QStringLiteral("frmQuestChooser")});
}

TEST_F(QuestEditor, SavedUnchangedAQuestGoesBackAsTheServerSentIt) {
  Quest zeroItems = Errand();
  zeroItems.ItemReq = 0;
  zeroItems.RewardItem = -3;
  zeroItems.RewardAmount = 0;
  Quest raised = Errand();
  raised.ItemReq = 1;
  raised.RewardItem = 1;
  raised.RewardAmount = 1;
  Quest beyondBars = Errand();
  beyondBars.ItemReq = 9;  // MaxItems is 4
  beyondBars.RewardItem = 40000;
  beyondBars.RewardAmount = 20000;
  beyondBars.PointsReq = 300;
  Quest negativePoints = Errand();
  negativePoints.PointsReq = -7;
  Quest padded = Errand();
  padded.Name = QStringLiteral("  El anillo perdido ");
  padded.Desc = QStringLiteral(" Busca el anillo[enter]en la cueva  ");
  Quest longDescription = Errand();
  longDescription.Desc = QStringLiteral("Busca en la cueva ").repeated(150).trimmed();  // more than a box lays out
  const struct {
    const char* name;
    Quest came;
    Quest sent;
  } rows[] = {
      {"plain", Errand(), Errand()},
      {"items and amount of 0 or less go out as 1", zeroItems, raised},
      {"values beyond the bars come back unchanged", beyondBars, beyondBars},
      {"points below the bar", negativePoints, negativePoints},
      {"texts trimmed", padded, Errand()},
      {"a description longer than a box lays out goes back whole", longDescription, longDescription},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Store(2, row.came);
    Edit(1, [](frmQuestEditar& editor) { QTest::mouseClick(editor.cmdGuardar, Qt::LeftButton); });
    // The one message sent is "editar" for slot 2 with the row's expected fields.
    EXPECT_EQ(SentTexts(), QStringList{Sent(Message(u"editar", 2, row.sent))});
    // Only the items and the amount change in the table, and only up to 1.
    Quest stored = row.came;
    stored.ItemReq = row.sent.ItemReq;
    stored.RewardItem = row.sent.RewardItem;
    stored.RewardAmount = row.sent.RewardAmount;
    EXPECT_TRUE(Quests(2) == stored);
  }
}

TEST_F(QuestEditor, GuardarSendsQuestEditarWithEveryFieldFollowedByTheSeparator) {
  Store(3, Errand());
  Edit(2, [](frmQuestEditar& editor) { QTest::mouseClick(editor.cmdGuardar, Qt::LeftButton); });
  // The fields go out in order with a separator after every one, the last field included.
  EXPECT_EQ(SentTexts(), QStringList{QStringLiteral("quest|editar|3|El anillo perdido|Busca el anillo[enter]en la "
                                                    "cueva|12|2|4|30|Hola viajero|Sigues sin el anillo?|Gracias!|"
                                                    "Ya me ayudaste|")
                                         .replace(u'|', FieldSeparator)});
}

TEST_F(QuestEditor, TheLabelsShowTheBarsWithTheItemNamesAsStored) {
  Quest quest = Errand();
  quest.ItemReq = 9;
  Store(1, quest);
  Edit(0, [](frmQuestEditar& editor) {
    EXPECT_EQ(editor.lblItemReq->text(), QStringLiteral("9- "));  // no such item
    // An item name is followed by blanks up to a fixed width after the dash.
    EXPECT_EQ(editor.lblItemRec->text(), QStringLiteral("4- Pocion              "));
    EXPECT_EQ(editor.lblCantidad->text(), QStringLiteral("30"));
    EXPECT_EQ(editor.lblQP->text(), QStringLiteral("12"));
    // The item bar's maximum follows MaxItems 4, while the amount and points bars stop at 10000
    // and 200.
    EXPECT_EQ(editor.scrlItemReq->max(), 4);
    EXPECT_EQ(editor.scrlCantidad->max(), 10000);
    EXPECT_EQ(editor.scrlQP->max(), 200);
    // A moved bar sends its own value.
    editor.scrlItemReq->setValue(1);
    EXPECT_EQ(editor.lblItemReq->text(), QStringLiteral("1- Espada              "));
    editor.txtNombre->setText(QStringLiteral("  Nuevo nombre"));
    QTest::mouseClick(editor.cmdGuardar, Qt::LeftButton);
  });
  Quest sent = Errand();
  sent.ItemReq = 1;
  sent.Name = QStringLiteral("  Nuevo nombre");
  EXPECT_EQ(SentTexts(), QStringList{Sent(Message(u"editar", 1, sent))});
  EXPECT_EQ(Quests(1).Name, QStringLiteral("El anillo perdido"));  // the table waits for the server
}

TEST_F(QuestEditor, EnterInTheDescriptionTellsAndTypesTheTokenAtTheCaret) {
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int presses;
  } rows[] = {
      {"Enter three times", Qt::Key_Return, Qt::NoModifier, 3},
      {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, 1},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    messageBoxes.clear();
    Quests(1).Desc = QStringLiteral("ab");
    Edit(0, [&row](frmQuestEditar& editor) {
      editor.txtDescripcion->setFocus();
      // The caret is placed after "a". Each Enter inserts "[enter]" at the caret and raises one
      // message. Three presses followed by x give "a[enter][enter][enter]xb" and three boxes.
      editor.txtDescripcion->setSelStart(1);
      for (int i = 0; i < row.presses; ++i) {
        QTest::keyClick(editor.txtDescripcion, row.key, row.modifiers);
      }
      QTest::keyClick(editor.txtDescripcion, Qt::Key_X);
      QString expected = QStringLiteral("a");
      for (int i = 0; i < row.presses; ++i) {
        expected += QStringLiteral("[enter]");
      }
      EXPECT_EQ(editor.txtDescripcion->text(), expected + QStringLiteral("xb"));
      QTest::mouseClick(editor.cmdCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(messageBoxes,
              QStringList(row.presses, QStringLiteral("Escribe [enter] para representar un salto de linea")));
  }
  EXPECT_EQ(SentTexts(), QStringList());
}

TEST_F(QuestEditor, TheMouseOverAFrameOrABoxExplainsIt) {
  Edit(0, [](frmQuestEditar& editor) {
    EXPECT_EQ(editor.lblDesc->text(), QString());
    const struct {
      QWidget* over;
      QPoint at;
      const char* help;
    } rows[] = {
        {editor.fraItemReq, {4, 50}, "Es el item que el PJ debe conseguir para completar el Quest"},
        {editor.txtNombre, {20, 8}, "El nombre o titulo de la Quest"},
        {editor.fraQP, {4, 30}, "Son los QuestPoints requeridos para hacer el Quest. Dejarlo en 0 para no poner "
                                "requerimiento"},
        {editor.txtDescripcion, {40, 40}, "Una pequeña reseña o introduccion al Quest. Para representar un salto de "
                                          "línea, escribe [enter]"},
        {editor.fraItemRec, {200, 74}, "Es el item que el PJ recibe como recompenza al completar el Quest, tambien "
                                       "se debe especificar la cantidad que se recibe de este items. Dejar en 1 si "
                                       "es un item no acumulativo"},
        {editor.txtEstado1, {30, 8}, "El texto que es mostrado la primera vez que el PJ abre el Quest"},
        {editor.txtEstado2, {30, 8}, "El texto que es mostrado cuando el PJ ya vió el Quest, pero todavía no lo "
                                     "completó"},
        {editor.txtEstado3, {30, 8}, "El texto que es mostrado cuando el PJ completa el Quest"},
        {editor.txtEstado4, {30, 8}, "El texto que es mostrado cuando el PJ ya completó el Quest"},
        // Back from a box to the frame around it, and to a place that explains nothing: the text stays.
        {editor.fraItemRec, {4, 74}, "Es el item que el PJ recibe como recompenza al completar el Quest, tambien "
                                     "se debe especificar la cantidad que se recibe de este items. Dejar en 1 si es "
                                     "un item no acumulativo"},
        {&editor, {300, 365}, "Es el item que el PJ recibe como recompenza al completar el Quest, tambien se debe "
                              "especificar la cantidad que se recibe de este items. Dejar en 1 si es un item no "
                              "acumulativo"},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.help);
      // processEvents lets the hover handling update lblDesc before the check.
      QTest::mouseMove(row.over, row.at);
      QApplication::processEvents();
      EXPECT_EQ(editor.lblDesc->text(), QString::fromUtf8(row.help));
    }
    QTest::mouseClick(editor.cmdCancelar, Qt::LeftButton);
  });
}

TEST_F(QuestEditor, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  Store(1, Errand());
  Quest second = Errand();
  second.Name = QStringLiteral("La carta del herrero");
  Store(2, second);
  Then<frmQuestChooser>([&target](frmQuestChooser& chooser) {
    Choose(*chooser.lstQuest, 0);
    EXPECT_TRUE(chooser.grab().save(target + QStringLiteral("/quest-chooser.png")));
    QTest::mouseClick(chooser.Command1, Qt::LeftButton);
  });
  Then<frmQuestEditar>([&target](frmQuestEditar& editor) {
    // The mouse is moved over the reward frame first, so the saved editor image shows its help
    // text.
    QTest::mouseMove(editor.fraItemRec, {4, 74});
    QApplication::processEvents();
    EXPECT_TRUE(editor.grab().save(target + QStringLiteral("/quest-editor.png")));
    QTest::mouseClick(editor.cmdCancelar, Qt::LeftButton);
  });
  Run(ShowQuestChooser);
}

}  // namespace
