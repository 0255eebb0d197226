#include "platform/faces.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QHash>
#include <QScreen>
#include <QFile>
#include <QFontDatabase>
#include <QSet>
#include <QtGlobal>

namespace platform {
namespace {

constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kSerif = "DejaVu Serif";
constexpr const char* kMono = "DejaVu Sans Mono";

#define WINE_FONTS "/usr/share/wine/fonts/"
#define LIBERATION "/usr/share/fonts/truetype/liberation/"

// Bitmaps of 13, 16 and 20 pixels. Windows' MS Sans Serif gives them an internal leading as tall as their descent,
// 2, 3 and 4 pixels, so their characters are 11, 13 and 16 pixels tall: the heights that 8.25, 9.75 and 12 points
// ask for at 96 DPI (-MulDiv(points, 96, 72)), which Windows' font mapper matches to the strike whose character
// height fits. 8.25 points takes the 13-pixel strike, 9.75 the 16-pixel one. Wine's file gives each strike an em as
// tall as its cell, by which 9.75 points would find the 13-pixel one.
constexpr BitmapStrike kMsSansSerifStrikes[] = {{13, 11}, {16, 13}, {20, 16}};
// One strike each, at the size their files give it: read strike by strike all the same, so that they are drawn
// whole on a scaled screen like MS Sans Serif.
constexpr BitmapStrike kFixedsysStrikes[] = {{15, 15}};
constexpr BitmapStrike kSmallFontsStrikes[] = {{11, 11}};

constexpr DesignedFace kFaces[] = {
    {"Tahoma", WINE_FONTS "tahoma.ttf", QFont::Normal, kSans},
    {"Tahoma", WINE_FONTS "tahomabd.ttf", QFont::Bold, kSans},
    {"MS Sans Serif", WINE_FONTS "ms_sans_serif.ttf", QFont::Normal, kSans, kMsSansSerifStrikes, true},
    // One bitmap of 8 x 15 cells.
    {"Fixedsys", WINE_FONTS "fixedsys.ttf", QFont::Normal, kMono, kFixedsysStrikes},
    {"Small Fonts", WINE_FONTS "small_fonts.ttf", QFont::Normal, kSans, kSmallFontsStrikes},
    {"Arial", LIBERATION "LiberationSans-Regular.ttf", QFont::Normal, kSans},
    {"Arial", LIBERATION "LiberationSans-Bold.ttf", QFont::Bold, kSans},
    {"Times New Roman", LIBERATION "LiberationSerif-Regular.ttf", QFont::Normal, kSerif},
    {"Times New Roman", LIBERATION "LiberationSerif-Bold.ttf", QFont::Bold, kSerif},
    {"Courier New", LIBERATION "LiberationMono-Regular.ttf", QFont::Normal, kMono},
    {"Courier New", LIBERATION "LiberationMono-Bold.ttf", QFont::Bold, kMono},
    {"Verdana", nullptr, QFont::Normal, kSans},
};

#undef WINE_FONTS
#undef LIBERATION

// Windows draws a window or control that names no face in its default dialog face.
constexpr const char* kDefaultFace = "MS Sans Serif";
constexpr double kDefaultPoints = 8.25;

// What a raster face enlarged for the screen is called at its own pixels.
QHash<QString, QString>& DesignPixelFamilies() {
  static QHash<QString, QString> families;
  return families;
}

int& LoadedScale() {
  static int scale = 1;
  return scale;
}

// The fonts of a raster face's strikes under `family`, `scale` times: Windows draws a strike for its character
// height and the heights up to the next strike's; Qt finds the font of the nearest height it knows, so each of those
// heights gets its own font. Below the first and above the last, the nearest is the first and the last strike, as
// on Windows. Empty unless every one could be made.
QList<QByteArray> StrikeFonts(const DesignedFace& face, const QByteArray& bytes, const QString& family, int scale) {
  QList<QByteArray> fonts;
  for (std::size_t i = 0; i < face.strikes.size(); ++i) {
    const BitmapStrike& strike = face.strikes[i];
    const int last = i + 1 < face.strikes.size() ? face.strikes[i + 1].character - 1 : strike.character;
    for (int height = strike.character; height <= last; ++height) {
      for (const bool bold : {false, true}) {
        if (bold && !face.madeBold) {
          continue;
        }
        std::optional<QByteArray> font = StrikeFont(bytes, strike.cell, height, family, bold, scale);
        if (!font) {
          return {};
        }
        fonts << *font;
      }
    }
  }
  return fonts;
}

QStringList AddFonts(const QList<QByteArray>& fonts) {
  QStringList families;
  for (const QByteArray& font : fonts) {
    families = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(font));
    if (families.isEmpty()) {
      return {};
    }
  }
  return families;
}

// Adds a row's file to the application's fonts: a raster face strike by strike (made `scale` times, and then also
// at its own pixels under a name of its own), else the file as it is. The families added; none when the file could
// not be loaded.
QStringList AddFaceFile(const DesignedFace& face, int scale) {
  const QString file = QString::fromUtf8(face.file);
  if (!QFile::exists(file)) {
    return {};
  }
  if (!face.strikes.empty()) {
    QFile in(file);
    const QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    if (bytes.isEmpty()) {
      return {};
    }
    const QString name = QString::fromUtf8(face.name);
    QList<QByteArray> fonts = StrikeFonts(face, bytes, name, scale);
    if (fonts.isEmpty() && scale > 1) {
      qWarning("the strikes of %s cannot be made %d times; its text on this screen is drawn at its own size",
               face.name, scale);
      scale = 1;
      fonts = StrikeFonts(face, bytes, name, scale);
    }
    if (!fonts.isEmpty()) {
      const QStringList families = AddFonts(fonts);
      if (!families.isEmpty() && scale > 1) {
        const QString own = name + QStringLiteral(" Own Pixels");
        if (!AddFonts(StrikeFonts(face, bytes, own, 1)).isEmpty()) {
          DesignPixelFamilies().insert(name.toCaseFolded(), own);
        }
      }
      return families;
    }
    qWarning("font file %s does not hold the strikes of %s as they are read; its sizes and bold may differ",
             face.file, face.name);
  }
  const int id = QFontDatabase::addApplicationFont(file);
  return id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
}

// The primary screen's device pixel ratio, whole (rounded, at least 1); 1 without a screen.
int ScreenScale() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    return 1;
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? std::max(1, qRound(screen->devicePixelRatio())) : 1;
}

}  // namespace

std::span<const DesignedFace> DesignedFaces() { return kFaces; }

QFont DefaultFace() {
  QFont font(QString::fromUtf8(kDefaultFace));
  font.setPointSizeF(kDefaultPoints);
  return font;
}

int RasterFaceScale() { return LoadedScale(); }

QString DesignPixelFamily(const QString& family) {
  return DesignPixelFamilies().value(family.toCaseFolded(), family);
}

int LoadFaces(std::span<const DesignedFace> faces, int scale) {
  int missing = 0;
  QSet<QString> loaded;
  for (const DesignedFace& face : faces) {
    if (face.file == nullptr) {
      continue;
    }
    const QString name = QString::fromUtf8(face.name);
    const QStringList families = AddFaceFile(face, scale);
    if (families.isEmpty()) {
      ++missing;
      qWarning("font file %s could not be loaded; %s falls back to %s", face.file, face.name, face.fallback);
      continue;
    }
    loaded.insert(name);
    // Liberation's faces keep their own family names; the windows ask for the Windows ones.
    if (families.first().compare(name, Qt::CaseInsensitive) != 0) {
      QFont::insertSubstitution(name, families.first());
    }
  }
  // A name with none of its files (or none to load) is drawn in its fallback; a missing bold alone is left to the
  // regular face, which Qt emboldens.
  for (const DesignedFace& face : faces) {
    const QString name = QString::fromUtf8(face.name);
    if (!loaded.contains(name)) {
      QFont::insertSubstitution(name, QString::fromUtf8(face.fallback));
    }
  }
  return missing;
}

void LoadDesignedFaces() {
  static const int missing = [] {
    LoadedScale() = ScreenScale();
    const int count = LoadFaces(DesignedFaces(), LoadedScale());
    QApplication::setFont(DefaultFace());
    return count;
  }();
  (void)missing;
}

}  // namespace platform
