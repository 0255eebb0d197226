#include "platform/faces.h"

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

constexpr DesignedFace kFaces[] = {
    {"Tahoma", WINE_FONTS "tahoma.ttf", QFont::Normal, kSans},
    {"Tahoma", WINE_FONTS "tahomabd.ttf", QFont::Bold, kSans},
    // Bitmaps of 13, 16 and 20 pixels; 8.25 and 9.75 points both take the 13-pixel one, as on Windows.
    {"MS Sans Serif", WINE_FONTS "ms_sans_serif.ttf", QFont::Normal, kSans},
    // One bitmap of 8 x 15 cells.
    {"Fixedsys", WINE_FONTS "fixedsys.ttf", QFont::Normal, kMono},
    {"Small Fonts", WINE_FONTS "small_fonts.ttf", QFont::Normal, kSans},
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

}  // namespace

std::span<const DesignedFace> DesignedFaces() { return kFaces; }

int LoadFaces(std::span<const DesignedFace> faces) {
  int missing = 0;
  QSet<QString> loaded;
  for (const DesignedFace& face : faces) {
    if (face.file == nullptr) {
      continue;
    }
    const QString file = QString::fromUtf8(face.file);
    const QString name = QString::fromUtf8(face.name);
    const int id = QFile::exists(file) ? QFontDatabase::addApplicationFont(file) : -1;
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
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
  static const int missing = LoadFaces(DesignedFaces());
  (void)missing;
}

}  // namespace platform
