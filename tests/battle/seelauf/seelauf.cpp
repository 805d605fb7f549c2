// seelauf: a voyage under the pirate flag on the demo installation, played
// by the input script: the game program's base, a new game whose player
// sails with three poorly manned Holks and some cargo in 1565, battles
// calculated; the days at sea pass until pirates attack.
// The fleet before and after, the outcome and the fight log go to
// zustand.txt for the tests.
#include <cstdio>
#include <cstring>

#include "battle/kampfberichte.h"
#include "battle/seeereignisse.h"
#include "battle/uebergabe.h"
#include "engine/platform/modul.h"
#include "game/handel.h"
#include "game/neuesspiel.h"
#include "game/welt.h"
#include "host/host.h"
#include "quest/questzustand.h"
#include "spielgrundlage.h"

namespace {

FILE* Zustand = nullptr;

// Three Holks with exactly their minimum crew and no arms: each is lost in
// a calculated battle with 80 % chance, at most two of them.
void SticheInSee() {
  RichteNeuesSpielEin(1, true);
  SpielerSatz& s = Spieler[0];
  s.Spielerart = 0;
  s.Wappen = 0;
  for (int k = 0; k < 3; ++k) {
    SchiffsDaten& schiff = s.Schiffe[k];
    schiff = SchiffsDaten{};
    schiff.Typ = 1;
    schiff.Tonnage = Schiffstyp[1].Tonnage1558;
    schiff.Matrosen = Schiffstyp[1].Mindestmannschaft;
    schiff.SZ = schiff.RZ = 100;
    schiff.Flo = 1;
    schiff.Fla = k == 0 ? 1 : 0;
    schiff.Verw = 1;
    std::snprintf(schiff.Name, sizeof schiff.Name, "Holk %d", k + 1);
  }
  s.AktiveSchiffe = 3;
  s.Kapitaene = 2;
  for (int g = 0; g < AnzahlWaren; ++g) s.Ladung[g] = 0;
  s.Ladung[2] = 40 * Ware[2].Gewicht;
  s.Zustand = 2;
  s.Reisetage = 30;
  s.Ort = 2;
  s.Ziel = 0;
  s.Fahrtzaehler = 0;
  SpielDatum.Jahr = 1565;
  QuestZustand.Schlachtschalter = 0;
  QuestZustand.Animationsschalter = 0;
  QuestZustand.Status = 0;
  QuestZustand.Fortsetzen = 0;
  AktuellerSpieler = 0;
  BerechneLadung(0);
}

void Schreibe(const char* abschnitt) {
  const SpielerSatz& s = Spieler[0];
  std::fprintf(Zustand, "[%s]\nAktiveSchiffe %d\nKapitaene %d\nZustand %d\nReisetage %d\nZiel %d\nGkap %d\n",
               abschnitt, s.AktiveSchiffe, s.Kapitaene, s.Zustand, s.Reisetage, s.Ziel, s.Gkap);
  std::fprintf(Zustand, "Ladung2 %d\nAusgang %d\nTag %d\n", s.Ladung[2], SchlachtAusgang.Ausgang,
               SpielDatum.Datumszahl);
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    std::fprintf(Zustand, "Schiff%d %d %d %s\n", k, s.Schiffe[k].Typ, s.Schiffe[k].Fla,
                 s.Schiffe[k].Name[0] != '\0' ? s.Schiffe[k].Name : "-");
  }
  std::fprintf(Zustand, "Kampfbuch %s\n", Kampfbuch[0][0][0] != '\0' ? Kampfbuch[0][0] : "-");
  std::fflush(Zustand);
}

}  // namespace

int main(int argc, char** argv) {
  host::start(argc, argv);
  host::set_title("Tarq: at sea");
  Zustand = std::fopen("zustand.txt", "w");
  StarteSpielgrundlage();
  SticheInSee();
  Schreibe("vorher");
  for (int tag = 0; tag < 3000 && Kampfbuch[0][0][0] == '\0'; ++tag) {
    SpielDatum.Datumszahl = tag;
    PiratenAngriff(0);
  }
  Schreibe("nachher");
  std::fclose(Zustand);
  ExitModul();
  host::exit(0);
}
