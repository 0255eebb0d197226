#pragma once

class QWidget;

// Registers the quest, mining, casino and fishing windows as the service the message handlers open and fill.
void RegisterGameWindows();

// Makes the whole window `alpha`/255 opaque (the layered window's alpha).
void MakeWindowTransparent(QWidget& window, int alpha);
