// The generated placeholder game files: the geometry the drawing code addresses, the colour key, the overlay
// cells with a fixed meaning, sound and music files that a player will accept, and an intro movie whose tags a
// Flash player can walk.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>

#include <cstdint>

#include "tools/assets/sheetlayout.h"

namespace {

QString GameFile(const QString& relative) {
  const QString root = qEnvironmentVariable("AMBERFALL_GAMEDATA");
  EXPECT_FALSE(root.isEmpty()) << "AMBERFALL_GAMEDATA is not set";
  return root + u'/' + relative;
}

QString ToQString(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

QImage LoadSheet(const QString& file) {
  return QImage(GameFile(QStringLiteral("GFX/") + file)).convertToFormat(QImage::Format_RGB32);
}

QByteArray ReadFile(const QString& relative) {
  QFile file(GameFile(relative));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::uint32_t ReadLE(const QByteArray& b, qsizetype at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b.at(at + i));
  return v;
}
std::uint32_t ReadBE(const QByteArray& b, qsizetype at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<std::uint8_t>(b.at(at + i));
  return v;
}

bool IsKey(QRgb pixel) { return (pixel & 0xFFFFFF) == assets::kColourKey; }

double KeyShare(const QImage& image, const QRect& area) {
  int keyed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) keyed += IsKey(image.pixel(x, y));
  return static_cast<double>(keyed) / (area.width() * area.height());
}

QByteArray Pixels(const QImage& image) {
  return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// What the drawing code addresses in each sheet: its exact width, and its height as whole rows of the given size.
struct SheetRule {
  const char* file;
  int width;
  int rowHeight;
  int minRows;
  int maxRows;
};
constexpr SheetRule kRules[] = {
    {"sprites.bmp", 384, 64, 4, 256},     // twelve frames of 32 (three per direction), one row per sprite
    {"bigsprites.bmp", 768, 64, 2, 256},  // the same with frames of 64
    {"items.bmp", 384, 64, 2, 256},       // icons six to a row; worn layers in 64-pixel rows of twelve frames
    {"emoticons.bmp", 384, 32, 2, 256},   // twelve frames per row
    {"spells.bmp", 384, 32, 2, 256},     {"arrows.bmp", 128, 32, 2, 256},  // one column per flight direction
    {"minimap.bmp", 8, 8, 6, 256},                                         // dots down to y = 40
    {"Parche.bmp", 250, 261, 1, 1},      {"cabeza.bmp", 32, 32, 1, 1},    {"torzo.bmp", 32, 32, 1, 1},
    {"pies.bmp", 32, 32, 1, 1},          {"manoiz.bmp", 32, 32, 1, 1},    {"manode.bmp", 32, 32, 1, 1},
    {"Hada.bmp", 32, 32, 1, 1},          {"Amuleto.bmp", 32, 32, 1, 1},
};

TEST(Sheets, EverySheetHasTheGeometryTheDrawingAddresses) {
  auto check = [](const QString& file, const SheetRule& rule) {
    const QImage image = LoadSheet(file);
    ASSERT_FALSE(image.isNull()) << file.toStdString();
    EXPECT_EQ(image.width(), rule.width) << file.toStdString();
    EXPECT_EQ(image.height() % rule.rowHeight, 0) << file.toStdString();
    EXPECT_GE(image.height() / rule.rowHeight, rule.minRows) << file.toStdString();
    EXPECT_LE(image.height() / rule.rowHeight, rule.maxRows) << file.toStdString();
  };
  for (const SheetRule& rule : kRules) check(QString::fromLatin1(rule.file), rule);
  // Fourteen cells to a row, and at least the three rows that hold the overlay cells up to 34.
  for (int n = 0; n <= 10; ++n) check(QStringLiteral("tiles%1.bmp").arg(n), SheetRule{"", 448, 32, 3, 256});
}

TEST(Sheets, MatchTheirLayoutWithTheKeyTopLeftAndDistinctCells) {
  QSet<QByteArray> tilesets;
  for (const assets::SheetLayout& sheet : assets::kSheets) {
    SCOPED_TRACE(sheet.file);
    const QImage image = LoadSheet(ToQString(sheet.file));
    ASSERT_EQ(image.size(), QSize(sheet.width(), sheet.height()));
    if (sheet.keyed) {
      EXPECT_TRUE(IsKey(image.pixel(0, 0)));
    }
    if (sheet.kind == assets::SheetKind::Tileset || sheet.kind == assets::SheetKind::Overlay)
      tilesets.insert(Pixels(image));

    QSet<QByteArray> cells;
    for (int row = 0; row < sheet.rows; ++row)
      for (int col = 0; col < sheet.columns; ++col)
        cells.insert(
            Pixels(image.copy(col * sheet.cellWidth, row * sheet.cellHeight, sheet.cellWidth, sheet.cellHeight)));
    if (sheet.kind == assets::SheetKind::MiniMapDots) {
      EXPECT_EQ(cells.size(), 5);  // two unused rows of key, four different dots
      for (int y : {16, 24, 32, 40}) EXPECT_FALSE(IsKey(image.pixel(4, y + 4))) << "dot at y " << y;
    } else {
      EXPECT_EQ(cells.size(), sheet.columns * sheet.rows) << "cells repeat";
    }
  }
  EXPECT_EQ(tilesets.size(), 11);
}

TEST(Sheets, OverlayCellsShowWhatTheyAreUsedFor) {
  const QImage overlay = LoadSheet(QStringLiteral("tiles6.bmp"));
  ASSERT_FALSE(overlay.isNull());
  auto cellRect = [](int cell) { return QRect(cell % 14 * 32, cell / 14 * 32, 32, 32); };
  struct Case {
    const char* what;
    QRect area;
    double minKey, maxKey;  // share of transparent pixels
  };
  const Case cases[] = {
      {"editor grid", cellRect(0), 0.85, 0.99},
      {"snow flake", cellRect(14), 0.8, 0.99},
      {"bubble top left", cellRect(1), 0, 0.01},
      {"bubble top", cellRect(16), 0, 0},
      {"bubble top right", cellRect(2), 0, 0.01},
      {"bubble left", cellRect(19), 0, 0},
      {"bubble inside", cellRect(5), 0, 0},
      {"bubble right", cellRect(17), 0, 0},
      {"bubble bottom left", cellRect(3), 0, 0.01},
      {"bubble bottom", cellRect(15), 0, 0},
      {"bubble bottom right", cellRect(4), 0, 0.01},
      {"night", cellRect(31), 0, 0},
      {"level-up banner", QRect(128, 64, 96, 32), 0.05, 0.9},
  };
  for (const Case& c : cases) {
    const double share = KeyShare(overlay, c.area);
    EXPECT_GE(share, c.minKey) << c.what;
    EXPECT_LE(share, c.maxKey) << c.what;
  }
  // Night cells are AND masks: the darkness must darken, a lit cell must let its centre through.
  const QRect night = cellRect(assets::overlay::kNight);
  for (int y = night.top(); y <= night.bottom(); ++y)
    for (int x = night.left(); x <= night.right(); ++x)
      ASSERT_LT(qMax(qRed(overlay.pixel(x, y)), qMax(qGreen(overlay.pixel(x, y)), qBlue(overlay.pixel(x, y)))), 0x80);
  for (int cell = assets::overlay::kLightFirst; cell <= assets::overlay::kLightLast; ++cell) {
    EXPECT_EQ(KeyShare(overlay, cellRect(cell)), 0) << "light cell " << cell;
    EXPECT_GE(qGray(overlay.pixel(cellRect(cell).center())), 0xF0) << "light cell " << cell;
  }
}

TEST(Sounds, EveryEffectIsAConsistentPcmWave) {
  QSet<QByteArray> distinct;
  for (const char* name : {"salir.wav", "level.wav", "Thunder.wav", "warp.wav", "sword.wav", "pain.wav", "miss.wav",
                           "key.wav", "critical.wav", "magic3.wav", "magic12.wav"}) {
    SCOPED_TRACE(name);
    const QByteArray wav = ReadFile(QStringLiteral("SFX/") + QString::fromLatin1(name));
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.first(4), "RIFF");
    EXPECT_EQ(ReadLE(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(ReadLE(wav, 16, 4), 16u);
    EXPECT_EQ(ReadLE(wav, 20, 2), 1u);  // PCM
    EXPECT_EQ(ReadLE(wav, 22, 2), 1u);  // mono
    const std::uint32_t rate = ReadLE(wav, 24, 4);
    EXPECT_EQ(ReadLE(wav, 28, 4), rate * 2);
    EXPECT_EQ(ReadLE(wav, 32, 2), 2u);
    EXPECT_EQ(ReadLE(wav, 34, 2), 16u);
    EXPECT_EQ(wav.mid(36, 4), "data");
    const std::uint32_t bytes = ReadLE(wav, 40, 4);
    ASSERT_EQ(bytes, wav.size() - 44);
    const double seconds = bytes / 2.0 / rate;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 2.0);
    int peak = 0;
    for (std::uint32_t i = 0; i < bytes; i += 2)
      peak = qMax(peak, qAbs(static_cast<std::int16_t>(ReadLE(wav, 44 + i, 2))));
    EXPECT_GT(peak, 4000) << "too quiet to hear";
    distinct.insert(wav.mid(44));
  }
  EXPECT_EQ(distinct.size(), 11);
}

TEST(Movie, TheIntroIsAPlainMovieWhoseTagsFillItToTheEnd) {
  const QByteArray swf = ReadFile(QStringLiteral("Flashs/Intro.swf"));
  ASSERT_GE(swf.size(), 21);
  EXPECT_EQ(swf.first(3), "FWS");
  EXPECT_EQ(ReadLE(swf, 4, 4), swf.size());
  const int rectBits = static_cast<std::uint8_t>(swf.at(8)) >> 3;
  const qsizetype rectBytes = (5 + 4 * rectBits + 7) / 8;
  qsizetype at = 8 + rectBytes;
  EXPECT_EQ(ReadLE(swf, at, 2), 12u << 8);  // 12 frames a second
  const std::uint32_t frames = ReadLE(swf, at + 2, 2);
  at += 4;
  // Each tag's length takes the walk exactly to the next tag, the first is the background colour, the last the end.
  QList<int> codes;
  while (at + 2 <= swf.size()) {
    const std::uint32_t head = ReadLE(swf, at, 2);
    at += 2;
    std::uint32_t length = head & 0x3F;
    if (length == 0x3F) {
      ASSERT_LE(at + 4, swf.size());
      length = ReadLE(swf, at, 4);
      at += 4;
    }
    codes << static_cast<int>(head >> 6);
    at += length;
    ASSERT_LE(at, swf.size()) << "tag " << codes.size() << " runs past the end";
    if (codes.back() == 0) break;
  }
  EXPECT_EQ(at, swf.size());
  ASSERT_FALSE(codes.isEmpty());
  EXPECT_EQ(codes.front(), 9);
  EXPECT_EQ(codes.back(), 0);
  EXPECT_EQ(static_cast<std::uint32_t>(codes.count(1)), frames);  // one ShowFrame a frame
  EXPECT_EQ(frames, 24u);
  for (const int code : {2, 26, 34, 14, 15}) {  // shapes, placements, a button, a sound and its start
    EXPECT_TRUE(codes.contains(code)) << code;
  }
}

TEST(Music, EveryTuneIsAWellFormedSingleTrackMidiFile) {
  for (const char* name : {"Title.mid", "Intro.mid", "Town.mid"}) {
    SCOPED_TRACE(name);
    const QByteArray mid = ReadFile(QStringLiteral("Music/") + QString::fromLatin1(name));
    ASSERT_GE(mid.size(), 22);
    EXPECT_EQ(mid.first(4), "MThd");
    EXPECT_EQ(ReadBE(mid, 4, 4), 6u);
    EXPECT_EQ(ReadBE(mid, 8, 2), 0u);  // format 0
    EXPECT_EQ(ReadBE(mid, 10, 2), 1u);
    const std::uint32_t division = ReadBE(mid, 12, 2);
    ASSERT_TRUE(division > 0 && division < 0x8000);  // ticks per quarter note
    EXPECT_EQ(mid.mid(14, 4), "MTrk");
    ASSERT_EQ(ReadBE(mid, 18, 4), mid.size() - 22);

    // Walk the events: every length must land exactly on the end-of-track event at the end of the chunk.
    qsizetype at = 22;
    std::uint8_t status = 0;
    std::uint64_t microseconds = 0;
    std::uint32_t tempo = 500000;
    int notesOn = 0, sounding = 0;
    bool ended = false;
    while (at < mid.size() && !ended) {
      std::uint32_t delta = 0;
      for (std::uint8_t b = 0x80; b & 0x80; ++at)
        delta = delta << 7 | ((b = static_cast<std::uint8_t>(mid.at(at))) & 0x7F);
      microseconds += std::uint64_t{delta} * tempo / division;
      if (static_cast<std::uint8_t>(mid.at(at)) & 0x80) status = static_cast<std::uint8_t>(mid.at(at++));
      ASSERT_NE(status, 0) << "running status before any status byte";
      if (status == 0xFF) {
        const auto type = static_cast<std::uint8_t>(mid.at(at));
        const auto length = static_cast<std::uint8_t>(mid.at(at + 1));
        if (type == 0x51) tempo = ReadBE(mid, at + 2, 3);
        ended = type == 0x2F;
        at += 2 + length;
      } else if ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) {
        at += 1;
      } else {
        const bool on = (status & 0xF0) == 0x90 && mid.at(at + 1) != 0;
        notesOn += on;
        if (on)
          ++sounding;
        else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90)
          --sounding;
        at += 2;
      }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(at, mid.size()) << "end of track is not the last event";
    EXPECT_GE(notesOn, 8);
    EXPECT_EQ(sounding, 0) << "a note is never released";
    EXPECT_GT(microseconds, 2'000'000u);
    EXPECT_LT(microseconds, 30'000'000u);
  }
}

}  // namespace
