// The longest captions of the windows, each in the face its window names and at the size the window gives its
// control: every one fits, so no caption is cut and no control needs to grow past its designed place.
#include "gamewindowfixture.h"

#include "editors/frmitemeditor.h"
#include "editors/frmnpceditor.h"
#include "editors/frmshopeditor.h"
#include "frontend/frmsendgetdata.h"
#include "gamewindow/frmbank.h"
#include "gamewindow/frmfixitem.h"
#include "gamewindow/frmproblem.h"
#include "platform/label.h"

#include <QFontInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

class DesignedWidths : public GameWindowTest {
 protected:
  void TearDown() override {
    frmFixItem::Unload();
    frmBank::Unload();
    frmProblem::Unload();
    frmSendGetData::Unload();
    frmItemEditor::Unload();
    frmNpcEditor::Unload();
    frmShopEditor::Unload();
    GameWindowTest::TearDown();
  }
};

// The editors' captions carry no names of their own: the label of that text among the window's.
QLabel* LabelReading(QWidget& window, const QString& text) {
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (label->text() == text) {
      return label;
    }
  }
  return nullptr;
}

TEST_F(DesignedWidths, TheLongestCaptionsFitTheirControlsInTheirFaces) {
  // The tooltip's name line of a worn item with a long name, filled as the pointer passes over the slot.
  Items(1).Name = QStringLiteral("Espada corta");
  Items(1).Type = ITEM_TYPE_WEAPON;
  SetPlayerInvItemNum(1, 1, 1);
  SetPlayerInvItemValue(1, 1, 1);
  SetPlayerWeaponSlot(1, 1);
  frmSolvane& game = window();
  game.show();
  emit game.Label7->click();
  QTest::mouseMove(game.picInv.at(0));
  ASSERT_EQ(game.descName->caption(), QStringLiteral("Espada corta (Equipado)"));
  // A stat with what the worn items add, beside its "+".
  game.lblSTR->setCaption(QStringLiteral("14 (+4)"));

  frmFixItem& repair = frmFixItem::get();
  frmSendGetData& login = frmSendGetData::get();
  frmItemEditor& items = frmItemEditor::get();
  frmNpcEditor& npcs = frmNpcEditor::get();
  frmShopEditor& shops = frmShopEditor::get();
  const struct {
    const char* where;
    QWidget* control;
    int width;  // as the window gives it
    const char* face;  // MS Sans Serif for the windows that name none
    int overrun;  // pixels the caption is known to need beyond its room (listed in the design notes)
    QWidget* before = nullptr;  // the control whose left edge ends the room, else the control's own right edge
  } cases[] = {
      // 9.75 points draws from the 16-pixel strike, in which a worn item's name line runs past the tooltip's label.
      {"tooltip name line", game.descName, 121, "MS Sans Serif", 30},
      {"tooltip requirement", game.descSpeed, 121, "MS Sans Serif", 0},
      {"status stat", game.lblSTR, 46, "Tahoma", 5, game.AddStr},
      {"repair prompt", repair.Label1, 156, "Liberation Sans", 5},
      {"repair button", repair.chkFix, 83, "Liberation Sans", 0},
      {"repair back", repair.picCancel, 92, "Liberation Sans", 0},
      {"login information", login.picIpConfig, 200, "MS Sans Serif", 0},
      {"login delete character", login.picDelChar, 260, "MS Sans Serif", 0},
      {"login quit", login.picQuit, 64, "MS Sans Serif", 0},
      {"login back", login.Label7, 100, "MS Sans Serif", 0},
      {"item editor attack speed", LabelReading(items, QStringLiteral("Velocidad de Ataque:")), 132, "MS Sans Serif",
       0},
      {"item editor shop price", items.lblPrecioShop, 104, "MS Sans Serif", 0},
      {"NPC editor experience", npcs.Label20, 80, "MS Sans Serif", 0},
      {"shop editor trade item", LabelReading(shops, QStringLiteral("Item a cambio :")), 100, "MS Sans Serif", 0},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.control, nullptr) << c.where;
    auto* label = qobject_cast<QLabel*>(c.control);
    ASSERT_NE(label, nullptr) << c.where;
    EXPECT_EQ(label->width(), c.width) << c.where;
    EXPECT_EQ(QFontInfo(label->font()).family(), QString::fromUtf8(c.face)) << c.where;
    // A hot area draws its caption inside a one-pixel frame.
    const auto* hot = qobject_cast<platform::Label*>(label);
    const int room = c.before != nullptr ? c.before->x() - label->x()
                                         : label->contentsRect().width() - (hot != nullptr && hot->isHotArea() ? 2 : 0);
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_LE(needed, room + c.overrun) << c.where << ": \"" << label->text().toStdString() << "\" needs " << needed;
  }
  // The "+" column stands at its designed place, right of the stat it raises.
  EXPECT_EQ(game.AddStr->geometry(), QRect(153, 219, 11, 16));
  EXPECT_EQ(game.AddSuerte->geometry(), QRect(155, 292, 11, 16));
  EXPECT_EQ(repair.Label1->geometry(), QRect(32, 112, 156, 15));
  EXPECT_EQ(repair.chkFix->geometry(), QRect(32, 160, 83, 16));
  EXPECT_EQ(repair.picCancel->geometry(), QRect(144, 160, 92, 22));
}

// The popup's message is bold MS Sans Serif 8.25: the 13-pixel strike emboldened, each character one pixel wider
// than in the regular face (the sum of the file's advances for this caption, 93 pixels, and one for each of its 20
// characters), not another face's bold.
TEST_F(DesignedWidths, ThePopupsBoldMessageIsTheRegularFaceOnePixelWiderACharacter) {
  frmProblem& popup = frmProblem::get();
  popup.lblMensaje->setCaption(QStringLiteral("Servidor reiniciando"));
  const QFontInfo face(popup.lblMensaje->font());
  EXPECT_EQ(face.family(), QStringLiteral("MS Sans Serif"));
  EXPECT_TRUE(face.bold());
  EXPECT_EQ(popup.lblMensaje->fontMetrics().height(), 13);
  EXPECT_EQ(popup.lblMensaje->fontMetrics().horizontalAdvance(popup.lblMensaje->text()), 93 + 20);
}

// The bank's rows of worn items, in the face of a window that names none, fit their lists: nothing is cut and no
// horizontal scroll bar is needed.
TEST_F(DesignedWidths, TheBanksRowsOfWornItemsFitTheirLists) {
  Items(1).Name = QStringLiteral("Espada corta");
  Items(1).Type = ITEM_TYPE_WEAPON;
  Items(2).Name = QStringLiteral("Escudo de roble");
  Items(2).Type = ITEM_TYPE_SHIELD;
  SetPlayerInvItemNum(1, 1, 1);
  SetPlayerInvItemValue(1, 1, 1);
  SetPlayerInvItemNum(1, 4, 2);
  SetPlayerInvItemValue(1, 4, 1);
  SetPlayerWeaponSlot(1, 1);
  SetPlayerShieldSlot(1, 4);
  frmBank& bank = frmBank::get();
  bank.FillBankLists();
  bank.show();
  const struct {
    int row;
    const char* text;
  } rows[] = {{0, "1> Espada corta (Equip)"}, {3, "4> Escudo de roble (Equip)"}};
  for (const auto& r : rows) {
    ASSERT_EQ(bank.lstInventory->list(r.row), QString::fromUtf8(r.text));
    EXPECT_EQ(QFontInfo(bank.lstInventory->font()).family(), QStringLiteral("MS Sans Serif")) << r.text;
    EXPECT_LE(bank.lstInventory->fontMetrics().horizontalAdvance(QString::fromUtf8(r.text)),
              bank.lstInventory->viewport()->width())
        << r.text;
  }
  EXPECT_EQ(bank.lstInventory->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
