/*
 * Adapts the game window to the two interfaces that the message handlers call.
 * GameWindowHandlerServices forwards the frame loop and the notice window. GameWindowOwnPlayer
 * routes the own character's captions, bars, worn items, spells, skills, profile and online list
 * to frmSolvane's controls. It looks up the window through frmSolvane::get() at each call and
 * keeps no pointers of its own. RegisterHandlerServices installs one function-local static of
 * each, so both live until the program ends.
 */
#include "gamewindow/registerhandlerservices.h"

#include "dispatch/handlerservices.h"
#include "gamewindow/frmproblem.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/inventory.h"
#include "world/frameloop.h"

namespace {

class GameWindowHandlerServices final : public HandlerServices {
 public:
  void runFrameLoop() override { RunGameLoop(); }
  void showNotice(const QString& text) override { ShowProblemMessage(text); }
};

// The controls of frmSolvane that the own character's messages write.
class GameWindowOwnPlayer final : public OwnPlayerWindowService {
 public:
  void setCaption(Caption label, const QString& text) override { captionLabel(label)->setCaption(text); }

  void setBarWidth(Bar bar, int width) override {
    platform::PictureBox* box = barBox(bar);
    // Only the width changes; the bar keeps its height.
    box->resize(width, box->height());
  }

  // The colour is passed on unchanged as the BGR value the handler gives.
  void setBarFillColor(Bar bar, std::uint32_t bgr) override { barBox(bar)->setBackColor(bgr); }

  void showWornItems() override { RefreshEquipmentSlots(); }

  void showSpells(const QStringList& rows) override {
    frmSolvane& w = frmSolvane::get();
    w.picPlayerSpells->show();
    // The list is emptied before the rows are added, so repeated messages do not stack rows.
    w.lstSpells->clear();
    for (const QString& row : rows) {
      w.lstSpells->addItem(row);
    }
    // Selects the first row, so the cast and memorise actions act on it until the player chooses
    // another.
    w.lstSpells->setListIndex(0);
  }

  void FillSkillsListView() override { frmSolvane::get().FillSkillsListView(); }
  void UpdateSkillRow(std::int32_t skill) override { frmSolvane::get().UpdateSkillRow(skill); }
  // isHidden reads the box's own flag, so this is true even while a parent is hidden.
  bool skillInfoVisible() override { return !frmSolvane::get().picSkillInfo->isHidden(); }
  void lblSkillInfo_Click() override { frmSolvane::get().lblSkillInfo_Click(); }

  void setProfileVisible(ProfilePart part, bool visible) override { profileWidget(part)->setVisible(visible); }

  void setProfile(const QString& name, const QString& text) override {
    frmSolvane& w = frmSolvane::get();
    w.playername1->setCaption(name);
    // Each box holds what it takes: a longer text from the server is cut, never laid out whole.
    w.txtProfile->setTextCutToMaxLength(text);
    w.ProfileText->setTextCutToMaxLength(text);
  }

  void showOnlineList(const QStringList& names) override {
    platform::ListBox& list = *frmSolvane::get().lstOnline;
    list.clear();
    for (const QString& name : names) {
      list.addItem(name);
    }
  }

 private:
  // The switch covers every Caption; the return after it is reached only for a value outside the
  // enumerators.
  static platform::Label* captionLabel(Caption label) {
    frmSolvane& w = frmSolvane::get();
    switch (label) {
      case Caption::HP: return w.lblHP;
      case Caption::MP: return w.lblMP;
      case Caption::SP: return w.lblSP;
      case Caption::EXP: return w.lblEXP;
      case Caption::Level: return w.lblLevel;
      case Caption::Points: return w.lblPoints;
      case Caption::STR: return w.lblSTR;
      case Caption::DEF: return w.lblDEF;
      case Caption::SPEED: return w.lblSPEED;
      case Caption::MAGI: return w.lblMAGI;
      case Caption::Suerte: return w.lblSuerte;
      case Caption::ClassName: return w.Lbrann;
    }
    return w.Lbrann;
  }

  static platform::PictureBox* barBox(Bar bar) {
    frmSolvane& w = frmSolvane::get();
    switch (bar) {
      case Bar::HP: return w.Picture11;
      case Bar::MP: return w.Picture13;
      case Bar::SP: return w.Picture15;
      case Bar::EXP: return w.Picture16;
    }
    // Reached only for a Bar value outside the enumerators.
    return w.Picture16;
  }

  static QWidget* profileWidget(ProfilePart part) {
    frmSolvane& w = frmSolvane::get();
    switch (part) {
      case ProfilePart::Panel: return w.Picture17;
      case ProfilePart::SaveLabel: return w.Label16;
      case ProfilePart::EditableText: return w.txtProfile;
      case ProfilePart::ReadOnlyText: return w.ProfileText;
    }
    // Reached only for a ProfilePart value outside the enumerators.
    return w.Picture17;
  }
};

}  // namespace

void RegisterHandlerServices() {
  static GameWindowHandlerServices services;
  SetHandlerServices(&services);
  static GameWindowOwnPlayer ownPlayer;
  SetOwnPlayerWindowService(&ownPlayer);
}
