// The faces the windows name are found under those names, in the styles the table gives.
#include "platform/faces.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

namespace {

QFont Face(const char* name, QFont::Weight weight, int pixels = 13) {
  QFont font(QString::fromUtf8(name));
  font.setWeight(weight);
  font.setPixelSize(pixels);
  return font;
}

TEST(DesignedFaces, EachNameGetsItsOwnFaceInEachStyle) {
  platform::LoadDesignedFaces();
  const struct {
    const char* name;
    QFont::Weight weight;
    const char* family;
  } cases[] = {
      {"Tahoma", QFont::Normal, "Tahoma"},
      {"Tahoma", QFont::Bold, "Tahoma"},
      {"MS Sans Serif", QFont::Normal, "MS Sans Serif"},
      {"Fixedsys", QFont::Normal, "Fixedsys"},
      {"Small Fonts", QFont::Normal, "Small Fonts"},
      {"Arial", QFont::Normal, "Liberation Sans"},
      {"Arial", QFont::Bold, "Liberation Sans"},
      {"Times New Roman", QFont::Normal, "Liberation Serif"},
      {"Courier New", QFont::Bold, "Liberation Mono"},
      {"Verdana", QFont::Normal, "DejaVu Sans"},
  };
  for (const auto& c : cases) {
    const QFontInfo info(Face(c.name, c.weight));
    EXPECT_EQ(info.family(), QString::fromUtf8(c.family)) << c.name;
    EXPECT_EQ(info.bold(), c.weight == QFont::Bold) << c.name;
  }
  // Tahoma's bold is its own face, wider than the regular one emboldened would be.
  const QString text = QStringLiteral("Elije el items que quieres reparar");
  EXPECT_GT(QFontMetrics(Face("Tahoma", QFont::Bold, 11)).horizontalAdvance(text),
            QFontMetrics(Face("Tahoma", QFont::Normal, 11)).horizontalAdvance(text) + 10);
  // Every row of the table is among the cases.
  QStringList names;
  for (const platform::DesignedFace& face : platform::DesignedFaces()) {
    names << QString::fromUtf8(face.name);
  }
  names.removeDuplicates();
  EXPECT_EQ(names.size(), 8);
}

// A missing file costs one line in the log and leaves its name to the fallback; the other rows still load.
TEST(DesignedFaces, AMissingFileFallsBackWithOneLogLine) {
  static QStringList log;
  log.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { log << message; });
  const platform::DesignedFace faces[] = {
      {"Amberfall Missing Face", "/nonexistent/amberfall-missing.ttf", QFont::Normal, "DejaVu Serif"},
      {"Amberfall Unreadable Face", "/dev/null", QFont::Normal, "DejaVu Sans Mono"},
      {"Amberfall Wine Tahoma", "/usr/share/wine/fonts/tahoma.ttf", QFont::Normal, "DejaVu Serif"},
  };
  const int missing = platform::LoadFaces(faces);
  qInstallMessageHandler(previous);
  EXPECT_EQ(missing, 2);
  ASSERT_EQ(log.size(), 2) << log.join(u'\n').toStdString();
  EXPECT_TRUE(log[0].contains(QStringLiteral("/nonexistent/amberfall-missing.ttf"))) << log[0].toStdString();
  EXPECT_TRUE(log[1].contains(QStringLiteral("/dev/null"))) << log[1].toStdString();
  EXPECT_EQ(QFontInfo(Face("Amberfall Missing Face", QFont::Normal)).family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(QFontInfo(Face("Amberfall Unreadable Face", QFont::Normal)).family(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(QFontInfo(Face("Amberfall Wine Tahoma", QFont::Normal)).family(), QStringLiteral("Tahoma"));
}

}  // namespace
