#pragma once

#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"
#include "platform/timer.h"

#include <array>

// The shop window: six pages of 66 offers from TradePages, the chosen offer's details and price, buying and,
// in shops that repair, the repair window. While it is open the game window takes no input. Slot pictures are
// painted from TradePages whenever they are painted; the 50 ms timer only asks for a repaint.
class frmTrade : public platform::LoadedForm<frmTrade, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmTrade, platform::PictureBox>;

 public:
  static constexpr int kSlots = 66;

  std::array<platform::Label*, 6> Label;      // Label1 .. Label6: the page tabs
  QWidget* shopType;                           // outline of the page's tab
  std::array<platform::PictureBox*, kSlots + 1> picItem;  // 0..65 the offers, 66 the price
  QWidget* shpSelect;                          // frame of the chosen slot
  platform::Label* lblDeal;
  platform::Label* picFixItems;
  platform::Label* picCancel;
  platform::PictureBox* picItems;  // the item sheet, hidden
  platform::Timer* tmrItems;

  platform::Label* descName;
  platform::Label* descQuantity;
  platform::Label* descStr;
  platform::Label* descDef;
  platform::Label* descSpeed;
  platform::Label* descAStr;
  platform::Label* descADef;
  platform::Label* descAMagi;
  platform::Label* descASpeed;
  platform::Label* descHp;
  platform::Label* descMp;
  platform::Label* descSp;
  platform::Label* descAExp;
  platform::Label* desc;
  platform::Label* lblTradeFor;
  platform::Label* lblQuantity;

  // Frames slot 1..66 and details its offer on page 1..6, or clears the details for an empty offer.
  void ShowTradeOffer(std::int32_t slot, std::int32_t page);
  void ClearTradeOffer();
  // The page whose Selected is 1, 0 for none.
  static int SelectedPage();
  // Page t's tab: the page shown from its first offer, its tab outlined.
  void TabClick(int page);

 protected:
  void paintDesignedLook(QPainter& painter) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmTrade();
  void SlotClick(int k);
  void Deal();
  void Close();
  void OpenRepair();
};
