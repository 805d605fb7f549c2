// schlachtlauf: a real-time sea battle on the demo installation, as the game
// launches it from a sea event, played by the input script: the engine and
// the game's texts, a player with three armed ships off Algier, three
// enemy ships, the fleet copied into the transfer table, the battle fought
// to its end, and the fleet written back; TARQ_SEED picks the battle. The
// outcome, the transfer table and the player's slots afterwards go to
// ergebnis.txt for the tests. With "zweimal" a second battle follows in the
// same run on the fleet set up anew, the difficulty set to '3' in between;
// the file then also tells the difficulty after each battle and the battle
// modules alive at the end.
#include <cstdio>
#include <cstring>

#include "game/verbinden.h"
#include "battle/module/seeschlacht.h"
#include "battle/objects/schlachtuhr.h"
#include "battle/schlachtstart.h"
#include "battle/seeereignisse.h"
#include "battle/uebergabe.h"
#include "engine/graphics/font.h"
#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "welt/einstellungen.h"
#include "regeln/handel.h"
#include "regeln/neuesspiel.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "host/host.h"
#include "welt/questzustand.h"
#include "oberflaeche/ortstabelle.h"

namespace {

void Start() {
  InitOrtstabelle();
  LeseVideoKonfig();
  std::snprintf(Einstellungen.Version, sizeof Einstellungen.Version, "%s", Programmversion);
  std::snprintf(Einstellungen.Sprache, sizeof Einstellungen.Sprache, "DEU");
  LiesPfade();
  InitModul(0, "tarq.ini");
  Hauptschrift = LadeFont("fonttarq");
  if (Hauptschrift == nullptr) FehlerAbbruch("LadeFont");
  LadeTexte();
  SetzeFont(Hauptschrift);
  InitSpieldaten();
  SetzeBreite640();
}

// A Fregatte (the flagship), a Pinasse and a Holk, armed and manned, in
// ballast.
void Flotte() {
  RichteNeuesSpielEin(1, true);
  // The warm-up days draw as the demo's economy goes; the battle starts
  // from the seed itself so that only the seed picks it.
  host::srand(host::time_seconds());
  SpielerSatz& s = Spieler[0];
  s.Spielerart = 0;
  const int typen[3] = {2, 0, 1};
  for (int k = 0; k < 3; ++k) {
    SchiffsDaten& schiff = s.Schiffe[k];
    schiff = SchiffsDaten{};
    schiff.Typ = static_cast<int8_t>(typen[k]);
    schiff.Tonnage = Schiffstyp[typen[k]].Tonnage1558;
    schiff.Matrosen = Schiffstyp[typen[k]].Mindestmannschaft + 10;
    schiff.SZ = 90;
    schiff.RZ = 95 - 10 * k;
    schiff.Flo = 1;
    schiff.Fla = k == 0 ? 1 : 0;
    schiff.Verw = 1;
    schiff.Ausruestung[0] = 4;   // guns B
    schiff.Ausruestung[1] = 6;   // guns A
    schiff.Ausruestung[2] = 30;  // cannon balls
    std::snprintf(schiff.Name, sizeof schiff.Name, "Adler %d", k + 1);
  }
  s.AktiveSchiffe = 3;
  s.Kapitaene = 3;
  // No cargo: the fleet is written back without the reloading screen.
  for (int g = 0; g < AnzahlWaren; ++g) s.Ladung[g] = 0;
  s.Zustand = 2;
  s.Ziel = 5;
  AktuellerSpieler = 0;
  QuestZustand.Schlachtschalter = 1;
  BerechneLadung(0);
  SchlachtVorgaben = SchlachtVorgabenSatz{};
  SchlachtVorgaben.Feindanzahl = 3;
  SchlachtVorgaben.Feindland = 6;
  SchlachtVorgaben.Karte = 11;
  SchlachtVorgaben.Berichtsart = 1;
}

void Schreibe(FILE* f) {
  std::fprintf(f, "Ausgang %d\nZweitausgang %d\n", SchlachtAusgang.Ausgang, SchlachtAusgang.Zweitausgang);
  std::fprintf(f, "Bilder %lld\nZeit %d\n", static_cast<long long>(AktuelleSeeschlacht->Bildzaehler), SchlachtZeit());
  for (int i = 0; i < AnzahlSchlachtEintraege; ++i) {
    const SchlachtEintrag& e = Schlachttabelle[i];
    std::fprintf(f, "Eintrag%d %d %d %d %d %d %d %d\n", i, e.Typ, e.Rumpf, e.Takelage, e.Kugeln, e.KanonenA,
                 e.KanonenB, e.Ersatzkapitaene);
  }
  const SpielerSatz& s = Spieler[0];
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    const SchiffsDaten& schiff = s.Schiffe[k];
    std::fprintf(f, "Schiff%d %d %d %d %d %d %s\n", k, schiff.Typ, schiff.RZ, schiff.SZ, schiff.Ausruestung[2],
                 schiff.Fla, schiff.Name[0] != '\0' ? schiff.Name : "-");
  }
  std::fprintf(f, "AktiveSchiffe %d\nKapitaene %d\n", s.AktiveSchiffe, s.Kapitaene);
}

void Schlacht() {
  Flotte();
  UebertrageFlotte(0);
  StarteSeeschlacht();
  UebernehmeSchlachtErgebnis(0);
}

}  // namespace

int main(int argc, char** argv) {
  host::start(argc, argv);
  host::set_title("Tarq: sea battle");
  VerbindeSpiel();
  host::srand(host::time_seconds());  // as the game seeds; TARQ_SEED fixes it
  const bool zweimal = argc > 1 && std::strcmp(argv[1], "zweimal") == 0;
  Start();
  Schlacht();
  FILE* f = std::fopen("ergebnis.txt", "w");
  if (zweimal) {
    std::fprintf(f, "ErsteBilder %lld\nErsteSchwierigkeit %d\nErsteModule %d\n",
                 static_cast<long long>(AktuelleSeeschlacht->Bildzaehler), Feindschwierigkeit, SchlachtModul::Anzahl);
    Feindschwierigkeit = '3';
    Schlacht();
    std::fprintf(f, "Schwierigkeit %d\nModule %d\n", Feindschwierigkeit, SchlachtModul::Anzahl);
  }
  Schreibe(f);
  std::fclose(f);
  LoescheSchlachtObjekte();
  ExitModul();
  host::exit(0);
}
