// The game window's inventory grid, its item tooltip, the equipment panel and the spells panel.
#include "gamewindow/inventory.h"

#include "core/helpers.h"
#include "core/messages.h"
#include "core/player.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/windowparts.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picturefile.h"

#include <QPainter>

#include <optional>

namespace {

// Side in pixels of one icon cell, both in the item sheet and in the drawn slot pictures.
constexpr int kItemCell = 32;
// Icons per row of the item sheet; a picture number is split into column and row by it.
constexpr int kItemSheetColumns = 6;
// Highest scroll position of the inventory grid; positions run from 0 to this value.
constexpr int kInventoryScrollRows = 3;

// A frame of a colour and a border width, drawn around a slot; it takes no clicks.
class SlotFrame final : public QWidget {
 public:
  SlotFrame(QWidget* parent, const QColor& colour, int border) : QWidget(parent), colour_(colour), border_(border) {
    // Clicks on the border fall through to whatever lies beneath, so the frame never takes a click
    // meant for a slot picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  // Paints four strips of border_ pixels along the edges and leaves the inside unpainted, so the
  // slot picture stays visible through it.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(QRect(0, 0, r.width(), border_), colour_);
    p.fillRect(QRect(0, r.height() - border_, r.width(), border_), colour_);
    p.fillRect(QRect(0, 0, border_, r.height()), colour_);
    p.fillRect(QRect(r.width() - border_, 0, border_, r.height()), colour_);
  }

 private:
  QColor colour_;
  int border_;
};

// The scroll buttons' pictures: a gold arrow on a dark plate.
QImage ArrowPicture(bool up) {
  // 18 by 18 to match the Up and Down buttons' geometry.
  QImage picture(18, 18, QImage::Format_RGB32);
  picture.fill(QColor(52, 36, 24));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(214, 176, 98), 1));
  p.drawRect(QRectF(0.5, 0.5, 17, 17));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(236, 196, 102));
  p.drawPolygon(up ? QPolygonF({{4, 12}, {14, 12}, {9, 5}}) : QPolygonF({{4, 6}, {14, 6}, {9, 13}}));
  return picture;
}

// The seven worn places in the order of their markers, with the picture that shows an empty one.
struct WornPlace {
  // Returns the inventory slot that this place holds for the given player; it is compared against
  // 1-based slot numbers.
  std::int32_t (*slot)(std::int64_t player);
  const char* emptyPicture;
};

// The order fixes the indices shared with EquipS and with the picture array in
// RefreshEquipmentSlots: index 3 (shield) and index 5 (amulet) get the green markers.
const WornPlace kWornPlaces[] = {
    {&GetPlayerWeaponSlot, "\\GFX\\manoiz.bmp"}, {&GetPlayerArmorSlot, "\\GFX\\torzo.bmp"},
    {&GetPlayerHelmetSlot, "\\GFX\\cabeza.bmp"}, {&GetPlayerShieldSlot, "\\GFX\\manode.bmp"},
    {&GetPlayerBootsSlot, "\\GFX\\pies.bmp"},    {&GetPlayerAmuletSlot, "\\GFX\\Amuleto.bmp"},
    {&GetPlayerFairySlot, "\\GFX\\Hada.bmp"},
};

// The item in the own slot, or nothing when the slot holds no item of the table.
std::optional<std::int32_t> KnownItemIn(std::int32_t slot) {
  const std::int32_t item = GetPlayerInvItemNum(LocalPlayerIndex, slot);
  // Slot numbers with an empty or out-of-table item both give nothing, so callers never index
  // Items outside 1..MaxItems.
  if (item < 1 || item > MaxItems) {
    return std::nullopt;
  }
  return item;
}

bool IsWornSlot(std::int32_t slot) {
  for (const WornPlace& place : kWornPlaces) {
    // True when any of the seven places reports this slot.
    if (place.slot(LocalPlayerIndex) == slot) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Lets code that only includes inventory.h redraw the panel through the window's singleton.
void RefreshEquipmentSlots() { frmSolvane::get().RefreshEquipmentSlots(); }

// --- Building the panels --------------------------------------------------------------------------------------------

void frmSolvane::buildInventoryPanel() {
  // Picture9 is 249 pixels tall inside the 145-pixel Picture8, so the rows below are reached by
  // moving Picture9 upward.
  SET_CONTROL(picInv3, HiddenPanel(this, 8, 344, 175, 167));
  NEW_CONTROL(Picture8, picInv3)->setGeometry(0, 0, 177, 145);
  NEW_CONTROL(Picture9, Picture8)->setGeometry(3, 0, 169, 249);
  // The frames first, so that the slot pictures lie above them.
  SET_CONTROL(SelectedItem, new SlotFrame(Picture9, QColor(255, 0, 0), 2));
  SelectedItem->setGeometry(7, 7, 35, 35);
  // Markers start hidden at 36 by 36 with a 3-pixel border; RefreshEquipmentSlots moves and shows
  // them.
  for (std::size_t k = 0; k < EquipS.size(); ++k) {
    const bool green = k == 3 || k == 5;
    EquipS[k] = new SlotFrame(Picture9, green ? QColor(0, 255, 0) : QColor(247, 196, 21), 3);
    EquipS[k]->setObjectName(QStringLiteral("EquipS(%1)").arg(k));
    EquipS[k]->resize(36, 36);
    EquipS[k]->hide();
  }
  // Four columns at a 40-pixel pitch: index 5 sits at x 48, y 48. Index i stands for inventory
  // slot i + 1.
  for (int i = 0; i < static_cast<int>(picInv.size()); ++i) {
    auto* slot = new platform::SurfaceView(Picture9);
    slot->setGeometry(8 + 40 * (i % 4), 8 + 40 * (i / 4), 32, 32);
    slot->setFocusPolicy(Qt::NoFocus);
    slot->setBackColor(RgbColor(0, 0, 0));
    picInv[static_cast<std::size_t>(i)] = slot;
    slot->setObjectName(QStringLiteral("picInv(%1)").arg(i));
    connect(slot, &platform::PictureBox::mouseDown, this,
            [this, i](int button, int, int, int) { picInv_MouseDown(i, button); });
    connect(slot, &platform::PictureBox::mouseMove, this, [this, i] { picInv_MouseMove(i); });
    connect(slot, &platform::PictureBox::dblClick, this, &frmSolvane::UseSelectedItem);
  }
  NEW_CONTROL(Up, picInv3)->setGeometry(65, 149, 18, 18);
  Up->setPicture(ArrowPicture(true));
  NEW_CONTROL(Down, picInv3)->setGeometry(91, 149, 18, 18);
  Down->setPicture(ArrowPicture(false));
  // The scroll bar stays hidden and only stores the scroll position for the arrow buttons.
  NEW_CONTROL(VScroll1, Qt::Vertical, picInv3);
  VScroll1->setMin(0);
  VScroll1->setMax(kInventoryScrollRows);
  VScroll1->hide();
  connect(Up, &platform::PictureBox::click, this, [this] { ScrollInventory(-1); });
  connect(Down, &platform::PictureBox::click, this, [this] { ScrollInventory(1); });
  SET_CONTROL(lblUseItem, HotArea(picInv3, "Usar", 8, 152, 46, 14));
  SET_CONTROL(lblDropItem, HotArea(picInv3, "Tirar", 120, 152, 53, 14));
  connect(lblUseItem, &platform::Label::click, this, &frmSolvane::UseSelectedItem);
  connect(lblDropItem, &platform::Label::click, this, &frmSolvane::DropItems);
}

void frmSolvane::buildEquipmentPanel() {
  SET_CONTROL(picEquip, HiddenPanel(this, 5, 339, 179, 178));
  picEquip->setDesignedPanel(false);
  picEquip->setBackColor(RgbColor(64, 12, 12));
  const auto picture = [this](int x, int y) {
    auto* box = new platform::SurfaceView(picEquip);
    box->setGeometry(x, y, 33, 33);
    box->setFocusPolicy(Qt::NoFocus);
    box->setBackColor(RgbColor(0, 0, 0));
    return box;
  };
  SET_CONTROL(WeaponImage, picture(10, 26));
  SET_CONTROL(ShieldImage, picture(138, 26));
  SET_CONTROL(HelmetImage, picture(74, 8));
  SET_CONTROL(ArmorImage, picture(74, 48));
  SET_CONTROL(BotasImage, picture(74, 135));
  SET_CONTROL(AmuletoImage, picture(139, 135));
  SET_CONTROL(HadaImage, picture(10, 135));
  NEW_CONTROL(picItems, picEquip);
  picItems->hide();
  connect(picItems, &platform::PictureBox::pictureChanged, this,
          [this] { picItems->resize(picItems->picture().size()); });
}

void frmSolvane::buildItemTooltip() {
  SET_CONTROL(itmDesc, HiddenPanel(this, 5, 119, 181, 217));  // its designed place; shown, it stands taller
  itmDesc->setBackColor(RgbColor(20, 16, 14));
  QFont sans(QStringLiteral("MS Sans Serif"));
  sans.setPointSizeF(9.75);
  const auto line = [this, &sans](const char* caption, int x, int y, int width, int height) {
    platform::Label* label = TextLabel(itmDesc, caption, x, y, width, height, RgbColor(210, 210, 210));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(sans);
    return label;
  };
  SET_CONTROL(descName, line("Nombre", 31, 8, 121, 14));
  SET_CONTROL(descStr, line("Fuerza", 27, 41, 121, 14));
  SET_CONTROL(descDef, line("Defensa", 27, 55, 121, 14));
  SET_CONTROL(descSpeed, line("Inteligencia", 27, 69, 121, 14));
  SET_CONTROL(descHpMp, line("HP: XXXX MP: XXXX SP: XXXX", 0, 104, 177, 14));
  SET_CONTROL(descSD, line("Fuerza: XXXX Defensa: XXXXX", 0, 120, 177, 14));
  SET_CONTROL(descMS, line("Magia: XXXXX Inteligencia: XXXX", 0, 136, 177, 14));
  SET_CONTROL(desc, line("", 6, 172, 169, 65));
  desc->setWordWrap(true);
}

// --- The inventory grid ---------------------------------------------------------------------------------------------

void frmSolvane::ScrollInventory(int rows) {
  const int position = VScroll1->value();
  // Steps past either end are refused, so the position stays within 0 to 3.
  if ((rows < 0 && position == 0) || (rows > 0 && position == kInventoryScrollRows)) {
    return;
  }
  VScroll1->setValue(static_cast<std::int16_t>(position + rows));
  // Each position moves the grid up by 32 pixels: position 3 puts Picture9 at y -96.
  Picture9->move(Picture9->x(), -32 * VScroll1->value());
}

// Any button selects; the left one then shows what is worn, the right one drops at once.
void frmSolvane::picInv_MouseDown(int index, int button) {
  // SelectedInvSlot is 1-based, unlike the picture index.
  SelectedInvSlot = index + 1;
  // One pixel up and left, so the 35-pixel frame surrounds the 32-pixel picture.
  SelectedItem->move(picInv[static_cast<std::size_t>(index)]->pos() - QPoint(1, 1));
  if (button == 1) {
    RefreshEquipmentSlots();
  } else if (button == 2) {
    DropItems();
  }
}

void frmSolvane::UseSelectedItem() {
  // Nothing is sent when the selected slot holds no item.
  if (GetPlayerInvItemNum(LocalPlayerIndex, SelectedInvSlot) < 1) {
    return;
  }
  SendUseItem(SelectedInvSlot);
  // Every icon is painted afresh by the frame loop once the server's answer has changed the inventory.
  for (std::int32_t slot = 1; slot <= kInventorySlots; ++slot) {
    if (KnownItemIn(slot)) {
      picInv[static_cast<std::size_t>(slot - 1)]->clearPicture();
    }
  }
  RefreshEquipmentSlots();
}

void frmSolvane::picInv_MouseMove(int index) {
  const std::int32_t slot = index + 1;
  const std::optional<std::int32_t> item = KnownItemIn(slot);
  if (!item) {
    itmDesc->hide();
    return;
  }
  const Item& shown = std::as_const(Items)(*item);
  QString name = shown.Name.trimmed();
  // Currency is tested first, so a currency item shows its amount and never the worn mark.
  if (shown.Type == ITEM_TYPE_CURRENCY) {
    name += QStringLiteral(" (%1)").arg(GetPlayerInvItemValue(LocalPlayerIndex, slot));
  } else if (IsWornSlot(slot)) {
    name += QStringLiteral(" (Equipado)");
  }
  descName->setCaption(name);
  descStr->setCaption(QStringLiteral("%1 Fuerza").arg(shown.StrReq));
  descDef->setCaption(QStringLiteral("%1 Defensa").arg(shown.DefReq));
  descSpeed->setCaption(QStringLiteral("%1 Inteligencia").arg(shown.SpeedReq));
  descHpMp->setCaption(QStringLiteral("HP: %1 MP: %2 SP: %3").arg(shown.AddHP).arg(shown.AddMP).arg(shown.AddSP));
  descSD->setCaption(QStringLiteral("Fuerza: %1 Defensa: %2").arg(shown.AddStr).arg(shown.AddDef));
  descMS->setCaption(QStringLiteral("Magia: %1 Inteligencia: %2").arg(shown.AddMagi).arg(shown.AddSpeed));
  desc->setCaption(shown.Desc.trimmed());
  // Shown, the tooltip moves up to y 91 and grows to 244 pixels, taller than its designed 217.
  itmDesc->setGeometry(5, 91, itmDesc->width(), 244);
  itmDesc->raise();
  itmDesc->show();
}

void frmSolvane::DropItems() {
  const std::int32_t slot = SelectedInvSlot;
  // A value of 0 or below means no slot has been chosen yet.
  if (slot <= 0) {
    return;
  }
  if (const std::optional<std::int32_t> item = KnownItemIn(slot)) {
    const Item& dropped = std::as_const(Items)(*item);
    if (dropped.Type == ITEM_TYPE_CURRENCY) {
      const QString name = dropped.Name.trimmed();
      // The prompt offers "0"; a reply that is not a number sends nothing.
      const QString answer = platform::InputBox(
          QStringLiteral("Cantidad de %1(%2) Que cantidad vas a arrojar?")
              .arg(name)
              .arg(GetPlayerInvItemValue(LocalPlayerIndex, slot)),
          name, QStringLiteral("0"), mapToGlobal(QPoint(0, 0)));
      if (const std::optional<double> typed = platform::StrictNumber(answer)) {
        const std::optional<std::int32_t> amount = platform::ToInt32(*typed);
        // A typed number that does not convert to a 32-bit integer is refused with a message and
        // skips the clearing below.
        if (!amount) {
          platform::MsgBox(QStringLiteral("No tienes esa cantidad para arrojar!"), platform::vbOKOnly);
          return;
        }
        // The prompt let the server's messages run: drop only what the slot held when it was asked about.
        if (GetPlayerInvItemNum(LocalPlayerIndex, slot) == *item) {
          SendMapDropItem(slot, *amount);
        }
      }
    } else {
      // Items other than currency are sent with an amount of 0.
      SendMapDropItem(slot, 0);
    }
  }
  // The picture is cleared and the panel redrawn even when nothing was sent, such as for an empty
  // slot or a non-numeric reply.
  picInv[static_cast<std::size_t>(slot - 1)]->clearPicture();
  RefreshEquipmentSlots();
}

// --- The equipment panel ----------------------------------------------------------------------------------------------

void frmSolvane::RefreshEquipmentSlots() {
  // Same order as kWornPlaces, so pictures[k] shows place k.
  platform::SurfaceView* const pictures[] = {WeaponImage, ArmorImage,   HelmetImage, ShieldImage,
                                             BotasImage,  AmuletoImage, HadaImage};
  // picItems holds the item sheet; it resizes itself to each new picture.
  const QImage& sheet = picItems->picture();
  for (std::size_t k = 0; k < std::size(kWornPlaces); ++k) {
    // Setting the picture erases the icon drawn before; without a picture the box is erased all the same, so no
    // icon of an item taken off stays.
    const QString empty = QString::fromLatin1(kWornPlaces[k].emptyPicture);
    pictures[k]->setPicture(FileExists(empty) ? platform::ReadPicture(platform::ResolvePath(empty)).value_or(QImage())
                                              : QImage());
    const std::int32_t slot = kWornPlaces[k].slot(LocalPlayerIndex);
    // A worn-slot number outside 1..kInventorySlots, including 0, counts as nothing worn.
    const std::optional<std::int32_t> item = slot >= 1 && slot <= kInventorySlots ? KnownItemIn(slot) : std::nullopt;
    if (!item) {
      continue;
    }
    const std::int64_t pic = std::as_const(Items)(*item).Pic;
    // Picture 14 lies in column 2, row 2 of the sheet: x = 32 × 2 = 64, y = 32 × 2 = 64.
    const std::int64_t x = kItemCell * (pic % kItemSheetColumns);
    const std::int64_t y = kItemCell * (pic / kItemSheetColumns);
    // A picture number the sheet does not hold draws nothing.
    if (pic >= 0 && y + kItemCell <= sheet.height()) {
      pictures[k]->bitBlt(0, 0, kItemCell, kItemCell, sheet, static_cast<int>(x), static_cast<int>(y));
    }
  }

  // All markers are hidden first, so a place whose item was taken off loses its marker.
  for (QWidget* marker : EquipS) {
    marker->hide();
  }
  for (std::int32_t slot = 1; slot <= kInventorySlots; ++slot) {
    const std::optional<std::int32_t> item = KnownItemIn(slot);
    // Currency items never get a marker.
    if (!item || std::as_const(Items)(*item).Type == ITEM_TYPE_CURRENCY) {
      continue;
    }
    for (std::size_t k = 0; k < std::size(kWornPlaces); ++k) {
      if (kWornPlaces[k].slot(LocalPlayerIndex) == slot) {
        // Two pixels up and left, so the 36-pixel frame surrounds the 32-pixel picture; the break
        // shows one marker per slot even if two places report the same slot.
        EquipS[k]->move(picInv[static_cast<std::size_t>(slot - 1)]->pos() - QPoint(2, 2));
        EquipS[k]->show();
        break;
      }
    }
  }
}

// --- The spells panel ------------------------------------------------------------------------------------------------

namespace {

// The slot of the chosen row when it holds a known spell.
std::optional<std::int32_t> ChosenKnownSpell(const platform::ListBox& list) {
  // A list index below 0 gives a slot below 1, which is rejected.
  const std::int32_t slot = list.listIndex() + 1;
  if (slot < 1 || !Players.contains(LocalPlayerIndex) ||
      std::as_const(Players)(LocalPlayerIndex).KnownSpells(slot) < 1) {
    return std::nullopt;
  }
  return slot;
}

}  // namespace

void frmSolvane::lstSpells_DblClick() {
  const std::optional<std::int32_t> slot = ChosenKnownSpell(*lstSpells);
  if (!slot) {
    AddText(QStringLiteral("Elige una magia aprendida."), 12);
    return;
  }
  // The Insert hot key later casts this slot through CastMemorizedSpell.
  MemorizedSpell = *slot;
  AddText(QStringLiteral("La magia se ha memorizado!"), 15);
}

void frmSolvane::lblCast_Click() {
  const std::optional<std::int32_t> slot = ChosenKnownSpell(*lstSpells);
  if (!slot) {
    AddText(QStringLiteral("Elige una magia aprendida."), 12);
    return;
  }
  // The chosen row is cast straight away, subject to the same standing and one-second pause rules
  // as the hot key.
  CastSpell(*slot);
}
