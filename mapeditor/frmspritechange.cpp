/*
 * Builds the sprite-change dialog: a sprite bar with a 32 x 64 preview cut from the hidden sheet,
 * a price item bar that names its item, and an amount bar. Unlike the other dialogs, it loads the
 * Editor parameters once in its constructor, and Ok stores the three bars before zeroing them.
 */
#include "mapeditor/frmspritechange.h"

#include "core/records.h"
#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

#include <QPainter>

namespace {

constexpr int kSpriteWidth = 32;
constexpr int kSpriteHeight = 64;
// The standing frame facing down is the fourth cell of a sprite's row.
constexpr int kStandingDownX = 96;

}  // namespace

frmSpriteChange::frmSpriteChange() : LoadedForm(QStringLiteral("Cambiar Sprite"), 330, 212) {
  NEW_CONTROL(picSprites, this);
  picSprites->hide();

  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  DialogLabel(QStringLiteral("Sprite:"), page, 10, 12, 56);
  SET_CONTROL(scrlSprite, HorizontalBar(page, 70, 12, 150));
  SetBarRange(*scrlSprite, 0, 500);
  SET_CONTROL(lblSprite, DialogLabel(QStringLiteral("0"), page, 226, 12, 30));
  NEW_CONTROL(picSprite, page)->setGeometry(262, 6, kSpriteWidth, kSpriteHeight);
  picSprite->setBackColor(0x000000);
  DialogLabel(QStringLiteral("Item:"), page, 10, 80, 56);
  SET_CONTROL(scrlItem, HorizontalBar(page, 70, 80, 150));
  SetBarRange(*scrlItem, 0, 0);
  SET_CONTROL(lblItem, DialogLabel(QStringLiteral("Ninguno"), page, 226, 80, 78));
  DialogLabel(QStringLiteral("Cantidad:"), page, 10, 106, 56);
  SET_CONTROL(scrlCost, HorizontalBar(page, 70, 106, 150));
  SetBarRange(*scrlCost, 0, 30000);
  // The amount bar stays disabled until scrlItem_Change picks an item of currency type.
  scrlCost->setEnabled(false);
  SET_CONTROL(lblCost, DialogLabel(QStringLiteral("0"), page, 226, 106, 78));
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 140));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 221, 140));

  connect(scrlSprite, &platform::ScrollBar::change, this, &frmSpriteChange::scrlSprite_Change);
  connect(scrlItem, &platform::ScrollBar::change, this, &frmSpriteChange::scrlItem_Change);
  connect(scrlCost, &platform::ScrollBar::change, this,
          [this] { lblCost->setCaption(QString::number(scrlCost->value())); });
  connect(cmdOk, &QPushButton::clicked, this, &frmSpriteChange::cmdOk_Click);
  // Cancel only hides the form, so the bars keep their positions for the next opening of this
  // long-lived form.
  connect(cmdCancel, &QPushButton::clicked, this, [this] { hide(); });

  // Made at start-up, it takes the parameters then, once.
  SetBarRange(*scrlItem, 0, MaxItems);
  ShowParameter(*scrlSprite, EditorSprite);
  ShowParameter(*scrlItem, EditorSpritePriceItem);
  ShowParameter(*scrlCost, EditorSpritePriceAmount);
}

void frmSpriteChange::takeParameters() { SetBarRange(*scrlItem, 0, MaxItems); }

void frmSpriteChange::scrlSprite_Change() {
  const int sprite = scrlSprite->value();
  lblSprite->setCaption(QString::number(sprite));
  // The preview is rebuilt whole on each change: black first, then the sprite's frame, so it stays
  // black while no sheet is loaded.
  QImage preview(kSpriteWidth, kSpriteHeight, QImage::Format_RGB32);
  preview.fill(Qt::black);
  if (picSprites->hasPicture()) {
    QPainter painter(&preview);
    // For sprite 3, this copies the 32 x 64 cell at x 96, y 3 * 64 = 192 of the sheet to the
    // preview's corner.
    painter.drawImage(QPoint(0, 0), picSprites->picture(),
                      QRect(kStandingDownX, sprite * kSpriteHeight, kSpriteWidth, kSpriteHeight));
  }
  picSprite->setPicture(preview);
}

void frmSpriteChange::scrlItem_Change() {
  const std::int16_t item = scrlItem->value();
  if (item == 0) {
    // The amount bar stays as it is, so a free change can still carry an amount.
    lblItem->setCaption(QStringLiteral("No Cost"));
    return;
  }
  // Items(item) is looked up only for a nonzero item, so item 0 never reads the table.
  lblItem->setCaption(NumberAndName(item, Items(item).Name.raw()));
  // Only a currency item is paid in an amount.
  scrlCost->setEnabled(Items(item).Type == ITEM_TYPE_CURRENCY);
}

void frmSpriteChange::cmdOk_Click() {
  EditorSprite = scrlSprite->value();
  EditorSpritePriceItem = scrlItem->value();
  EditorSpritePriceAmount = scrlCost->value();
  // The bars are zeroed only after all three values are stored, so the hidden form shows 0 on
  // every bar when it is next opened.
  scrlCost->setValue(0);
  scrlSprite->setValue(0);
  scrlItem->setValue(0);
  hide();
}
