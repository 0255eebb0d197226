/*
 * Creates, reads and updates the client's ini file through ReadIni and WriteIni on kConfigFile.
 * One table of defaults serves as both the first-run file and the fallback for any CONFIG switch
 * whose stored value has no leading number. Switches are read through LeadingNumberIfAny, and they
 * are written back as 1 or 0. A remembered password is passed through the platform's per-user
 * unprotect step.
 */
#include "core/settings.h"

#include "core/helpers.h"
#include "platform/credentials.h"
#include "platform/numbers.h"

#include <array>

namespace {

struct DefaultKey {
  const char* section;
  const char* key;
  const char* value;
};

// The first-run file, in this order.
constexpr std::array<DefaultKey, 18> kDefaults = {{
    {"UPDATER", "FileName", "Amberfall Online.exe"},
    {"UPDATER", "WebSite", ""},
    {"IPCONFIG", "IP", "127.0.0.1"},
    {"IPCONFIG", "PORT", "4000"},
    {"CONFIG", "Account", ""},
    {"CONFIG", "Password", ""},
    {"CONFIG", "WebSite", ""},
    {"CONFIG", "SpeechBubbles", "1"},
    {"CONFIG", "NpcBar", "1"},
    {"CONFIG", "NPCName", "1"},
    {"CONFIG", "NPCDamage", "1"},
    {"CONFIG", "PlayerBar", "1"},
    {"CONFIG", "PlayerName", "1"},
    {"CONFIG", "PlayerDamage", "1"},
    {"CONFIG", "MapGrid", "1"},
    {"CONFIG", "Music", "1"},
    {"CONFIG", "Sound", "1"},
    {"CONFIG", "AutoScroll", "1"},
}};

bool DefaultIsOn(const QString& key) {
  for (const DefaultKey& d : kDefaults) {
    // The section must be exactly CONFIG, while the key matches without regard to case. For
    // example, npcname finds NPCName, whose value 1 gives true. Keys missing from the table, such
    // as chica, give false.
    if (QLatin1StringView(d.section) == u"CONFIG" && key.compare(QLatin1StringView(d.key), Qt::CaseInsensitive) == 0) {
      return QLatin1StringView(d.value) == u"1";
    }
  }
  return false;
}

}  // namespace

void WriteDefaultSettings() {
  for (const DefaultKey& d : kDefaults) {
    WriteIni(QLatin1StringView(d.section), QLatin1StringView(d.key), QLatin1StringView(d.value), kConfigFile);
  }
}

bool SettingsFileExists() { return FileExists(kConfigFile); }

bool ConfigSwitchOn(const QString& key) {
  const auto number = platform::LeadingNumberIfAny(ReadIni(QStringLiteral("CONFIG"), key, kConfigFile));
  // Only a stored value of exactly 1 counts as on. A stored 2 gives false here, while
  // ConfigNumberIsNotZero gives true for it.
  return number ? *number == 1.0 : DefaultIsOn(key);
}

bool ConfigNumberIsNotZero(const QString& key) {
  const auto number = platform::LeadingNumberIfAny(ReadIni(QStringLiteral("CONFIG"), key, kConfigFile));
  return number ? *number != 0.0 : DefaultIsOn(key);
}

void SetConfigSwitch(const QString& key, bool on) {
  WriteIni(QStringLiteral("CONFIG"), key, on ? QStringLiteral("1") : QStringLiteral("0"), kConfigFile);
}

bool SmallDisplayModeChosen() {
  // Neither key has a default, so with neither stored this returns true; only chica off or absent
  // together with grande set to 1 gives false.
  return ConfigSwitchOn(QStringLiteral("chica")) || !ConfigSwitchOn(QStringLiteral("grande"));
}

std::optional<QString> RememberedPassword() {
  const QString stored = ReadIni(QStringLiteral("CONFIG"), QStringLiteral("Password"), kConfigFile);
  // An empty stored value means no remembered password and is never passed to the unprotect step.
  if (stored.isEmpty()) {
    return std::nullopt;
  }
  return platform::UnprotectForCurrentUser(stored);
}
