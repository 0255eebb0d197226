#pragma once

#include <QImage>
#include <QString>

#include "sheetlayout.h"

namespace assets {

// The picture of one sheet, drawn to its layout.
QImage DrawSheet(const SheetLayout& sheet);

// Writes every sheet of kSheets as a BMP into `folder`; throws std::runtime_error when a file cannot be written.
void WriteSheets(const QString& folder);

}  // namespace assets
