/*
 * Resolves the tile attribute table's dialog and parameter names into editor objects.
 * BindAttributes builds a vector indexed by attribute code and collects names it cannot resolve.
 * AttributeBindingOf binds the program's own table on its first call and keeps the result.
 */
#include "mapeditor/attributebindings.h"

#include "mapeditor/attributedialogs.h"

std::vector<AttributeBinding> BindAttributes(std::span<const TileAttribute> table, QStringList& unknown) {
  std::vector<AttributeBinding> bound;
  for (const TileAttribute& attribute : table) {
    const auto code = static_cast<std::size_t>(attribute.code);
    // Grows so the code is a valid index; a first row of code 5 makes six entries, 0..4 left
    // empty. A later row with the same code reuses this entry and appends its parameters.
    if (bound.size() <= code) {
      bound.resize(code + 1);
    }
    AttributeBinding& binding = bound[code];
    binding.keepsOtherFields = attribute.otherFields == OtherFields::Kept;
    if (attribute.dialog != nullptr) {
      binding.dialog = AttributeDialogNamed(attribute.dialog);
      if (binding.dialog == nullptr) {
        unknown << QString::fromLatin1(attribute.dialog);
      }
    }
    for (int i = 0; i < attribute.parameterCount(); ++i) {
      const TileAttributeParameter& p = attribute.parameters[i];
      if (const std::optional<AttributeParameter> parameter = AttributeParameterNamed(p.name)) {
        binding.parameters.push_back({*parameter, p.field});
      } else {
        unknown << QString::fromLatin1(p.name);
      }
    }
  }
  return bound;
}

const AttributeBinding& AttributeBindingOf(int code) {
  // Built on the first call by a function-local static initialiser, then shared by every later
  // call.
  static const std::vector<AttributeBinding> bound = [] {
    QStringList unknown;
    std::vector<AttributeBinding> b = BindAttributes(kTileAttributes, unknown);
    if (!unknown.isEmpty()) {
      qFatal("the tile attribute table names what the map editor does not have: %s",
             qPrintable(unknown.join(QStringLiteral(", "))));
    }
    return b;
  }();
  static const AttributeBinding none;
  // Negative or too-large codes get the shared empty binding instead of an out-of-range index.
  return code >= 0 && code < static_cast<int>(bound.size()) ? bound[static_cast<std::size_t>(code)] : none;
}
