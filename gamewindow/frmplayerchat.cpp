#include "gamewindow/frmplayerchat.h"

#include "core/messages.h"
#include "core/player.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "dispatch/chatservices.h"
#include "frontend/guipictures.h"
#include "gamewindow/frmsolvane.h"
#include "platform/controlname.h"
#include "platform/keypreview.h"
#include "platform/keystate.h"
#include "platform/windowframe.h"
#include "platform/windowing.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kOwnChatColor = 0;

// A tool window's border without a control box, not in the task bar: the chat ends only through the server.
constexpr platform::WindowFrame kToolWindow{.border = platform::Border::FixedToolWindow,
                                            .controlBox = false,
                                            .minButton = false,
                                            .maxButton = false,
                                            .showInTaskbar = false};
// While minimised: an ordinary window with a task-bar entry, the way back to it. A window manager minimises only a
// window whose functions include minimising (kwin refuses the others), so it has the minimise button's function.
constexpr platform::WindowFrame kOrdinaryWindow{.border = platform::Border::FixedSingle,
                                                .controlBox = false,
                                                .minButton = true,
                                                .maxButton = false,
                                                .showInTaskbar = true};

QFont Tahoma(bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSizeF(8.25);
  font.setBold(bold);
  return font;
}

platform::Label* WhiteLabel(const QString& caption, int x, int y, QWidget* parent) {
  auto* label = new platform::Label(caption, parent);
  label->setFont(Tahoma(false));
  label->setForeColor(RgbColor(255, 255, 255));
  label->move(x, y);
  label->adjustSize();
  return label;
}

class PrivateChatImpl final : public PrivateChatService {
 public:
  void openChat(const QString& partnerCaption) override {
    frmPlayerChat& chat = frmPlayerChat::get();
    chat.clearChat();
    chat.setPartnerCaption(partnerCaption);
    chat.showChat();
  }

  void addLine(const QString& line, int color) override { AddRichText(*frmPlayerChat::get().txtChat, line, color); }

  void closeChat() override {
    frmPlayerChat& chat = frmPlayerChat::get();
    chat.clearChat();
    chat.hide();
  }
};

}  // namespace

void frmPlayerChat::RegisterServices() {
  static PrivateChatImpl chat;
  SetPrivateChatService(&chat);
  // Once only: the login window's loader would otherwise apply the skin once per registration.
  static const bool registered = [] {
    RegisterGuiPicture(QStringLiteral("GUI\\Chat.jpg"), []() -> platform::PictureBox& { return frmPlayerChat::get(); });
    return true;
  }();
  static_cast<void>(registered);
}

frmPlayerChat::frmPlayerChat() {
  platform::SetFrame(*this, kToolWindow, {400, 400});
  // Restored by the window manager from its minimised state, it becomes the tool window again.
  platform::WatchRestores(*this, [this] {
    if (minimisedWithTaskBarEntry_) {
      minimisedWithTaskBarEntry_ = false;
      useToolWindow();
    }
  });
  setWindowTitle(QStringLiteral("Chat entre jugadores"));
  setBackColor(RgbColor(255, 192, 128));
  setCursor(frmSolvane::get().cursor());

  SET_CONTROL(Label1, WhiteLabel(QStringLiteral("Chateando con: "), 32, 88, this));
  SET_CONTROL(Label2, WhiteLabel(QStringLiteral("Salir del Chat"), 304, 88, this));
  Label2->setCursor(Qt::PointingHandCursor);
  NEW_CONTROL(txtChat, this)->setGeometry(27, 104, 345, 145);
  NEW_CONTROL(txtSay, this)->setGeometry(27, 256, 345, 19);
  QPalette sayColours = txtSay->palette();
  sayColours.setColor(QPalette::Base, QColor(192, 255, 255));
  sayColours.setColor(QPalette::Text, Qt::black);
  txtSay->setPalette(sayColours);
  // The log is only ever written by the game: a click on it hands the keyboard to the input line.
  txtChat->setFocusProxy(txtSay);
  NEW_CONTROL(Label24, QStringLiteral("Minimizar"), this)->setGeometry(144, 336, 108, 29);
  Label24->setFont(Tahoma(true));
  Label24->setForeColor(RgbColor(224, 224, 224));
  Label24->setAlignment(Qt::AlignCenter);
  Label24->setCursor(Qt::PointingHandCursor);

  connect(Label2, &platform::Label::click, this, &frmPlayerChat::Label2_Click);
  connect(Label24, &platform::Label::click, this, &frmPlayerChat::Label24_Click);
  // Enter in the input line or on the window itself; the key never reaches the line.
  new platform::KeyPreview(this, [this](QKeyEvent& key) {
    if (platform::VirtualKeyCode(key) != platform::VK_RETURN) {
      return false;
    }
    SendLine();
    return true;
  });
  connect(this, &platform::PictureBox::pictureChanged, this, [this] { update(); });

  platform::LoadSkinFile(*this, QStringLiteral("GUI\\Chat.jpg"));
  platform::LoadSkin(*this, QStringLiteral("GUI\\Player Chat"));
}

void frmPlayerChat::setPartnerCaption(const QString& caption) {
  Label1->setCaption(caption);
  Label1->adjustSize();
}

void frmPlayerChat::clearChat() {
  txtChat->clear();
  txtSay->clear();
}

void frmPlayerChat::showChat() {
  if (minimisedWithTaskBarEntry_) {
    minimisedWithTaskBarEntry_ = false;
    useToolWindow();
  }
  platform::SetOwner(*this, &frmSolvane::get());
  show();
}

void frmPlayerChat::SendLine() {
  const QString typed = txtSay->text();
  if (typed.trimmed().isEmpty()) {
    return;
  }
  AddRichText(*txtChat, PrivateChatLine(GetPlayerName(LocalPlayerIndex), typed), kOwnChatColor);
  // Emptied before the send, which lets events run: an Enter handled meanwhile must not send the line again.
  txtSay->clear();
  SendChat(typed);
}

void frmPlayerChat::Label2_Click() { SendQuitChat(); }

void frmPlayerChat::Label24_Click() {
  // A tool window has no task-bar entry, and many desktops offer no other way back to a minimised window: while
  // minimised it is an ordinary window, and it becomes a tool window again once it is restored. A window manager
  // reads a window's type, frame and owner as it maps the window, so the window is unmapped while they change and
  // mapped again minimised.
  platform::Withdraw(*this);
  // Without an owner meanwhile: a window manager minimises an owned window's owner along with it.
  platform::SetOwner(*this, nullptr);
  platform::SetFrame(*this, kOrdinaryWindow);
  platform::ShowMinimised(*this);
  // Only now: a state reported while the tool window was being withdrawn is no restore.
  minimisedWithTaskBarEntry_ = true;
}

void frmPlayerChat::useToolWindow() {
  const bool shown = isVisible();
  // Withdrawn as it stands, iconic too; shown again where it stood, in the normal state (platform::ShowMinimised).
  platform::Withdraw(*this);
  platform::SetFrame(*this, kToolWindow);
  platform::SetOwner(*this, &frmSolvane::get());
  if (shown) {
    show();
  }
}

void frmPlayerChat::closeEvent(QCloseEvent* event) {
  // No control box: the window closes when the server ends the chat.
  event->ignore();
}

void frmPlayerChat::paintDesignedLook(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  // A dark heading with a gold rule, then dark bands behind the white captions, so that they read on the orange.
  const QColor dark(92, 52, 22);
  const QColor gold(214, 168, 84);
  painter.setPen(Qt::NoPen);
  painter.setBrush(dark);
  painter.drawRoundedRect(QRectF(17.5, 16, 366, 56), 8, 8);
  painter.setPen(QPen(gold, 2));
  painter.drawLine(QPointF(36, 60), QPointF(364, 60));
  QFont heading = Tahoma(true);
  heading.setPixelSize(18);
  painter.setFont(heading);
  painter.setPen(QColor(250, 226, 170));
  painter.drawText(QRect(18, 16, 364, 44), Qt::AlignCenter, windowTitle());
  painter.setPen(QPen(gold, 1));
  painter.setBrush(dark);
  painter.drawRoundedRect(QRectF(17.5, 82.5, 366, 200), 6, 6);
  painter.drawRoundedRect(QRectF(144.5, 336.5, 107, 28), 6, 6);
}
