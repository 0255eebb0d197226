/*
 * Builds the fishing window as four columns, each a clickable 32 x 32 picture above green labels
 * for the fish's name, luck level and required item, with matching row headings drawn by
 * paintDesignedLook from the same y constants. Form_Load makes the window translucent and asks the
 * server for the fish. A click sends the start request with the fish's index. tmrPesca sits
 * disabled until enabled from outside this file; when it fires it sends FishingToken once and
 * stops, and hiding the window stops it too.
 */
#include "gamewindow/frmpesca.h"

#include "core/connection.h"
#include "core/messages.h"
#include "core/tables.h"
#include "gamewindow/gamewindows.h"
#include "platform/controlname.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QFont>
#include <QPainter>

namespace {

// The heading column is 112 pixels wide, and the fish columns start 4 pixels after it, 96 apart.
// Column k starts at 116 + 96k, so column 3 starts at 404 and its 92-pixel labels end at 496,
// inside the 501-pixel window.
constexpr int kHeadingWidth = 112;
constexpr int kColumnX = 116;
constexpr int kColumnWidth = 96;
// These row positions are shared by the labels made in the constructor and the headings drawn in
// paintDesignedLook, which keeps each heading level with its row of labels.
constexpr int kNameY = 76;
constexpr int kLevelY = 103;
constexpr int kItemY = 130;

platform::Label* GreenLabel(QWidget* parent, QRect place) {
  auto* label = new platform::Label(parent);
  label->setGeometry(place);
  // Left: the names keep the blanks that pad them to their 20 characters, which would push centred text aside.
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setForeColor(0x00FF00);
  QFont font = label->font();
  font.setPixelSize(10);
  font.setBold(true);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

}  // namespace

frmPesca::frmPesca() {
  platform::SetFrame(*this, platform::Borderless(platform::StartUp::CenterOwner), {501, 200});
  setWindowTitle(QStringLiteral("PESCA"));
  for (int k = 0; k < 4; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const int x = kColumnX + k * kColumnWidth;
    Pez[i] = new platform::PictureBox(this);
    Pez[i]->setObjectName(QStringLiteral("Pez(%1)").arg(i));
    Pez[i]->setGeometry(x, 38, 32, 32);
    Pez[i]->setDesignedPanel(true);
    Pez[i]->setCursor(Qt::PointingHandCursor);
    // k is captured by value, so each picture reports its own index, 0 to 3.
    connect(Pez[i], &platform::PictureBox::click, this, [this, k] { Pez_Click(k); });
    Nombre[i] = GreenLabel(this, QRect(x, kNameY, kColumnWidth - 4, 25));
    Nombre[i]->setObjectName(QStringLiteral("Nombre(%1)").arg(i));
    Requerido[i] = GreenLabel(this, QRect(x, kLevelY, kColumnWidth - 4, 25));
    Requerido[i]->setObjectName(QStringLiteral("Requerido(%1)").arg(i));
    itemRequerido[i] = GreenLabel(this, QRect(x, kItemY, kColumnWidth - 4, 25));
    itemRequerido[i]->setObjectName(QStringLiteral("itemRequerido(%1)").arg(i));
  }
  NEW_CONTROL(lblEstado, QStringLiteral("Clickea la imagen del pez que quieras pescar"), this);
  lblEstado->setGeometry(12, 170, 400, 20);
  lblEstado->setForeColor(0xFFFFFF);
  NEW_CONTROL(Label1, QStringLiteral("Cerrar"), this);
  Label1->setHotArea(true);
  Label1->setGeometry(420, 168, 68, 22);
  connect(Label1, &platform::Label::click, this, [] { Unload(); });
  // Interval 0 and disabled: nothing in this file turns it on, so it fires only after something
  // else enables it.
  tmrPesca = new platform::Timer(0, false, this);
  connect(tmrPesca, &platform::Timer::timer, this, &frmPesca::tmrPesca_Timer);
}

void frmPesca::Form_Load() {
  MakeWindowTransparent(*this, 150);
  SendPesca1();
}

void frmPesca::Pez_Click(int k) {
  // Without a connection the click is ignored and no request goes out.
  if (IsConnected()) {
    SendComienzaPesca(k);
  }
}

// One-shot: the token goes back once, and only the next "empezar" starts another wait.
void frmPesca::tmrPesca_Timer() {
  tmrPesca->setEnabled(false);
  SendPescar(FishingToken);
}

void frmPesca::paintDesignedLook(QPainter& p) {
  QLinearGradient water(0, 0, 0, height());
  water.setColorAt(0, QColor(16, 52, 92));
  water.setColorAt(1, QColor(6, 22, 44));
  p.fillRect(rect(), water);
  p.setPen(QPen(QColor(120, 180, 220), 2));
  p.drawRect(rect().adjusted(1, 1, -2, -2));
  QFont title = p.font();
  title.setPixelSize(18);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(200, 230, 255));
  p.drawText(QRect(12, 8, kHeadingWidth, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PESCA"));
  QFont heading = p.font();
  heading.setPixelSize(11);
  heading.setBold(false);
  p.setFont(heading);
  p.setPen(QColor(220, 220, 220));
  const struct {
    int y;
    const char* text;
  } rows[] = {{kNameY, "Nombre del pez"}, {kLevelY, "Nivel de suerte requerido"}, {kItemY, "Item Requerido"}};
  for (const auto& row : rows) {
    p.drawText(QRect(12, row.y, kHeadingWidth - 12, 25), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QString::fromUtf8(row.text));
  }
  p.setPen(QColor(60, 100, 140));
  p.drawLine(12, 162, width() - 12, 162);
}

// Unload hides the window at once but deletes it later; its wait must not outlive the closing.
void frmPesca::hideEvent(QHideEvent* event) {
  tmrPesca->setEnabled(false);
  platform::PictureBox::hideEvent(event);
}

void frmPesca::closeEvent(QCloseEvent* event) {
  // The close is refused and the window goes through Unload instead, so hideEvent stops any wait
  // that is still running.
  event->ignore();
  Unload();
}
