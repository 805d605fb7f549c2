// Animation files from arbitrary bytes: the player reads every chunk,
// decodes every codec and draws frames, subtitles and the progress bar in
// a hi-colour mode, and ends with a code, without touching memory outside
// its own and with all of its memory given back.
#include <vector>

#include "fuzz_eingabe.h"
#include "fuzz_speicher.h"
#include "video/video.h"

namespace {

uint32_t Uhr() { return 0; }
int Weiter() { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const bool modus = [] {
    FuzzWurzel();
    Animliste.Zustand.Modusauswahl = 1;
    Animrueckrufe.holen = HoleBehalten;
    Animrueckrufe.frei = GibBehalten;
    SpeicherEingabe().namen = {"EINGABE.ANM"};
    Animrueckrufe.oeffnen = OeffneEingabe;
    Animrueckrufe.schliessen = SchliesseEingabe;
    return StarteVideoModus() == 0;
  }();
  if (!modus) return 0;
  HalteEingabe(daten, groesse);
  static char fehlertext[32];
  static std::vector<uint8_t> arbeit(AnimArbeitsgroesse);
  static char untertitel[] = "00:00:00_255,255,0_Oben_Unten mit Text_00:00:05_1,2,3_a_b__";
  static const char* namen[] = {"EINGABE.ANM", nullptr};
  NeueAnimliste(namen, fehlertext, sizeof fehlertext);
  AnimZustand& z = Animliste.Zustand;
  z.Modusauswahl = 1;
  z.Arbeitspuffer = arbeit.data();
  z.Zoom = -1;
  z.Untertitel = untertitel;
  z.Fortschrittsbalken = 1;
  // A frame time of 0: no waiting between frames.
  Animrueckrufe.uhr = Uhr;
  Animrueckrufe.leerlauf = Weiter;
  SpieleAnim(&Animliste);
  // The play gives back all its memory on every path; a kept block it held
  // on to would escape the leak check.
  if (!AlleBehaltenenFrei()) __builtin_trap();
  return 0;
}
