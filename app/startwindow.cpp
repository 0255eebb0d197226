/*
 * Builds the small, fixed-size start window: one centred label in a vertical layout.
 */
#include "app/startwindow.h"

#include <QLabel>
#include <QVBoxLayout>

StartWindow::StartWindow() {
  setWindowTitle(QStringLiteral("Amberfall"));
  setFixedSize(240, 80);
  // Given this window as parent, the layout becomes the window's own layout.
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Cargando..."), this);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
}
