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
#include "welt/texte.h"
#include "welt/welt.h"
#include "quest/commands/antwortmenue.h"
#include "quest/commands/rechnen.h"
#include "quest/commands/verzweigung.h"
#include "quest/logik.h"
#include "quest/platzhalter.h"
#include "quest/quest.h"
#include "quest/questtexte.h"
#include "welt/questzustand.h"
#include "quest/skriptlesen.h"

namespace {

bool Wartet(int32_t pos) {
  const int32_t ende = Zeilenende(pos);
  const std::string zeile(Texttabelle.Logikpuffer + pos, static_cast<size_t>(ende - pos));
  for (const char* wort : {"FECHTSZENE", "SEESCHLACHT", "SCHIFFSABGABE"}) {
    if (Gross(zeile).find(wort) != std::string::npos) return true;
  }
  return false;
}

void Lies(int32_t pos) {
  const char a = SkriptZeichen(pos + 1), b = SkriptZeichen(pos + 2);
  int32_t p = pos;
  QuestZustand.Status = 1;
  if (a == '1' && (b == ' ' || b == 0)) {
    int32_t w = UeberspringeLeer(BisLeer(pos));
    const std::string marke = LiesWort(w, 80, " ");
    FindeMarke(marke);
    WendeSchalterAn(LiesSchalter(w, 20), marke);
  }
  if (a == '2' && b == '0') SpringeZuMarke(p);
  if (a == '7' && b == ' ') LiesAntworten(pos);
  if (a == '2' && b == ' ') LiesFlaechen(pos);
  if (a == '3' && b == ' ') VergleicheWerte(p);
  if (a == '1' && b == '1') SetzeGegenstand(p);
  if (a == '1' && b == '2') DefiniereGegenstaende(p);
  if (a == '4' && b == ' ') {
    int32_t ende = 0;
    Untertitelliste(Zeilenende(pos), &ende);
  }
  if (a == '1' && b == '0' && !Wartet(pos)) BerechneZeile(p);
}

}  // namespace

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
    Lies(pos);
  }
  char text[Questtextgroesse];
  const char* bytes = reinterpret_cast<const char*>(daten);
  if (SucheQuestText(bytes, static_cast<int>(groesse), 1, text)) ErsetzePlatzhalter(text);
  return 0;
}
