// The game window's designed background, shown while no skin (GUI\Game, GUI\Interfaz.jpg) is worn: the frames
// of the view, the status area, the side panels and the chat, and the captions of the numbers.
#include "gamewindow/frmsolvane.h"

#include <QPainter>

namespace {

const QColor kGold(196, 158, 84);
const QColor kCaption(236, 200, 120);

// A sunken frame around an area of the window.
void Frame(QPainter& p, const QRect& area) {
  p.setPen(QPen(QColor(16, 12, 10), 3));
  p.setBrush(Qt::NoBrush);
  p.drawRect(area.adjusted(-2, -2, 1, 1));
  p.setPen(QPen(kGold, 1));
  p.drawRect(area.adjusted(-4, -4, 3, 3));
}

void Panel(QPainter& p, const QRect& area) {
  QLinearGradient fill(area.topLeft(), area.bottomLeft());
  fill.setColorAt(0, QColor(38, 30, 24));
  fill.setColorAt(1, QColor(26, 20, 16));
  p.setPen(QPen(kGold, 1));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

}  // namespace

void frmSolvane::paintDesignedLook(QPainter& p) {
  QLinearGradient stone(0, 0, 0, height());
  stone.setColorAt(0, QColor(58, 46, 36));
  stone.setColorAt(1, QColor(34, 27, 22));
  p.fillRect(rect(), stone);
  p.setPen(QPen(kGold, 2));
  p.drawRect(rect().adjusted(1, 1, -2, -2));
  p.setRenderHint(QPainter::Antialiasing);

  // The status area: the four bars and the numbers under them.
  Panel(p, QRect(4, 24, 180, 136));
  Panel(p, QRect(4, 172, 180, 142));
  QFont caption = font();
  caption.setBold(true);
  p.setFont(caption);
  p.setPen(kCaption);
  const std::pair<const char*, int> bars[] = {{"HP", 41}, {"MP", 72}, {"SP", 101}, {"EXP", 132}};
  for (const auto& [name, y] : bars) {
    p.drawText(QRect(8, y, 30, 18), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(name));
  }
  for (platform::PictureBox* bar : {Picture11, Picture13, Picture15, Picture16}) {
    p.fillRect(QRect(bar->x(), bar->y(), 134, bar->height()), QColor(12, 10, 8));
  }
  const std::pair<const char*, int> numbers[] = {{"Nivel", 185},   {"Puntos", 205}, {"Fuerza", 221},
                                                 {"Defensa", 239}, {"Magia", 256},  {"Inteligencia", 274},
                                                 {"Suerte", 293}};
  for (const auto& [name, y] : numbers) {
    p.drawText(QRect(14, y, 100, 15), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(name));
  }

  // The side panels' place and the class name under it.
  Panel(p, QRect(4, 336, 182, 184));
  p.setPen(kCaption);
  p.drawText(QRect(16, 536, 60, 17), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Clase"));

  // The view and the chat.
  p.setRenderHint(QPainter::Antialiasing, false);
  Frame(p, picScreen->geometry());
  p.fillRect(QRect(192, 526, 592, 68), QColor(0, 0, 0));
  Frame(p, QRect(192, 526, 592, 68));
}
