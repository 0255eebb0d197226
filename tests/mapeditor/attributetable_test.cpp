#include "core/tileattributes.h"
#include "mapeditorfixture.h"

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
