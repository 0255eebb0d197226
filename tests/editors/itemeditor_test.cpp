// The item editor, opened by its record message and driven by real events against the scripted server.
#include "recordeditorfixture.h"
#include "screenshots.h"

#include "core/recordlayouts.h"
#include "editors/frmitemeditor.h"
#include "rlesheet.h"
#include <QMouseEvent>

namespace {

// Fixture for the item editor. Each test builds an item record for slot 1, opens the editor
// through the inherited Edit, drives it with keys and mouse events, and then reads back Items(1)
// and the messages that were sent.
class ItemEditor : public RecordEditorTest {
 protected:
  // Builds the edititem message with the number 1 and the item's fields in AddItemFields order.
  // Tests pass the same message to AsSaved to get the text they expect Ok to send.
  static OutgoingMessage Record(const Item& item) {
    OutgoingMessage record(u"edititem");
    record.addNumber(1);
    AddItemFields(record, item);
    return record;
  }

  // A weapon with every field of its own, a full description and the Extra fields set.
  static Item Weapon() {
    Item item;
    item.Name = QStringLiteral("Espada larga");
    item.Desc = QString(150, u'd');
    item.Pic = 27;
    item.Type = ITEM_TYPE_WEAPON;
    item.Param1 = 500;
    item.Param2 = 20;
    item.Param3 = 7;
    item.StrReq = 3;
    item.DefReq = 4;
    item.SpeedReq = 5;
    item.ClassReq = 2;
    item.AccessReq = 3;
    item.AddHP = 6;
    item.AddMP = 7;
    item.AddSP = 8;
    item.AddStr = 9;
    item.AddDef = 10;
    item.AddMagi = 11;
    item.AddSpeed = 12;
    item.AddEXP = 50;
    item.AttackSpeed = 800;
    item.ShopPrice = 1234;
    // The Extra fields take a negative value and a large one, so the round-trip test shows that Ok
    // keeps them unchanged.
    item.Extra1 = -3;
    item.Extra2 = 4;
    item.Extra3 = 32767;
    return item;
  }

  // What a potion or spell item holds after Ok: its amount or spell, everything else cleared.
  static Item Cleared(Byte type, std::int32_t param1) {
    // The item starts as Weapon(), so the name, picture, description, price and Extra fields carry
    // over. Only the type and Param1 are set, and the equipment fields are reset to 0, except
    // ClassReq, which is reset to -1.
    Item item = Weapon();
    item.Type = type;
    item.Param1 = param1;
    item.Param2 = item.Param3 = item.StrReq = item.DefReq = item.SpeedReq = 0;
    item.ClassReq = -1;
    item.AccessReq = 0;
    item.AddHP = item.AddMP = item.AddSP = item.AddStr = item.AddDef = item.AddMagi = item.AddSpeed = 0;
    item.AddEXP = item.AttackSpeed = 0;
    return item;
  }

  // Edit hands each act a plain QWidget. The cast relies on an edititem message having opened a
  // frmItemEditor.
  static frmItemEditor& Form(QWidget& editor) { return static_cast<frmItemEditor&>(editor); }

  // Reaches list index `type` the way a user would. Home goes to the first entry, then one Down
  // per step, so each step passes through the combo's change handling. For type 3 that is Home,
  // then Down three times.
  static void ChooseType(frmItemEditor& form, int type) {
    form.cmbType->setFocus();
    QTest::keyClick(form.cmbType, Qt::Key_Home);
    for (int i = 0; i < type; ++i) {
      QTest::keyClick(form.cmbType, Qt::Key_Down);
    }
  }

  // Sends a single mouse event with an explicit mask of held buttons, which QTest::mouseClick
  // cannot express. This lets a test press, drag with a button held outside the widget, and
  // release.
  static void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                        Qt::MouseButtons held) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
};

// Each row is opened and confirmed with Ok, untouched. Several rows hold values the controls
// cannot show, such as a picture of -1, speed 0, arrow 150, type 20, 40000 HP and class 9. They
// pass only if Ok writes back what came in rather than what the controls hold.
TEST_F(ItemEditor, OkOnAnUnchangedEditorSendsTheRecordAsItCame) {
  Item weapon = Weapon();
  Item armour = Weapon();
  armour.Type = ITEM_TYPE_ARMOR;
  armour.Param3 = 0;
  Item key = Weapon();
  key.Type = ITEM_TYPE_KEY;
  Item currency = Weapon();
  currency.Type = ITEM_TYPE_CURRENCY;
  Item none = Weapon();
  none.Type = ITEM_TYPE_NONE;
  none.Pic = -1;
  Item slowWeapon = Weapon();
  slowWeapon.AttackSpeed = 0;  // below the bar's range
  Item manyArrows = Weapon();
  manyArrows.Param3 = 150;  // no such arrow
  Item unknownType = Weapon();
  unknownType.Type = 20;
  Item bigValues = Weapon();
  bigValues.AddHP = 40000;
  bigValues.ClassReq = 9;
  const struct {
    const char* name;
    Item item;
  } rows[] = {
      {"none", none},
      {"weapon with bow 7", weapon},
      {"armour", armour},
      {"potion", Cleared(ITEM_TYPE_POTIONADDHP, 250)},
      {"key", key},
      {"currency", currency},
      {"spell item", Cleared(ITEM_TYPE_SPELL, 1)},
      {"spell item on spell 0", Cleared(ITEM_TYPE_SPELL, 0)},
      {"attack speed 0", slowWeapon},
      {"bow 150", manyArrows},
      {"type 20", unknownType},
      {"values beyond the bars", bigValues},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Set before every open, because the test expects Ok to clear the flag. Setting it again here
    // keeps the rows independent.
    EditingItems = true;
    const OutgoingMessage record = Record(row.item);
    Edit(record, [](QWidget& editor) { QTest::mouseClick(Form(editor).cmdOk, Qt::LeftButton); });
    EXPECT_EQ(SentTexts(), QStringList{AsSaved(record, QStringLiteral("SAVEITEM"))});
    // The whole record is compared, so any field Ok rewrote, such as a clamped bar value, fails
    // this row.
    EXPECT_TRUE(Items(1) == row.item);
    EXPECT_FALSE(EditingItems);
    EXPECT_FALSE(frmItemEditor::isLoaded());
  }
}

// From the same weapon record, each row picks a type by keyboard, checks which frames and the
// price box are visible, types a price containing a letter, and presses Ok. The last columns give
// what Ok must then store.
TEST_F(ItemEditor, TheTypeChoosesTheFramesThePriceAndWhatOkStores) {
  const Item weapon = Weapon();
  const struct {
    int type;
    bool equipment, vitals, spell, price;
    const char* strengthCaption;
    std::int32_t param1, param2, classReq, attackSpeed, shopPrice;
  } rows[] = {
      // Bars a type did not show keep their initial values: durability -1, damage 1, class -1, speed 1000.
      {ITEM_TYPE_NONE, false, false, false, false, "Defensa :", 500, 20, 2, 800, 1234},
      {ITEM_TYPE_WEAPON, true, false, false, true, "Damage :", 500, 20, 2, 800, 55},
      {ITEM_TYPE_SHIELD, true, false, false, true, "Defensa :", 500, 20, 2, 800, 55},
      {ITEM_TYPE_HADA, true, false, false, true, "Defensa :", 500, 20, 2, 800, 55},
      {ITEM_TYPE_POTIONSUBSP, false, true, false, true, "Defensa :", 1, 0, -1, 0, 55},
      {ITEM_TYPE_KEY, false, false, false, true, "Defensa :", 500, 20, 2, 800, 55},
      {ITEM_TYPE_CURRENCY, false, false, false, false, "Defensa :", 500, 20, 2, 800, 1234},
      {ITEM_TYPE_SPELL, false, false, true, true, "Defensa :", 1, 0, -1, 0, 55},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    Edit(Record(weapon), [&](QWidget& editor) {
      frmItemEditor& form = Form(editor);
      ChooseType(form, row.type);
      EXPECT_EQ(form.cmbType->listIndex(), row.type);
      // The equipment, attributes and bow frames are expected to show and hide together.
      EXPECT_EQ(form.fraEquipment->isVisibleTo(&form), row.equipment);
      EXPECT_EQ(form.fraAttributes->isVisibleTo(&form), row.equipment);
      EXPECT_EQ(form.fraBow->isVisibleTo(&form), row.equipment);
      EXPECT_EQ(form.fraVitals->isVisibleTo(&form), row.vitals);
      EXPECT_EQ(form.fraSpell->isVisibleTo(&form), row.spell);
      EXPECT_EQ(form.txtShopPrice->isVisibleTo(&form), row.price);
      EXPECT_EQ(form.lblPrecioShop->isVisibleTo(&form), row.price);
      // Label3's caption is checked only where the equipment frame is visible. A weapon reads
      // "Damage :" and the other equipment reads "Defensa :".
      if (row.equipment) {
        EXPECT_EQ(form.Label3->text(), QString::fromUtf8(row.strengthCaption));
      }
      Retype(form.txtShopPrice, QStringLiteral("5x5"));  // the letter is swallowed
      QTest::mouseClick(form.cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(Items(1).Type, row.type);
    // For the potion and spell rows, Param1 is 1 from their own bar, and Param2, class and attack
    // speed become 0, -1 and 0, the same shape as Cleared.
    EXPECT_EQ(Items(1).Param1, row.param1);
    EXPECT_EQ(Items(1).Param2, row.param2);
    EXPECT_EQ(Items(1).ClassReq, row.classReq);
    EXPECT_EQ(Items(1).AttackSpeed, row.attackSpeed);
    // Where the price box is hidden (none and currency), the record's 1234 is kept. Elsewhere the
    // box's 55 is stored, from "5x5" with the letter dropped.
    EXPECT_EQ(Items(1).ShopPrice, row.shopPrice);
  }

  // A potion turned into a weapon shows the equipment bars at their initial values.
  Edit(Record(Cleared(ITEM_TYPE_POTIONADDHP, 250)), [](QWidget& editor) {
    frmItemEditor& form = Form(editor);
    ChooseType(form, ITEM_TYPE_WEAPON);
    EXPECT_EQ(form.lblDurability->text(), QStringLiteral("Ind."));
    EXPECT_EQ(form.lblStrength->text(), QStringLiteral(" 1"));
    EXPECT_EQ(form.lblAttackSpeed->text(), QStringLiteral("1000 Milisegundos"));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  // The durability shown as "Ind." is stored as -1, and the damage and speed bars store their
  // initial 1 and 1000 rather than the potion's zeros.
  EXPECT_EQ(Items(1).Param1, -1);
  EXPECT_EQ(Items(1).Param2, 1);
  EXPECT_EQ(Items(1).AttackSpeed, 1000);
}

// The labels must hold the record's values as soon as the form opens. Values outside a bar's range
// are shown as stored.
TEST_F(ItemEditor, LabelsShowTheRecordsValuesFromTheStart) {
  Item spellItem = Cleared(ITEM_TYPE_SPELL, 1);
  Edit(Record(spellItem), [](QWidget& editor) {
    frmItemEditor& form = Form(editor);
    EXPECT_EQ(form.lblSpell->text(), QStringLiteral(" 1"));
    EXPECT_EQ(form.lblSpellName->text(), QStringLiteral("Fuego"));
    // The record's Param2 is 0, yet the strength and vital labels read 1.
    EXPECT_EQ(form.lblStrength->text(), QStringLiteral(" 1"));
    EXPECT_EQ(form.lblVitalMod->text(), QStringLiteral(" 1"));
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
  Item weapon = Weapon();
  weapon.AttackSpeed = 0;
  weapon.ClassReq = 9;  // no such class
  weapon.AccessReq = 4;
  Edit(Record(weapon), [](QWidget& editor) {
    frmItemEditor& form = Form(editor);
    EXPECT_EQ(form.lblAttackSpeed->text(), QStringLiteral("0 Milleseconds"));
    // Class 9 has no name, so only the number and the dash appear. Access 4 reads "Admins".
    EXPECT_EQ(form.Label16->text(), QStringLiteral("9 - "));
    EXPECT_EQ(form.Label17->text(), QStringLiteral("4 - Admins"));
    EXPECT_EQ(form.lblStrength->text(), QStringLiteral(" 20"));
    EXPECT_EQ(form.txtShopPrice->text(), QStringLiteral("1234"));
    // A bar that is moved stores its own value again.
    form.scrlAttackSpeed->setFocus();
    QTest::keyClick(form.scrlAttackSpeed, Qt::Key_Right);
    // One Right step from the bar's own position gives 2. Ok then stores 2 instead of the record's
    // 0, while the untouched class 9 comes back as it came.
    EXPECT_EQ(form.lblAttackSpeed->text(), QStringLiteral("2 Milleseconds"));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  EXPECT_EQ(Items(1).AttackSpeed, 2);
  EXPECT_EQ(Items(1).ClassReq, 9);
  Edit(Record(Cleared(ITEM_TYPE_SPELL, 200)), [](QWidget& editor) {
    EXPECT_EQ(Form(editor).lblSpellName->text(), QString());  // no spell 200
    QTest::mouseClick(Form(editor).cmdCancel, Qt::LeftButton);
  });
}

// Param3 holds the arrow number, with 0 meaning no bow. The check box switches the combo between a
// single "None" entry and a filled arrow list.
TEST_F(ItemEditor, TheBowBoxFillsTheArrowListAndStoresTheArrowKind) {
  Item plain = Weapon();
  plain.Param3 = 0;
  Edit(Record(plain), [](QWidget& editor) {
    frmItemEditor& form = Form(editor);
    EXPECT_EQ(form.chkBow->value(), 0);
    EXPECT_FALSE(form.cmbBow->isEnabled());
    EXPECT_EQ(form.cmbBow->listCount(), 1);
    EXPECT_EQ(form.cmbBow->text(), QStringLiteral("None"));
    EXPECT_EQ(form.lblName->text(), QString());
    QTest::mouseClick(form.chkBow, Qt::LeftButton);
    EXPECT_TRUE(form.cmbBow->isEnabled());
    // Checking the box fills 100 entries and selects the first, so Ok stores arrow 1.
    EXPECT_EQ(form.cmbBow->listCount(), 100);
    EXPECT_EQ(form.cmbBow->text(), QStringLiteral("1: Flecha 1"));
    EXPECT_EQ(form.lblName->text(), QStringLiteral("Flecha 1"));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  EXPECT_EQ(Items(1).Param3, 1);

  const platform::Surface arrows = Sheet(QStringLiteral("arrows.bmp"));
  Edit(Record(Weapon()), [&](QWidget& editor) {
    frmItemEditor& form = Form(editor);
    EXPECT_EQ(form.chkBow->value(), 1);
    // Arrow 7 sits at list index 6 because entries are numbered from 1.
    EXPECT_EQ(form.cmbBow->listIndex(), 6);
    EXPECT_EQ(form.lblName->text(), QStringLiteral("Flecha 7"));
    // For arrow 7 the picture is expected to show the block of arrows.bmp at x 64, y 32 × 7 = 224.
    // One step down to arrow 8 is expected to show the block at 64, 0.
    EXPECT_TRUE(ShowsBlock(*form.picBow, arrows, 64, 32 * 7));
    form.cmbBow->setFocus();
    QTest::keyClick(form.cmbBow, Qt::Key_Down);
    EXPECT_EQ(form.lblName->text(), QStringLiteral("Flecha 8"));
    EXPECT_TRUE(ShowsBlock(*form.picBow, arrows, 64, 0));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  EXPECT_EQ(Items(1).Param3, 8);

  Edit(Record(Weapon()), [](QWidget& editor) {
    frmItemEditor& form = Form(editor);
    // Unchecking the box on a record that had arrow 7 brings back "None", and Ok stores 0.
    QTest::mouseClick(form.chkBow, Qt::LeftButton);
    EXPECT_EQ(form.cmbBow->text(), QStringLiteral("None"));
    EXPECT_EQ(form.lblName->text(), QString());
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  EXPECT_EQ(Items(1).Param3, 0);
}

TEST_F(ItemEditor, TheSheetPicksTheCellUnderTheLeftButtonAndKeepsToTheSheet) {
  const platform::Surface items = Sheet(QStringLiteral("items.bmp"));
  Edit(Record(Weapon()), [](QWidget& editor) {
    frmItemEditor& form = Form(editor);
    // A click at 70, 100 falls in column 70 / 32 = 2 and row 100 / 32 = 3 of 32-pixel cells. With
    // six cells per row that gives 3 × 6 + 2 = 20.
    QTest::mouseClick(form.picItems, Qt::LeftButton, Qt::NoModifier, QPoint(70, 100));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  EXPECT_EQ(Items(1).Pic, 20);

  Edit(Record(Items(1)), [&](QWidget& editor) {
    frmItemEditor& form = Form(editor);
    EXPECT_EQ(form.VScroll1->value(), 0);
    EXPECT_EQ(form.picItems->y(), 0);
    // Pic 20 reopens scrolled to the top, with the preview showing the block at 2 × 32 = 64, 3 ×
    // 32 = 96.
    EXPECT_TRUE(ShowsBlock(*form.picSelect, items, 64, 96));
    // The right button selects nothing; a drag with the left one past the right edge and above the top stops at
    // the sheet's last icon column and first row.
    QTest::mouseClick(form.picItems, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    SendMouse(form.picItems, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    SendMouse(form.picItems, QEvent::MouseMove, QPoint(900, -40), Qt::NoButton, Qt::LeftButton);
    SendMouse(form.picItems, QEvent::MouseButtonRelease, QPoint(900, -40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(EditorItemPicCol, 5);
    EXPECT_EQ(EditorItemPicRow, 0);
    // A move with only the right button held changes no cell, even far below the sheet.
    SendMouse(form.picItems, QEvent::MouseMove, QPoint(10, 3000), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(EditorItemPicRow, 0);
    // The bar moves the sheet up by whole rows.
    form.VScroll1->setFocus();
    QTest::keyClick(form.VScroll1, Qt::Key_Down);
    // One step of the bar moves the sheet by exactly one 32-pixel row.
    EXPECT_EQ(form.picItems->y(), -32);
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  // The dragged cell, column 5 of row 0, gives 0 × 6 + 5 = 5, which replaces the earlier 20.
  EXPECT_EQ(Items(1).Pic, 5);
}

// The picker reaches row 468 (its bar's 464 and five rows shown), whose icons lie past 4 million pixels of a sheet
// twelve frames wide; the picker and the selected cell hold one copy of the sheet between them.
TEST_F(ItemEditor, TheSheetIsReadToThePickersLastRowAndHeldOnce) {
  const std::vector<QRgb> palette = rlesheet::Palette();
  // Rows 464 to 468 of icons, y 14848 to 15007, each pixel row a colour of its own.
  folder.write("GFX/items.bmp",
               rlesheet::File(384, 15008, palette, 160, [](int y) { return y >= 14848 ? 1 + (y - 14848) : 0; }));
  Item item = Weapon();
  // 468 × 6 + 5 = 2813 is the last column of row 468. A sheet 15008 pixels high holds 469 rows of
  // 32, numbered 0 to 468.
  item.Pic = 468 * 6 + 5;
  Edit(Record(item), [&](QWidget& editor) {
    frmItemEditor& form = Form(editor);
    EXPECT_EQ(form.picItems->picture().size(), QSize(384, 15008));  // on to Ok either way
    // Matching bits pointers show that the picker and the selection preview read the same image
    // data.
    EXPECT_EQ(form.picItems->picture().constBits(), form.picSelect->sheet().image().constBits());
    for (int row = 0; row < 32; ++row) {
      // The preview shows icon row 468, which starts at sheet y 14976. A pixel row y from 14848 on
      // takes colour 1 + (y − 14848), so preview row r has colour 1 + 128 + r.
      EXPECT_EQ(form.picSelect->canvas().pixel(7, row), palette[static_cast<std::size_t>(1 + 128 + row)]) << row;
    }
    form.VScroll1->setValue(464);
    EXPECT_EQ(form.picItems->y(), -32 * 464);
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  EXPECT_EQ(Items(1).Pic, 468 * 6 + 5);
}

TEST_F(ItemEditor, APriceThatDoesNotFitIsRefusedWithAMessageAndNothingIsSent) {
  Edit(Record(Weapon()), [this](QWidget& editor) {
    frmItemEditor& form = Form(editor);
    // Twenty digits do not fit the price field.
    Retype(form.txtShopPrice, QStringLiteral("12345678901234567890"));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
    // After the refused Ok the form stays open, and exactly one message box names the field by its
    // caption in quotes.
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(messageBoxes.size(), 1);
    EXPECT_TRUE(messageBoxes[0].contains(QStringLiteral("\"Precio en shops\"")));
    EXPECT_EQ(Sent(), QStringList{});
    EXPECT_EQ(Items(1).ShopPrice, 1234);
    QTest::keyClick(&form, Qt::Key_Escape);
    QTest::keyClick(&form, Qt::Key_Return);
    form.close();
    EXPECT_TRUE(form.isVisible());  // only Ok and Cancel close it
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
  EXPECT_EQ(Sent(), QStringList{});
  // After the refused Ok, Cancel leaves the whole record as Weapon() built it.
  EXPECT_TRUE(Items(1) == Weapon());
}

TEST_F(ItemEditor, ASecondRecordWhileTheEditorIsOpenIsStoredAndOpensNothing) {
  Item other = Weapon();
  other.Name = QStringLiteral("Hacha");
  Edit(Record(Weapon()), [&](QWidget& editor) {
    // The same record command arrives while the editor is open, as text with its last character
    // dropped.
    HandleServerMessage(Record(other).text().chopped(1));
    // The table takes the new name, compared trimmed. The open form keeps its own name and no
    // second editor opens.
    EXPECT_EQ(Items(1).Name.trimmed(), QStringLiteral("Hacha"));
    EXPECT_EQ(&frmItemEditor::get(), &editor);
    EXPECT_EQ(Form(editor).txtName->text(), QStringLiteral("Espada larga"));
    QTest::mouseClick(Form(editor).cmdCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(frmItemEditor::isLoaded());
  EXPECT_EQ(Sent(), QStringList{});
}

// Runs only when AMBERFALL_SCREENSHOTS names a folder, and saves the weapon and the spell layouts
// into it.
TEST_F(ItemEditor, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  Edit(Record(Weapon()), [&](QWidget& editor) {
    EXPECT_TRUE(editor.grab().save(target + QStringLiteral("/item-editor.png")));
    QTest::mouseClick(Form(editor).cmdCancel, Qt::LeftButton);
  });
  Edit(Record(Cleared(ITEM_TYPE_SPELL, 1)), [&](QWidget& editor) {
    EXPECT_TRUE(editor.grab().save(target + QStringLiteral("/item-editor-spell.png")));
    QTest::mouseClick(Form(editor).cmdCancel, Qt::LeftButton);
  });
}

}  // namespace
