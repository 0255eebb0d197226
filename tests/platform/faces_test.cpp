// The faces the windows name are found under those names, in the styles the table gives.
#include "platform/faces.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QWidget>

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
      {"MS Sans Serif", QFont::Bold, "MS Sans Serif"},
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

QFont MsSansSerif(double points, bool bold) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// A size in points asks for a character height, which picks the strike: 8.25 points the 13-pixel cells, 9.75 the
// 16-pixel ones. The bold has every character one pixel wider than the regular face's. The widths are the sums of
// the advances the file gives each strike's characters (20 of them).
TEST(DesignedFaces, MsSansSerifDrawsTheStrikeOfItsCharacterHeightAndABoldOnePixelWiderACharacter) {
  platform::LoadDesignedFaces();
  const QString caption = QStringLiteral("Mensaje del servidor");
  const struct {
    double points;
    bool bold;
    int cell;
    int width;
  } cases[] = {
      {8.25, false, 13, 97}, {8.25, true, 13, 117}, {9.75, false, 16, 126},
      {9.75, true, 16, 146}, {12, false, 20, 144},  {12, true, 20, 164},
  };
  for (const auto& c : cases) {
    const QFont font = MsSansSerif(c.points, c.bold);
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QStringLiteral("MS Sans Serif")) << c.points << " bold " << c.bold;
    EXPECT_EQ(info.bold(), c.bold) << c.points << " bold " << c.bold;
    EXPECT_EQ(QFontMetrics(font).height(), c.cell) << c.points << " bold " << c.bold;
    EXPECT_EQ(QFontMetrics(font).horizontalAdvance(caption), c.width) << c.points << " bold " << c.bold;
  }
}

// A character height between two strikes' takes the strike below it, as Windows' font mapper does; one below the
// first strike's takes the first.
TEST(DesignedFaces, MsSansSerifAtACharacterHeightBetweenStrikesDrawsTheOneBelow) {
  platform::LoadDesignedFaces();
  const struct {
    int pixels;
    int cell;
  } cases[] = {{9, 13}, {11, 13}, {12, 13}, {13, 16}, {14, 16}, {15, 16}, {16, 20}, {18, 20}, {24, 20}};
  for (const auto& c : cases) {
    for (const bool bold : {false, true}) {
      QFont font(QStringLiteral("MS Sans Serif"));
      font.setPixelSize(c.pixels);
      font.setBold(bold);
      EXPECT_EQ(QFontMetrics(font).height(), c.cell) << c.pixels << " pixels" << (bold ? ", bold" : "");
      EXPECT_EQ(QFontInfo(font).bold(), bold) << c.pixels << " pixels";
    }
  }
}

// What a font draws of one character, black on white, with its cell's top-left corner at 2, 2.
QImage Drawn(const QFont& font, QChar c) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(2, 2 + QFontMetrics(font).ascent(), QString(c));
  return image;
}

// Each pixel of the bold is set where the regular character has one, there or one pixel to its left.
TEST(DesignedFaces, BoldMsSansSerifIsTheRegularSmearedOnePixelToTheRight) {
  platform::LoadDesignedFaces();
  for (const double points : {8.25, 9.75}) {
    for (const QChar c : QStringLiteral("Mag1l")) {
      const QImage regular = Drawn(MsSansSerif(points, false), c);
      const QImage bold = Drawn(MsSansSerif(points, true), c);
      int differences = 0;
      int set = 0;
      for (int y = 0; y < regular.height(); ++y) {
        for (int x = 1; x < regular.width(); ++x) {
          const auto black = [](const QImage& image, int px, int py) { return qGray(image.pixel(px, py)) < 128; };
          set += black(regular, x, y) ? 1 : 0;
          differences += black(bold, x, y) != (black(regular, x, y) || black(regular, x - 1, y)) ? 1 : 0;
        }
      }
      EXPECT_GT(set, 0) << points << " " << QString(c).toStdString();
      EXPECT_EQ(differences, 0) << points << " " << QString(c).toStdString();
    }
  }
}

// A window or control that names no face is drawn in Windows' default dialog face, MS Sans Serif 8.25, from its
// 13-pixel strike; one that names a face keeps it. The default is a face of the table.
TEST(DesignedFaces, WhatNamesNoFaceIsDrawnInMsSansSerif825) {
  platform::LoadDesignedFaces();
  QWidget window;
  QWidget control(&window);
  QWidget named(&window);
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSizeF(9.75);
  named.setFont(tahoma);
  const struct {
    const char* what;
    QFont font;
    const char* family;
    double points;
  } cases[] = {
      {"the default face", platform::DefaultFace(), "MS Sans Serif", 8.25},
      {"the application's font", QApplication::font(), "MS Sans Serif", 8.25},
      {"a window", window.font(), "MS Sans Serif", 8.25},
      {"its control", control.font(), "MS Sans Serif", 8.25},
      {"a control that names Tahoma", named.font(), "Tahoma", 9.75},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QFontInfo(c.font).family(), QString::fromUtf8(c.family)) << c.what;
    EXPECT_EQ(c.font.pointSizeF(), c.points) << c.what;
  }
  EXPECT_EQ(QFontMetrics(control.font()).height(), 13);
  bool inTable = false;
  for (const platform::DesignedFace& face : platform::DesignedFaces()) {
    inTable = inTable || platform::DefaultFace().family() == QString::fromUtf8(face.name);
  }
  EXPECT_TRUE(inTable);
}

// A missing file costs one line in the log and leaves its name to the fallback; the other rows still load. A file
// whose strikes cannot be read costs one line too and is loaded as it is.
TEST(DesignedFaces, AMissingFileFallsBackWithOneLogLine) {
  static QStringList log;
  log.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { log << message; });
  constexpr platform::BitmapStrike strikes[] = {{13, 11}};
  const platform::DesignedFace faces[] = {
      {"Amberfall Missing Face", "/nonexistent/amberfall-missing.ttf", QFont::Normal, "DejaVu Serif"},
      {"Amberfall Unreadable Face", "/dev/null", QFont::Normal, "DejaVu Sans Mono"},
      {"Amberfall Wine Tahoma", "/usr/share/wine/fonts/tahoma.ttf", QFont::Normal, "DejaVu Serif"},
      {"Amberfall Outline Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", QFont::Normal,
       "DejaVu Serif", strikes},
  };
  const int missing = platform::LoadFaces(faces);
  qInstallMessageHandler(previous);
  EXPECT_EQ(missing, 2);
  ASSERT_EQ(log.size(), 3) << log.join(u'\n').toStdString();
  EXPECT_TRUE(log[0].contains(QStringLiteral("/nonexistent/amberfall-missing.ttf"))) << log[0].toStdString();
  EXPECT_TRUE(log[1].contains(QStringLiteral("/dev/null"))) << log[1].toStdString();
  EXPECT_TRUE(log[2].contains(QStringLiteral("LiberationSans-Regular.ttf"))) << log[2].toStdString();
  EXPECT_EQ(QFontInfo(Face("Amberfall Outline Sans", QFont::Normal)).family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(QFontInfo(Face("Amberfall Missing Face", QFont::Normal)).family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(QFontInfo(Face("Amberfall Unreadable Face", QFont::Normal)).family(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(QFontInfo(Face("Amberfall Wine Tahoma", QFont::Normal)).family(), QStringLiteral("Tahoma"));
}

}  // namespace
