#pragma once

// The tile attribute table's names (core/tileattributes.h) bound to what they name in the editor: each row's
// dialog and the parameters its dialog sets, found once for the painter, the eyedropper and the palette alike.

#include "core/tileattributes.h"
#include "mapeditor/attributeparams.h"

#include <span>
#include <vector>

#include <QStringList>

struct AttributeDialog;

struct BoundParameter {
  AttributeParameter parameter;
  TileField field;
};

struct AttributeBinding {
  const AttributeDialog* dialog = nullptr;  // none for a code whose row names none
  std::vector<BoundParameter> parameters;   // in the row's order
  bool keepsOtherFields = false;
};

// The rows of `table` bound, indexed by code (codes without a row, 0 among them, bind nothing). Every dialog or
// parameter name that nothing of the editor answers to is added to `unknown`, and its row binds without it.
std::vector<AttributeBinding> BindAttributes(std::span<const TileAttribute> table, QStringList& unknown);

// The program's table bound, once. A name in it that nothing answers to is a fault of the program, found by
// tests/mapeditor: its first use here ends the program, naming it. A code without a row binds nothing.
const AttributeBinding& AttributeBindingOf(int code);
