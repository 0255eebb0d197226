#pragma once

// The parts the game window's panels are made of.

#include <cstdint>

#include "core/textoutput.h"
#include "platform/label.h"
#include "platform/picturebox.h"

// A hot area: a transparent label drawn as a captioned button until the window wears a skin.
platform::Label* HotArea(QWidget* parent, const char* caption, int x, int y, int width, int height);

// A plain label in a colour, red in the low byte.
platform::Label* TextLabel(QWidget* parent, const char* caption, int x, int y, int width, int height,
                           std::uint32_t colour = RgbColor(255, 255, 255));

// A panel with the designed look, hidden at first.
platform::PictureBox* HiddenPanel(QWidget* parent, int x, int y, int width, int height);
