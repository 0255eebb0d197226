// The shop editor: its pages, "Actualizar" with the page check, the default price and the round trip of a shop.
#include "recordeditorfixture.h"
#include "screenshots.h"

#include "core/recordlayouts.h"
#include "editors/frmshopeditor.h"

#include <QTabBar>

namespace {

// Gives items 1 to 4 the types the page check and the price tests rely on. Item 4 is the only item
// of currency type, so the editor takes it as its currency item. Item 3's shop price of 250 is the
// amount that "Precio por defecto" is expected to copy.
class ShopEditor : public RecordEditorTest {
 protected:
  void SetUp() override {
    RecordEditorTest::SetUp();
    Items(1).Name = QStringLiteral("Espada");
    Items(1).Type = ITEM_TYPE_WEAPON;
    Items(2).Name = QStringLiteral("Escudo");
    Items(2).Type = ITEM_TYPE_SHIELD;
    Items(3).Name = QStringLiteral("Botas");
    Items(3).Type = ITEM_TYPE_BOTAS;
    Items(3).ShopPrice = 250;
    Items(4).Name = QStringLiteral("Oro");
    Items(4).Type = ITEM_TYPE_CURRENCY;
  }

  // Builds the "editshop" message for shop number 1. The tests hand it to the client and later
  // compare Shops(1) with the same Shop. They also derive the expected SAVESHOP text from it
  // through AsSaved.
  static OutgoingMessage Record(const Shop& shop) {
    OutgoingMessage record(u"editshop");
    record.addNumber(1);
    AddShopFields(record, shop);
    return record;
  }

  // A shop with a trade on every page, one of them of an item the table lacks.
  static Shop Market() {
    // Slot P of page P gives 10*P of item 4 for P%4+1 of one item. For example, page 1 holds 10
    // Oro for 1 Escudo (item 2), and page 4 holds 40 Oro for 1 Espada (4%4+1 = 1).
    Shop shop;
    shop.Name = QStringLiteral("Mercado");
    shop.JoinSay = QStringLiteral("Bienvenido");
    shop.LeaveSay = QStringLiteral("Vuelve pronto");
    shop.FixesItems = 1;
    for (std::int64_t page = 1; page <= kShopPages; ++page) {
      shop.Trades(page, page) = ShopTrade{4, static_cast<std::int32_t>(10 * page), static_cast<std::int32_t>(page % 4 + 1), 1};
      shop.Trades(page, 66) = ShopTrade{4, 5, 0, 7};  // no item to get: an empty slot, kept
    }
    shop.Trades(6, 20) = ShopTrade{9, 3, 1, 2};  // item 9 does not exist
    return shop;
  }

  // EditingShops is raised before the record arrives, and every test that closes the editor
  // expects it lowered again. The modal hook only hands over a QWidget, so the cast recovers the
  // shop form.
  void Open(const Shop& shop, const std::function<void(frmShopEditor&)>& act) {
    EditingShops = true;
    Edit(Record(shop), [act](QWidget& editor) { act(static_cast<frmShopEditor&>(editor)); });
  }

  // Switches pages through a real mouse click on the tab, not by setting the index, so the editor
  // reacts as it would to a user. The assert fails the test if the click did not land on that tab.
  static void ClickTab(frmShopEditor& form, int page) {
    QTabBar* bar = form.tabPages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    ASSERT_EQ(form.tabPages->currentIndex(), page);
  }
};

// Three repair flags are covered. A flag of 2 is shown ticked, yet Ok still sends 2 back
// unchanged, because the sent text must equal the record's own fields.
TEST_F(ShopEditor, OkOnAnUnchangedEditorSendsTheShopAsItCame) {
  Shop odd = Market();
  odd.FixesItems = 2;
  Shop plain = Market();
  plain.FixesItems = 0;
  // This name is exactly twenty characters, the length the stored name keeps (see the last test).
  // It must therefore come back whole in both the message and Shops(1).
  plain.Name = QStringLiteral("Tienda de veinte car");
  const struct {
    const char* name;
    Shop shop;
    int ticked;
  } rows[] = {{"repairs", Market(), 1}, {"repair flag 2, shown ticked", odd, 1}, {"no repairs", plain, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Open(row.shop, [&row](frmShopEditor& form) {
      EXPECT_EQ(form.chkFixesItems->value(), row.ticked);
      QTest::mouseClick(form.cmdOk, Qt::LeftButton);
    });
    // Exactly one message, SAVESHOP, is expected, carrying the received fields in their received
    // order.
    EXPECT_EQ(SentTexts(), QStringList{AsSaved(Record(row.shop), QStringLiteral("SAVESHOP"))});
    EXPECT_TRUE(Shops(1) == row.shop);
    EXPECT_FALSE(EditingShops);
    EXPECT_FALSE(frmShopEditor::isLoaded());
  }
}

TEST_F(ShopEditor, OpensWithSixPagesOfSixtySixSlotsAndFreshInputs) {
  Open(Market(), [](frmShopEditor& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Editor de tiendas"));
    const QStringList captions{"Armas", "Escudos", "Armad.", "Cascos", "Magias", "Otros"};
    ASSERT_EQ(form.tabPages->count(), 6);
    for (int page = 0; page < 6; ++page) {
      EXPECT_EQ(form.tabPages->tabText(page), captions[page]);
      // Every page holds 66 slots. Each page opens on its first row, and a slot with no item to
      // get reads "Empty Trade Slot".
      EXPECT_EQ(form.lstTradeItem[page]->listCount(), 66);
      EXPECT_EQ(form.lstTradeItem[page]->listIndex(), 0);
      EXPECT_EQ(form.lstTradeItem[page]->list(65), QStringLiteral("Empty Trade Slot"));
    }
    EXPECT_EQ(form.lstTradeItem[0]->list(0), QStringLiteral("1: 10 Oro for 1 Escudo"));
    EXPECT_EQ(form.lstTradeItem[0]->list(1), QStringLiteral("Empty Trade Slot"));
    EXPECT_EQ(form.lstTradeItem[3]->list(3), QStringLiteral("4: 40 Oro for 1 Espada"));
    EXPECT_EQ(form.lstTradeItem[5]->list(19), QStringLiteral("20: 3  for 2 Espada"));  // item 9: no name
    // Both item lists start with "None" at index 0, followed by every item of the table as
    // "number: name".
    const QStringList items{"None", "1: Espada", "2: Escudo", "3: Botas", "4: Oro"};
    for (platform::ComboBox* list : {form.cmbItemGive, form.cmbItemGet}) {
      ASSERT_EQ(list->listCount(), items.size());
      for (int i = 0; i < items.size(); ++i) {
        EXPECT_EQ(list->list(i), items[i]);
      }
      EXPECT_EQ(list->listIndex(), 0);
    }
    EXPECT_EQ(form.txtItemGiveValue->text(), QStringLiteral("1"));
    EXPECT_EQ(form.txtItemGetValue->text(), QStringLiteral("1"));
    EXPECT_TRUE(form.txtItemGiveValue->alignment() & Qt::AlignRight);
    // The currency item is found by type, not by name.
    EXPECT_EQ(form.CurrencyItem, 4);
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
}

// Each of the five named pages takes only items of its own type, and "Otros" takes every other
// type. Botas items are an odd case: they get their own message on "Armas" and "Escudos", but the
// "other" message on the middle pages.
TEST_F(ShopEditor, ThePageCheckOfActualizar) {
  const QString weapon = QStringLiteral("Please click the tab that says weapon to add this!");
  const QString shield = QStringLiteral("Please click the tab that says shield to add this!");
  const QString armor = QStringLiteral("Please click the tab that says armor to add this!");
  const QString helmet = QStringLiteral("Please click the tab that says helmet to add this!");
  const QString spell = QStringLiteral("Please click the tab that says spell to add this!");
  const QString botas = QStringLiteral("Please click the tab that says Botas to add this!");
  const QString other = QStringLiteral("Please click the tab that says other to add this!");
  // An empty expected text marks the one page where the trade is stored without any message box.
  const QString stored;
  // One row per item type; one column per page, "Armas" to "Otros".
  const struct {
    int type;
    QString pages[6];
  } rows[] = {
      {ITEM_TYPE_WEAPON, {stored, weapon, weapon, weapon, weapon, weapon}},
      {ITEM_TYPE_SHIELD, {shield, stored, shield, shield, shield, shield}},
      {ITEM_TYPE_ARMOR, {armor, armor, stored, armor, armor, armor}},
      {ITEM_TYPE_HELMET, {helmet, helmet, helmet, stored, helmet, helmet}},
      {ITEM_TYPE_SPELL, {spell, spell, spell, spell, stored, spell}},
      {ITEM_TYPE_BOTAS, {botas, botas, other, other, other, stored}},
      {ITEM_TYPE_NONE, {other, other, other, other, other, stored}},
      {ITEM_TYPE_CURRENCY, {other, other, other, other, other, stored}},
      {ITEM_TYPE_HADA, {other, other, other, other, other, stored}},
      {ITEM_TYPE_POTIONADDHP, {other, other, other, other, other, stored}},
  };
  for (const auto& row : rows) {
    // Item 2 is the item to get, so its type alone decides which pages accept the trade. Its name
    // stays "Escudo" whatever the type.
    Items(2).Type = static_cast<Byte>(row.type);
    // Each opening loads the empty shop received into Shops(1), so a slot stored by an earlier row
    // never carries over to the next.
    Open(Shop(), [&](frmShopEditor& form) {
      form.cmbItemGive->setListIndex(4);
      form.cmbItemGet->setListIndex(2);
      Retype(form.txtItemGiveValue, QStringLiteral("30"));
      Retype(form.txtItemGetValue, QStringLiteral("2"));
      for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " page " << page);
        ClickTab(form, page);
        // Row 2 is trade slot 3, which is why the stored trade is read from Trades(page + 1, 3).
        form.lstTradeItem[page]->setListIndex(2);
        messageBoxes.clear();
        QTest::mouseClick(form.cmdUpdate, Qt::LeftButton);
        const ShopTrade trade = std::as_const(Shops)(1).Trades(page + 1, 3);
        if (row.pages[page].isEmpty()) {
          EXPECT_EQ(messageBoxes, QStringList{});
          // The stored trade gives 30 of item 4 for 2 of item 2. Once it is stored, the list
          // selection goes back to row 0.
          EXPECT_TRUE((trade == ShopTrade{4, 30, 2, 2}));
          EXPECT_EQ(form.lstTradeItem[page]->list(2), QStringLiteral("3: 30 Oro for 2 Escudo"));
          EXPECT_EQ(form.lstTradeItem[page]->listIndex(), 0);
        } else {
          EXPECT_EQ(messageBoxes, QStringList{row.pages[page]});
          // A refused trade leaves the slot at its default value.
          EXPECT_TRUE((trade == ShopTrade{}));
        }
        // The inputs keep their values.
        EXPECT_EQ(form.cmbItemGet->listIndex(), 2);
        EXPECT_EQ(form.txtItemGiveValue->text(), QStringLiteral("30"));
      }
      QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    });
  }
  // Cancel sends nothing, even after trades were stored while the editor was open.
  EXPECT_EQ(SentTexts(), QStringList{});
}

TEST_F(ShopEditor, NoneEmptiesTheSlotOnAnyPageAndTheTradesStayAfterCancel) {
  Open(Market(), [](frmShopEditor& form) {
    for (int page = 0; page < 6; ++page) {
      ClickTab(form, page);
      // Row `page` on tab `page` is Market's trade on page P = page+1 at slot P. With both lists
      // on "None", Actualizar empties it on every page without any page check.
      form.lstTradeItem[page]->setListIndex(page);
      QTest::mouseClick(form.cmdUpdate, Qt::LeftButton);
      EXPECT_EQ(form.lstTradeItem[page]->list(page), QStringLiteral("Empty Trade Slot"));
    }
    // Slot 40 of "Magias": changed, and the selection back on slot 1.
    form.cmbItemGive->setListIndex(4);
    form.cmbItemGet->setListIndex(1);
    // The type is changed while the editor is open. The page check reads it at the moment
    // Actualizar is pressed, so Espada becomes acceptable on "Magias".
    Items(1).Type = ITEM_TYPE_SPELL;
    ClickTab(form, 4);
    form.lstTradeItem[4]->setListIndex(39);
    QTest::mouseClick(form.cmdUpdate, Qt::LeftButton);
    // Both amounts are still the default 1 that the inputs open with.
    EXPECT_EQ(form.lstTradeItem[4]->list(39), QStringLiteral("40: 1 Oro for 1 Espada"));
    EXPECT_EQ(form.lstTradeItem[4]->listIndex(), 0);
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
  EXPECT_EQ(SentTexts(), QStringList{});
  EXPECT_FALSE(EditingShops);
  for (std::int64_t page = 1; page <= 6; ++page) {
    // "None" stores item 0 on both sides but keeps the input amounts, giving {0, 1, 0, 1}. Cancel
    // leaves Shops(1) as Actualizar left it.
    EXPECT_TRUE((std::as_const(Shops)(1).Trades(page, page) == ShopTrade{0, 1, 0, 1})) << page;
  }
  EXPECT_TRUE((std::as_const(Shops)(1).Trades(5, 40) == ShopTrade{4, 1, 1, 1}));
  // The server's copy replaces it at the next opening.
  Open(Market(), [](frmShopEditor& form) {
    EXPECT_EQ(form.lstTradeItem[0]->list(0), QStringLiteral("1: 10 Oro for 1 Escudo"));
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
}

// Starting from give item 2 and a typed 7, the button sets the give list to the currency item, or
// to "None" when no item has the currency type. It sets the amount to the get item's shop price,
// 250 for item 3, and leaves the amount unchanged when no item to get is chosen.
TEST_F(ShopEditor, TheDefaultPriceWithAndWithoutACurrencyItem) {
  const struct {
    const char* name;
    int currencyType;
    int get;
    int give;  // what "Item a dar" shows after
    const char* amount;
  } rows[] = {
      {"a currency item", ITEM_TYPE_CURRENCY, 3, 4, "250"},
      {"no currency item", ITEM_TYPE_KEY, 3, 0, "250"},
      {"no item to get: the price is left", ITEM_TYPE_CURRENCY, 0, 4, "7"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Items(4).Type = static_cast<Byte>(row.currencyType);
    Open(Shop(), [&row](frmShopEditor& form) {
      form.cmbItemGive->setListIndex(2);
      form.cmbItemGet->setListIndex(row.get);
      Retype(form.txtItemGiveValue, QStringLiteral("7"));
      QTest::mouseClick(form.cmdPrecioDefecto, Qt::LeftButton);
      EXPECT_EQ(form.cmbItemGive->listIndex(), row.give);
      EXPECT_EQ(form.txtItemGiveValue->text(), QString::fromUtf8(row.amount));
      QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    });
    // Nothing is stored until "Actualizar".
    EXPECT_TRUE(std::as_const(Shops)(1) == Shop());
  }
}

// The amounts must fit in 32 signed bits. A value one past either end is refused with a single
// message box and nothing is stored. Text that holds no number is stored rather than refused.
TEST_F(ShopEditor, AnAmountThatDoesNotFitIsRefusedWithAMessage) {
  const struct {
    const char* name;
    const char* give;
    const char* get;
    bool stored;
  } rows[] = {
      {"both fit", "2147483647", "-2147483648", true},
      {"the give amount is too large", "2147483648", "1", false},
      {"the get amount is too small", "1", "-2147483649", false},
      {"text without a number reads 0", "abc", "3x", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Open(Shop(), [&row, this](frmShopEditor& form) {
      form.cmbItemGive->setListIndex(4);
      form.cmbItemGet->setListIndex(1);
      Retype(form.txtItemGiveValue, QString::fromUtf8(row.give));
      Retype(form.txtItemGetValue, QString::fromUtf8(row.get));
      messageBoxes.clear();
      QTest::mouseClick(form.cmdUpdate, Qt::LeftButton);
      EXPECT_EQ(messageBoxes.size(), row.stored ? 0 : 1);
      QTest::mouseClick(form.cmdOk, Qt::LeftButton);
    });
    const ShopTrade trade = std::as_const(Shops)(1).Trades(1, 1);
    EXPECT_EQ(trade.ItemGive, row.stored ? 4 : 0);
    // Ok sends one message whether or not the trade was stored.
    EXPECT_EQ(SentTexts().size(), 1);
  }
}

// Clicking the repair box, shown ticked for a flag of 2, unticks it, and 0 is sent. The sent name
// keeps all 33 typed characters, while Shops(1) keeps only its first twenty, "Un nombre de mas de
// ".
TEST_F(ShopEditor, OkStoresTheTypedTextsAndTheClickedBox) {
  Shop shop = Market();
  shop.FixesItems = 2;
  Open(shop, [](frmShopEditor& form) {
    Retype(form.txtName, QStringLiteral("Un nombre de mas de veinte letras"));
    Retype(form.txtJoinSay, QStringLiteral("Hola"));
    QTest::mouseClick(form.chkFixesItems, Qt::LeftButton);
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  Shop sent = shop;
  sent.Name = QStringLiteral("Un nombre de mas de veinte letras");
  sent.JoinSay = QStringLiteral("Hola");
  sent.FixesItems = 0;
  EXPECT_EQ(SentTexts(), QStringList{AsSaved(Record(sent), QStringLiteral("SAVESHOP"))});
  EXPECT_EQ(Shops(1).Name.trimmed(), QStringLiteral("Un nombre de mas de"));
}

// Runs only when the environment variable names a folder. The editor is then saved as a PNG there
// and cancelled.
TEST_F(ShopEditor, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  Open(Market(), [&](frmShopEditor& form) {
    EXPECT_TRUE(form.grab().save(target + QStringLiteral("/shop-editor.png")));
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
}

}  // namespace
