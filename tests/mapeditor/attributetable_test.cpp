#include "core/tileattributes.h"
#include "mapeditor/attributebindings.h"
#include "mapeditorfixture.h"

#include <array>
#include <set>
#include <string>

namespace {

using AttributeTable = MapEditorTest;

// The editor answers to every part of every row that names something of its own: the option by its name and
// caption, the dialog by its window's name (the window that opens is the one named), each parameter by its name.
TEST_F(AttributeTable, TheEditorAnswersToEveryOptionDialogAndParameterTheTableNames) {
  QString opened;
  platform::SetModalHook([&](QWidget& form) {
    opened = form.objectName();
    form.hide();
  });
  for (const TileAttribute& a : kTileAttributes) {
    SCOPED_TRACE(static_cast<int>(a.code));
    platform::OptionButton* option = palette().attributeOption(a.code);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->objectName(), QLatin1StringView(a.option));
    EXPECT_EQ(option->text(), QString::fromUtf16(a.caption));

    opened.clear();
    palette().SelectAttribute(a.code);
    UnloadAttributeDialogs();
    EXPECT_EQ(palette().SelectedAttribute(), a.code);
    if (a.dialog == nullptr) {
      EXPECT_EQ(opened, QString());
    } else {
      EXPECT_NE(AttributeDialogNamed(a.dialog), nullptr) << a.dialog;
      EXPECT_EQ(opened, QLatin1StringView(a.dialog));
    }
    for (int p = 0; p < a.parameterCount(); ++p) {
      EXPECT_TRUE(AttributeParameterNamed(a.parameters[p].name).has_value()) << a.parameters[p].name;
    }
  }
  platform::SetModalHook({});
  EXPECT_EQ(AttributeDialogNamed("frmNoSuchDialog"), nullptr);
  EXPECT_FALSE(AttributeParameterNamed("EditorNoSuchParameter").has_value());
}

// A dialog or parameter name that nothing of the editor answers to is treated one way, wherever it is used: the
// binding of the table names it (and the program's first use of the table ends there). The program's own table
// has none, and a row whose names are all found binds them in its order.
TEST(AttributeBindings, ANameThatNothingAnswersToIsNamedAndTheProgramsTableHasNone) {
  QStringList unknown;
  const std::vector<AttributeBinding> bound = BindAttributes(kTileAttributes, unknown);
  EXPECT_EQ(unknown, QStringList());
  ASSERT_EQ(bound.size(), kTileAttributes.size() + 1);
  for (const TileAttribute& a : kTileAttributes) {
    SCOPED_TRACE(static_cast<int>(a.code));
    const AttributeBinding& binding = AttributeBindingOf(a.code);
    EXPECT_EQ(binding.dialog, a.dialog != nullptr ? AttributeDialogNamed(a.dialog) : nullptr);
    EXPECT_EQ(binding.parameters.size(), static_cast<std::size_t>(a.parameterCount()));
    EXPECT_EQ(binding.keepsOtherFields, a.otherFields == OtherFields::Kept);
  }
  const AttributeBinding& warp = AttributeBindingOf(TILE_TYPE_WARP);
  ASSERT_EQ(warp.parameters.size(), 3u);
  EXPECT_EQ(warp.parameters[1].parameter, AttributeParameter(&EditorWarpX));
  EXPECT_EQ(warp.parameters[1].field, TileField::Param2);
  EXPECT_EQ(AttributeBindingOf(0).dialog, nullptr);
  EXPECT_TRUE(AttributeBindingOf(26).parameters.empty());

  std::array<TileAttribute, 3> misspelt = {kTileAttributes[0], kTileAttributes[1], kTileAttributes[2]};
  misspelt[1].dialog = "frmMapWrap";
  misspelt[1].parameters[1].name = "EditorWarpXX";
  misspelt[2].parameters[0].name = "EditorItemNumber";
  unknown.clear();
  const std::vector<AttributeBinding> partly = BindAttributes(misspelt, unknown);
  EXPECT_EQ(unknown, QStringList({"frmMapWrap", "EditorWarpXX", "EditorItemNumber"}));
  ASSERT_EQ(partly.size(), 4u);
  EXPECT_EQ(partly[TILE_TYPE_WARP].dialog, nullptr);
  EXPECT_EQ(partly[TILE_TYPE_WARP].parameters.size(), 2u);
}

// The other way round: a dialog or a parameter of the editor that no row names would never open or be painted.
TEST_F(AttributeTable, EveryDialogAndParameterOfTheEditorIsNamedByARow) {
  std::set<std::string, std::less<>> dialogs;
  std::set<std::string, std::less<>> parameters;
  for (const TileAttribute& a : kTileAttributes) {
    if (a.dialog != nullptr) {
      dialogs.insert(a.dialog);
    }
    for (int p = 0; p < a.parameterCount(); ++p) {
      parameters.insert(a.parameters[p].name);
    }
  }
  for (const AttributeDialog& dialog : AttributeDialogs()) {
    EXPECT_TRUE(dialogs.contains(dialog.name)) << dialog.name;
  }
  for (const NamedAttributeParameter& parameter : AttributeParameters()) {
    EXPECT_TRUE(parameters.contains(parameter.name)) << parameter.name;
  }
  EXPECT_EQ(AttributeDialogs().size(), dialogs.size());
  EXPECT_EQ(AttributeParameters().size(), parameters.size());
}

}  // namespace
