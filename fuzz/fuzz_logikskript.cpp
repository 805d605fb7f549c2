// The logic-script readers on arbitrary bytes as the logic buffer: labels,
// answer switches, the data lines of the choices, the comparisons, jumps,
// item commands, cut-scene blocks and the computations, each at every '#'
// of the buffer; and the quest-text reader with its placeholders. Commands
// that wait for the player (menus, dialogues, the fencing scene, the sea
// battle, the ship choice) are not run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_eingabe.h"
#include "fuzz_skriptzeilen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "quest/platzhalter.h"
#include "quest/quest.h"
#include "quest/questtexte.h"
#include "welt/questzustand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const bool waren = [] {
    FuelleWarentabelle();
    const char texte[] = ":1 Ahoi <HAENDLERNAME(LONDON)>\r\n:2 <WARE[1]> in <STADTNAME[2]>\r\n";
    std::snprintf(Questtextdatei, sizeof Questtextdatei, "texte.asc");
    LegeDatei(Questtextdatei, reinterpret_cast<const uint8_t*>(texte), sizeof texte - 1);
    return true;
  }();
  (void)waren;
  // The script ends where the buffer ends: the scans to the buffer's end
  // then stay within the input, and a last line without its NUL is tried
  // on every input.
  const size_t laenge = groesse < sizeof Texttabelle.Logikpuffer ? groesse : sizeof Texttabelle.Logikpuffer;
  const int32_t anfang = Logikende - static_cast<int32_t>(laenge);
  std::memset(Texttabelle.Logikpuffer, 0, sizeof Texttabelle.Logikpuffer);
  std::memcpy(Texttabelle.Logikpuffer + anfang, daten, laenge);
  QuestZustand = QuestZustandSatz{};
  InitLogikVariablen();
  for (int32_t pos = NaechstesZeichen(anfang, '#'); pos < Logikende; pos = NaechstesZeichen(pos + 1, '#')) {
    LiesSkriptzeile(pos);
  }
  char text[Questtextgroesse];
  const char* bytes = reinterpret_cast<const char*>(daten);
  if (SucheQuestText(bytes, static_cast<int>(groesse), 1, text)) ErsetzePlatzhalter(text);
  return 0;
}
