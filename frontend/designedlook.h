#pragma once

#include <QPainter>
#include <QRect>
#include <QString>

// The designed look of the login screens' small windows, shown while they wear no skin.
void PaintLoginFormLook(QPainter& painter, const QRect& area, const QString& title);

class QWidget;

// Light text on the dark designed look, for the controls that take their colours from the window.
void ApplyLoginPalette(QWidget& window);

// Centres a window on the primary screen.
void CenterOnScreen(QWidget& window);
