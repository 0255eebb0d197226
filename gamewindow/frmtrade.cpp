/*
 * Builds and runs the shop window: six page tabs, 66 offer pictures plus one price picture, a
 * column of details for the chosen offer, and buy, repair and close labels. The selection lives in
 * TradePages, not in the window: each page's Selected flag and SelectedOffer. SelectedPage finds
 * the flagged page, TabClick moves the flag, and SlotClick changes the offer. The pictures read
 * TradePages each time they paint, so the timer's repaints keep them current, while ShowTradeOffer
 * fills the labels from Items only when called. Close unloads this window and the repair window,
 * then hands input back to the game window.
 */
#include "gamewindow/frmtrade.h"

#include "core/messages.h"
#include "core/records.h"
#include "core/tables.h"
#include "frontend/designedlook.h"
#include "gamewindow/bankwindows.h"
#include "gamewindow/frmfixitem.h"
#include "platform/controlname.h"
#include "platform/windowing.h"
#include "platform/windowframe.h"
#include "world/display.h"

#include <QCloseEvent>
#include <QPainter>

namespace {

// The price picture takes the index just past the last offer slot, so picItem holds kSlots + 1
// pictures.
constexpr int kPriceSlot = frmTrade::kSlots;
constexpr std::uint32_t kDetailGrey = 0xE0E0E0;
// Tab left edges and widths, indexed by page minus one; every tab is 16 high at y 24.
constexpr std::array<int, 6> kTabLeft{16, 72, 144, 232, 296, 368};
constexpr std::array<int, 6> kTabWidth{43, 53, 65, 46, 44, 102};

// Eleven slots to a row, 40 px apart: k = 23 gives column 1, row 2, so (56, 144).
QPoint SlotPlace(int k) { return {16 + 40 * (k % 11), 64 + 40 * (k / 11)}; }

// The item an offer picture shows: the product of slot k of the page shown, or the price of its chosen offer.
std::int32_t PictureItem(int k) {
  const int page = frmTrade::SelectedPage();
  // With no page flagged there is nothing to show, and 0 makes the painter leave the picture
  // black.
  if (page == 0) {
    return 0;
  }
  const TradePage& shown = std::as_const(TradePages)(page);
  // The price picture follows the page's chosen offer, so SlotClick only has to repaint this
  // picture.
  if (k == kPriceSlot) {
    return shown.Offers(shown.SelectedOffer).GiveItem;
  }
  // Slot indexes start at 0 and offers start at 1, hence k + 1.
  return shown.Offers(k + 1).GetItem;
}

// One offer picture: black, with the item's 32 x 32 cell of the item sheet on top when the item is one of the
// table's and its cell lies inside the sheet.
class OfferPicture final : public platform::PictureBox {
 public:
  // Keeps a reference to the sheet, so the sheet must outlive every picture; the constructor
  // creates picItems before any picture.
  OfferPicture(int k, const platform::PictureBox& sheet, QWidget* parent)
      : platform::PictureBox(parent), k_(k), sheet_(sheet) {}

 protected:
  void paintDesignedLook(QPainter& p) override {
    p.fillRect(rect(), Qt::black);
    const std::int32_t item = PictureItem(k_);
    // Item 0, negative numbers and numbers missing from the table all leave the cell black.
    if (item < 1 || !Items.contains(item)) {
      return;
    }
    const std::int64_t pic = std::as_const(Items)(item).Pic;
    // A picture number from the server may lie far below any sheet: its row is checked before it becomes pixels.
    if (pic < 0 || pic / 6 > 4096) {
      return;
    }
    // The sheet is six cells wide: pic 14 gives column 2, row 2, so the cell at (64, 64).
    const QRect cell(static_cast<int>(pic % 6 * 32), static_cast<int>(pic / 6 * 32), 32, 32);
    // A cell that runs past the loaded sheet is not drawn, which also covers an empty sheet.
    if (sheet_.picture().rect().contains(cell)) {
      p.drawImage(QPoint(0, 0), sheet_.picture(), cell);
    }
  }

 private:
  int k_;
  const platform::PictureBox& sheet_;
};

// An outline, clear to the mouse: the chosen slot's frame and the page's tab outline.
class Outline final : public QWidget {
 public:
  Outline(QColor colour, int width, QWidget* parent) : QWidget(parent), colour_(colour), width_(width) {
    // Passes clicks through, so the slot or tab under the outline still receives them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(colour_);
    const int w = width_;
    // Four bars of width w drawn inside the widget's own edge, so the frame never paints outside
    // its geometry.
    p.drawRect(0, 0, width(), w);
    p.drawRect(0, height() - w, width(), w);
    p.drawRect(0, 0, w, height());
    p.drawRect(width() - w, 0, w, height());
  }

 private:
  QColor colour_;
  int width_;
};

platform::Label* Detail(QWidget* parent, QPoint place) {
  auto* label = new platform::Label(parent);
  label->move(place);
  label->setForeColor(kDetailGrey);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  label->setFont(font);
  label->setAutoSize(true);
  return label;
}

platform::Label* HotArea(QWidget* parent, const QString& caption, QRect place) {
  auto* label = new platform::Label(caption, parent);
  label->setHotArea(true);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(place);
  QFont font = label->font();
  font.setPixelSize(10);
  label->setFont(font);
  return label;
}

}  // namespace

frmTrade::frmTrade() {
  platform::SetFrame(*this, platform::Borderless(platform::StartUp::CenterScreen), {626, 369});
  setWindowTitle(QStringLiteral("Comercio - Amberfall Online"));
  CenterOnScreen(*this);
  setBackColor(0x80C0FF);  // RGB(255, 192, 128)

  // A hidden picture box used only as the item sheet that every OfferPicture copies cells from.
  NEW_CONTROL(picItems, this);
  picItems->hide();
  LoadItemSheet(*picItems);

  for (int t = 0; t < 6; ++t) {
    const auto i = static_cast<std::size_t>(t);
    Label[i] = HotArea(this, QStringLiteral("Pág. %1").arg(t + 1), QRect(kTabLeft[i], 24, kTabWidth[i], 16));
    Label[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    // t counts from 0, but TabClick and TradePages take pages from 1.
    connect(Label[i], &platform::Label::click, this, [this, t] { TabClick(t + 1); });
  }
  SET_CONTROL(shopType, new Outline(QColor(255, 255, 255), 1, this));
  // Starts over the first tab until TabClick moves it.
  shopType->setGeometry(Label[0]->geometry());

  // The bound includes kSlots so the loop also builds the price picture, which is placed under the
  // grid and has no click.
  for (int k = 0; k <= kSlots; ++k) {
    auto* picture = new OfferPicture(k, *picItems, this);
    picture->setGeometry(QRect(k == kPriceSlot ? QPoint(9, 328) : SlotPlace(k), QSize(32, 32)));
    if (k < kSlots) {
      connect(picture, &platform::PictureBox::click, this, [this, k] { SlotClick(k); });
    }
    picItem[static_cast<std::size_t>(k)] = picture;
    picture->setObjectName(QStringLiteral("picItem(%1)").arg(k));
  }
  SET_CONTROL(shpSelect, new Outline(QColor(0, 255, 255), 2, this));
  shpSelect->resize(35, 35);
  // The 35 x 35 frame sits 1 px up and left of the slot, enclosing the 32 x 32 picture.
  shpSelect->move(picItem[0]->pos() - QPoint(1, 1));

  SET_CONTROL(lblDeal, HotArea(this, QStringLiteral("Comprar"), QRect(240, 320, 59, 21)));
  SET_CONTROL(picFixItems, HotArea(this, QStringLiteral("Reparar items"), QRect(312, 320, 99, 14)));
  SET_CONTROL(picCancel, HotArea(this, QStringLiteral("Cerrar"), QRect(416, 320, 73, 12)));
  connect(lblDeal, &platform::Label::click, this, &frmTrade::Deal);
  connect(picFixItems, &platform::Label::click, this, &frmTrade::OpenRepair);
  connect(picCancel, &platform::Label::click, this, &frmTrade::Close);

  SET_CONTROL(descName, Detail(this, {544, 19}));
  SET_CONTROL(descQuantity, Detail(this, {544, 35}));
  SET_CONTROL(descStr, Detail(this, {536, 70}));
  SET_CONTROL(descDef, Detail(this, {536, 86}));
  SET_CONTROL(descSpeed, Detail(this, {536, 102}));
  SET_CONTROL(descAStr, Detail(this, {536, 135}));
  SET_CONTROL(descADef, Detail(this, {536, 151}));
  SET_CONTROL(descAMagi, Detail(this, {536, 167}));
  SET_CONTROL(descASpeed, Detail(this, {536, 184}));
  SET_CONTROL(descHp, Detail(this, {536, 201}));
  SET_CONTROL(descMp, Detail(this, {536, 219}));
  SET_CONTROL(descSp, Detail(this, {536, 235}));
  SET_CONTROL(descAExp, Detail(this, {568, 256}));
  SET_CONTROL(desc, Detail(this, {480, 288}));
  desc->setAutoSize(false);  // the description keeps its box and wraps inside it
  desc->setGeometry(480, 288, 142, 57);
  desc->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  desc->setWordWrap(true);
  SET_CONTROL(lblTradeFor, Detail(this, {151, 325}));
  SET_CONTROL(lblQuantity, Detail(this, {136, 347}));

  // Only repaints; the pictures find their items in TradePages when they paint.
  tmrItems = new platform::Timer(50, true, this);
  connect(tmrItems, &platform::Timer::timer, this, [this] {
    for (platform::PictureBox* picture : picItem) {
      picture->update();
    }
  });
  // The tabs and buttons are drawn skinned only while the window has a skin picture.
  connect(this, &platform::PictureBox::pictureChanged, this, [this] {
    for (platform::Label* label : Label) {
      label->setSkinned(hasPicture());
    }
    for (platform::Label* label : {lblDeal, picFixItems, picCancel}) {
      label->setSkinned(hasPicture());
    }
  });
  // Both skin loads come after the handler above is connected, so a picture set by them reaches
  // the labels.
  platform::LoadSkinFile(*this, QStringLiteral("GUI\\Tienda.jpg"));
  platform::LoadSkin(*this, QStringLiteral("GUI\\Shop"));
}

int frmTrade::SelectedPage() {
  // The first flagged page wins when more than one is flagged.
  for (int p = 1; p <= kShopPages; ++p) {
    if (std::as_const(TradePages)(p).Selected == 1) {
      return p;
    }
  }
  return 0;
}

void frmTrade::ShowTradeOffer(std::int32_t slot, std::int32_t page) {
  // A slot outside 1..66 leaves the frame where it is.
  if (slot >= 1 && slot <= kSlots) {
    shpSelect->move(picItem[static_cast<std::size_t>(slot - 1)]->pos() - QPoint(1, 1));
  }
  const TradeOffer& offer = std::as_const(TradePages)(page).Offers(slot);
  // GetItem below 1 marks an empty offer, which blanks the details.
  if (offer.GetItem < 1) {
    ClearTradeOffer();
    return;
  }
  // An item the table does not hold details as an empty name and zeros.
  const Item& product = std::as_const(Items)(offer.GetItem);
  // Looked up even when GiveItem is 0, so an offer with no price shows an empty name.
  const Item& price = std::as_const(Items)(offer.GiveItem);
  descName->setCaption(product.Name.trimmed());
  descQuantity->setCaption(QString::number(offer.GetValue));
  descStr->setCaption(QString::number(product.StrReq));
  descDef->setCaption(QString::number(product.DefReq));
  descSpeed->setCaption(QString::number(product.SpeedReq));
  descAStr->setCaption(QString::number(product.AddStr));
  descADef->setCaption(QString::number(product.AddDef));
  descAMagi->setCaption(QString::number(product.AddMagi));
  descASpeed->setCaption(QString::number(product.AddSpeed));
  descHp->setCaption(QString::number(product.AddHP));
  descMp->setCaption(QString::number(product.AddMP));
  descSp->setCaption(QString::number(product.AddSP));
  descAExp->setCaption(QString::number(product.AddEXP));
  desc->setCaption(product.Desc.trimmed());
  lblTradeFor->setCaption(price.Name.trimmed());
  lblQuantity->setCaption(QString::number(offer.GiveValue));
}

void frmTrade::ClearTradeOffer() {
  // Text fields are emptied, and numeric fields show 0, matching what an unknown item details as.
  for (platform::Label* label : {descName, descQuantity, desc, lblTradeFor, lblQuantity}) {
    label->setCaption(QString());
  }
  for (platform::Label* label :
       {descStr, descDef, descSpeed, descAStr, descADef, descAMagi, descASpeed, descHp, descMp, descSp, descAExp}) {
    label->setCaption(QStringLiteral("0"));
  }
}

void frmTrade::TabClick(int page) {
  // Every flag is cleared first, so SelectedPage then finds only the new page. Page must be 1..6,
  // since it also indexes Label.
  for (int p = 1; p <= kShopPages; ++p) {
    TradePages(p).Selected = 0;
  }
  TradePages(page).Selected = 1;
  TradePages(page).SelectedOffer = 1;
  shopType->setGeometry(Label[static_cast<std::size_t>(page - 1)]->geometry());
  // A new page always opens on its first offer.
  ShowTradeOffer(1, page);
  // Every offer picture shows the new page, so every one is repainted.
  for (platform::PictureBox* picture : picItem) {
    picture->update();
  }
}

void frmTrade::SlotClick(int k) {
  const int page = SelectedPage();
  if (page == 0) {
    return;
  }
  // Stored counting from 1, as ShowTradeOffer and Offers expect.
  TradePages(page).SelectedOffer = k + 1;
  ShowTradeOffer(k + 1, page);
  // The offer pictures still show the same page; only the price picture changes.
  picItem[kPriceSlot]->update();
}

void frmTrade::Deal() {
  const int page = SelectedPage();
  if (page == 0) {
    return;
  }
  const std::int32_t offer = std::as_const(TradePages)(page).SelectedOffer;
  // Sends nothing when no page is flagged or the chosen offer is empty; otherwise sends the page
  // and the offer number counting from 1.
  if (std::as_const(TradePages)(page).Offers(offer).GetItem >= 1) {
    SendShopTradeRequest(page, offer);
  }
}

void frmTrade::OpenRepair() {
  frmFixItem& repair = frmFixItem::get();
  // The list is filled before the window is shown, and the window is owned by the shop.
  repair.FillItems();
  platform::SetOwner(repair, this);
  platform::ShowModal(repair);
}

void frmTrade::Close() {
  // The shop and the repair window are unloaded before the game window gets input back.
  Unload();
  frmFixItem::Unload();
  GiveGameWindowBack();
}

// A window-manager close (Alt+F4 reaches a window without a frame) is the close label.
void frmTrade::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps Qt from closing the window itself; Close unloads it instead.
  event->ignore();
  Close();
}

void frmTrade::paintDesignedLook(QPainter& p) {
  PaintLoginFormLook(p, rect(), QString());
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(236, 200, 120));
  p.drawText(QRect(16, 4, 440, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Comercio"));
  // The headings share y values with the detail labels, which start at x 536 or 544 to the right
  // of them.
  p.drawText(QRect(480, 54, 140, 15), Qt::AlignLeft, QStringLiteral("Requisitos"));
  p.drawText(QRect(480, 119, 140, 15), Qt::AlignLeft, QStringLiteral("Bonos"));
  font.setBold(false);
  font.setPixelSize(10);
  p.setFont(font);
  p.setPen(QColor(200, 190, 170));
  const struct {
    int x, y;
    const char* text;
  } headings[] = {{480, 19, "Nombre:"},   {480, 35, "Cantidad:"}, {480, 70, "Fuerza:"},  {480, 86, "Defensa:"},
                  {480, 102, "Velocidad:"}, {480, 135, "Fuerza:"}, {480, 151, "Defensa:"}, {480, 167, "Magia:"},
                  {480, 184, "Velocidad:"}, {480, 201, "HP:"},     {480, 219, "MP:"},      {480, 235, "SP:"},
                  {480, 256, "Experiencia:"}, {48, 325, "Precio:"}, {48, 347, "Cantidad:"}};
  for (const auto& heading : headings) {
    p.drawText(QRect(heading.x, heading.y, 90, 15), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(heading.text));
  }
  p.setPen(QColor(120, 100, 60));
  // Separates the offer grid from the detail column.
  p.drawLine(470, 14, 470, 300);
}
