// QUEST.TMP through its file reader, as a patch over a valid snapshot of a
// stopped script; a snapshot that loads is resumed as the game resumes it:
// every line from the stop onwards through the interpreter's readers, and
// the script's variables back into the world.
#include <cstring>
#include <vector>

#include "fuzz_abbild.h"
#include "fuzz_eingabe.h"
#include "fuzz_skriptzeilen.h"
#include "regeln/spielstand.h"
#include "welt/welt.h"
#include "quest/quest.h"

namespace {

// A stopped script with a label, a jump, a comparison, items, a computation
// and a choice, lines separated by NUL as the reader leaves them.
const char Skript[] =
    "#1 ANFANG\0#12 (FLASCHE,KARTE)\0#11 FLASCHE 1\0#10 X = STADT + 2\0#3 X > 5 SPRUNG\0"
    "#7 +A1 -A2\0#1 SPRUNG\0#20 ANFANG\0#10 MINIMUM(X, 5)\0";

std::vector<uint8_t> Stand() {
  FuzzWurzel();
  FuelleWarentabelle();
  std::memset(Texttabelle.Logikpuffer, 0, sizeof Texttabelle.Logikpuffer);
  std::memcpy(Texttabelle.Logikpuffer, Skript, sizeof Skript);
  QuestZustand.Fortsetzen = 1;
  QuestZustand.Status = 1;
  QuestZustand.Stopart = 1;
  QuestZustand.PositionLogikfile = static_cast<int32_t>(std::strlen(Skript) + 1);
  std::strcpy(QuestZustand.LinkerOperand, "X");
  std::strcpy(QuestZustand.RechterOperand, "5");
  QuestZustand.Operator = '>';
  InitLogikVariablen();
  return QuestzwischenstandBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const std::vector<uint8_t> vorlage = Stand();
  static std::vector<uint8_t> datei;
  Flicke(datei, vorlage, daten, groesse);
  LegeEingabe("QUEST.TMP", datei.data(), datei.size());
  if (!LiesQuestzwischenstand("quest").geladen) return 0;
  HoleLogikVariablen();
  const int32_t stopp = QuestZustand.PositionLogikfile;
  for (int32_t pos = NaechstesZeichen(stopp, '#'); pos < Logikende; pos = NaechstesZeichen(pos + 1, '#')) {
    LiesSkriptzeile(pos);
  }
  SchreibeLogikVariablen();
  return 0;
}
