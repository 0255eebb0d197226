/*
 * Builds the four identification texts the login sends by starting from the built-in texts and
 * overlaying, slot by slot, whatever config.ini holds for each.
 */
#include "core/clientidentity.h"

#include "core/helpers.h"
#include "core/settings.h"

std::array<QString, 4> DefaultClientIdentificationTexts() {
  return {
      QStringLiteral("tykizelwylkahwvjtdbnlxjvtcfdagkahjjnmgotvxvlnhwbxsilimhgrenvbvmakwqmldvnwokzbdstfvbzvvjwyxkwgqak"
                     "rahhllyqxnwbryecxiyziatxoit"),
      QStringLiteral("techkloombcjhfptwnffjtbxrbwozyzzkvwzcmlndwjalwgfgkenyxtcltknzictbnspruxjjzhnwrfcjjqhfxnmlvgynzvo"
                     "xahadlzsektlwhqonqatbzxtzrdof"),
      QStringLiteral("tabqibnujgzaxwvojffzizmbzuftdaykejdrykplwlyilgemslvftiapkmcvwhuymxnijjforposzlkruwtjausdcafawrnv"
                     "ajmtfriwjcfawdobclehxtp"),
      QStringLiteral("592174167885871775781997905374558852277837562372240328099707013430671458713231864598365912852815"
                     "42375180783"),
  };
}

std::array<QString, 4> ClientIdentificationTexts() {
  std::array<QString, 4> texts = DefaultClientIdentificationTexts();
  for (int i = 0; i < 4; ++i) {
    // Keys count from 1, so slot 0 reads Text1 and slot 3 reads Text4; ReadIni cuts every value at
    // 254 characters, so a longer configured text arrives shortened.
    const QString configured = ReadIni(kClientIdSection, QStringLiteral("Text%1").arg(i + 1), kConfigFile);
    // An empty read stands both for a missing key and for a key set to nothing, so neither can
    // clear a built-in text.
    if (!configured.isEmpty()) {
      texts[static_cast<std::size_t>(i)] = configured;
    }
  }
  return texts;
}
