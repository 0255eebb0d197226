// The settings file: any config.ini is read, one of the program's keys is written with any value, and the file
// is read back. Writing a value never adds or removes another key nor changes another key's value, the written
// key is there afterwards, and a value the file can hold as it is reads back unchanged.

#include "core/helpers.h"
#include "core/settings.h"
#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "tools/fuzz/fuzzsupport.h"

#include <QFile>
#include <QList>
#include <QSet>

#include <array>
#include <utility>

namespace {

// Every section and key the program writes to config.ini.
constexpr std::array<std::pair<const char*, const char*>, 20> kWrittenKeys = {{
    {"UPDATER", "FileName"},      {"UPDATER", "WebSite"},    {"IPCONFIG", "IP"},         {"IPCONFIG", "PORT"},
    {"CONFIG", "Account"},        {"CONFIG", "Password"},    {"CONFIG", "WebSite"},      {"CONFIG", "SpeechBubbles"},
    {"CONFIG", "NpcBar"},         {"CONFIG", "NPCName"},     {"CONFIG", "NPCDamage"},    {"CONFIG", "PlayerBar"},
    {"CONFIG", "PlayerName"},     {"CONFIG", "PlayerDamage"}, {"CONFIG", "MapGrid"},     {"CONFIG", "Music"},
    {"CONFIG", "Sound"},          {"CONFIG", "AutoScroll"},  {"CONFIG", "chica"},        {"CONFIG", "grande"},
}};

struct Name {
  QString section;
  QString key;
  bool operator==(const Name&) const = default;
};

// Every section and key name that a line of the file could stand for, seen the way a reader would see it (the
// text of a "[...]" line, the text before a "="), whether or not it counts: the comparison below reads each one.
QList<Name> CandidateNames(const QByteArray& file, const Name& written) {
  QStringList sections{written.section};
  QStringList keys{written.key};
  for (const QByteArray& raw : file.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.startsWith('[') && line.contains(']')) {
      sections << platform::FromWindows1252(line.mid(1, line.indexOf(']') - 1)).trimmed();
    }
    if (line.contains('=')) {
      keys << platform::FromWindows1252(line.left(line.indexOf('='))).trimmed();
    }
  }
  sections.removeDuplicates();
  keys.removeDuplicates();
  QList<Name> names;
  for (const QString& s : sections) {
    for (const QString& k : keys) {
      if (!k.isEmpty() && k.size() < 64 && names.size() < 4096) {
        names.append({s, k});
      }
    }
  }
  return names;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the value reads back exactly as written: one line of code-page text without blanks at its ends and not
// in quotes.
bool KeptAsWritten(const QString& value) {
  if (value.contains(u'\r') || value.contains(u'\n') || value.contains(QChar(0)) || value != value.trimmed()) {
    return false;
  }
  if (platform::FromWindows1252(platform::ToWindows1252(value)) != value) {
    return false;
  }
  return !(value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder;
  fuzz::InputReader input(data, size);
  const auto& [section, key] = kWrittenKeys[input.byte() % kWrittenKeys.size()];
  const QString value = platform::FromWindows1252(input.shortPiece());
  const QByteArray before = input.rest();
  folder.clear();
  folder.write(QStringLiteral("config.ini"), before);
  const QString path = platform::ResolvePath(kConfigFile);

  const Name written{QString::fromLatin1(section), QString::fromLatin1(key)};
  // What every key that a line of the file could name reads before the write.
  const QString missing = QStringLiteral("\x01missing\x01");
  const QList<Name> names = CandidateNames(before, written);
  QStringList was;
  for (const Name& n : names) {
    was.append(platform::ini::ReadString(path, n.section, n.key, missing));
  }
  (void)ReadIni(written.section, written.key, kConfigFile);
  (void)ConfigSwitchOn(written.key);
  (void)SmallDisplayModeChosen();
  (void)RememberedPassword();

  WriteIni(written.section, written.key, value, kConfigFile);
  const QByteArray after = ReadFile(path);

  for (qsizetype i = 0; i < names.size(); ++i) {
    const Name& n = names[i];
    const bool same = n.section.compare(written.section, Qt::CaseInsensitive) == 0 &&
                      n.key.compare(written.key, Qt::CaseInsensitive) == 0;
    if (same) {
      continue;
    }
    if (platform::ini::ReadString(path, n.section, n.key, missing) != was[i]) {
      fuzz::Fail("another key changed", n.section + u'/' + n.key);
    }
  }
  // A key that appears only in the new file was added by the write.
  for (const Name& n : CandidateNames(after, written)) {
    const bool same = n.section.compare(written.section, Qt::CaseInsensitive) == 0 &&
                      n.key.compare(written.key, Qt::CaseInsensitive) == 0;
    if (!same && !names.contains(n) &&
        platform::ini::ReadString(path, n.section, n.key, missing) != missing) {
      fuzz::Fail("a key was added", n.section + u'/' + n.key);
    }
  }
  const QString back = platform::ini::ReadString(path, written.section, written.key, missing);
  if (back == missing) {
    fuzz::Fail("the written key is missing");
  }
  if (KeptAsWritten(value) && back != value) {
    fuzz::Fail("the written value reads back changed", back);
  }
  (void)ConfigSwitchOn(written.key);
  return 0;
}
