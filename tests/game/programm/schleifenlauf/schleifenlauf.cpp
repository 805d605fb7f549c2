// schleifenlauf FALL: the game loop on the demo installation from a new
// game's first turn, with a town view that stands for the players. The
// case prepares the world at the first turn:
//   kerker       the merchant's standing with his home town falls to -150 and
//                with its land to -101; he stays a day in the roads, so that
//                the next turn finds him below -100;
//   gnade        the same with the town alone, while England holds him above
//                100 and he sails under the English flag;
//   schiffbruch  the merchant loses every ship and sails for another town;
//   schiffbruch2 the same with a second merchant, who waits in port;
//   ausloeser    in the first turn a transaction asks the quest triggers
//                first, as the tavern's hire does: the check begins a quest
//                that pays the merchant 500, the transaction hires a sailor,
//                and the last save point is written as the autosave, as a
//                close does; then the view ends the game;
//   ausloeser_geld the same, the transaction taking 200 of that cash.
// A merchant whose turn comes again waits a day in the roads, until the case
// is over: the prison served, the rescued merchant in London, the wrecked
// one out of the game; then the town view ends the game.
// Where the case hangs on a draw (the wreck's, the pardon's), the harness
// sets the generator back to its seed before every poll of the mouse on the
// days that lead to it, so that the seed alone decides it.
// Every change of a merchant's record, every picture and every turn goes to
// zustand.txt, a line each of "name key=value ..."; the transaction's line
// "Geschaeft" his cash and sailors before it.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "game/programm.h"
#include "game/spielschleife.h"
#include "host/host.h"
#include "oberflaeche/ortstabelle.h"
#include "regeln/buchhaltung.h"
#include "regeln/handel.h"
#include "regeln/neuesspiel.h"
#include "regeln/schleifenregeln.h"
#include "regeln/titel.h"
#include "town/stadtansicht.h"
#include "welt/datendateien.h"
#include "welt/questzustand.h"
#include "welt/rechnen.h"
#include "welt/welt.h"
#include "spielgrundlage.h"

namespace {

FILE* Zustand = nullptr;
std::string Fall;
int Menschen = 1;
bool Begnadigt = false;

void Zeile(const char* text) {
  std::fputs(text, Zustand);
  std::fputc('\n', Zustand);
  std::fflush(Zustand);
}


// The merchant's record as one line; his standing and renown in the town
// he is in, and with its land.
std::string Satz(int p) {
  const SpielerSatz& s = Spieler[p];
  const int o = s.Ort;
  const int land = IstStadt(o) ? Stadt[o].Land : 0;
  char z[400];
  std::snprintf(z, sizeof z,
                "S%d tag=%d ort=%d ziel=%d reise=%d kerker=%d reede=%d verurteilt=%d gnade=%d gerettet=%d "
                "geld=%d art=%d flagge=%d frist=%d schiffe=%d ansehen=%d bekannt=%d land=%d landerh=%d "
                "stadterh=%d tribunal=%d",
                p, SpielDatum.Datumszahl, o, s.Ziel, s.Reisetage, IstStadt(o) ? s.Kerker[o] : 0, IstStadt(o) ? s.Reedezeit[o] : 0,
                s.Verurteilt, Begnadigung[p], Gerettet[p], s.Geld, s.Spielerart, s.Zustand, s.Mannschaftsfrist,
                s.AktiveSchiffe, IstStadt(o) ? Stadt[o].AnsehenStadt[p] : 0,
                IstStadt(o) ? Stadt[o].Bekanntheit[p] : 0, s.Landespunkte[land], s.LandErholung[land],
                IstStadt(o) ? s.StadtErholung[o] : 0, QuestZustand.Tagesflags[p][15]);
  return z;
}

// The draw the case hangs on comes on these days.
bool WuerfelFest() {
  const SpielerSatz& s = Spieler[0];
  if (Fall == "gnade") return s.Verurteilt == 1 && !Begnadigt;
  if (Fall.rfind("schiffbruch", 0) == 0) return s.AktiveSchiffe == 0 && s.Spielerart == 0 && Gerettet[0] == 0;
  return false;
}

// A mouse-poll hook: the trace, and the generator held at its seed.
void Spur() {
  static std::string saetze[AnzahlMenschensitze];
  static char bild[25] = "";
  if (std::strcmp(bild, AktuellerBildschirm.Bildname) != 0) {
    std::snprintf(bild, sizeof bild, "%s", AktuellerBildschirm.Bildname);
    char z[80];
    std::snprintf(z, sizeof z, "Bild name=%s tag=%d", bild[0] != '\0' ? bild : "-", SpielDatum.Datumszahl);
    Zeile(z);
  }
  for (int p = 0; p < Menschen; ++p) {
    const std::string satz = Satz(p);
    if (satz == saetze[p]) continue;
    saetze[p] = satz;
    Zeile(satz.c_str());
  }
  if (Begnadigung[0] == 1) Begnadigt = true;
  if (WuerfelFest()) host::srand(0);
}

// The wrecked merchants' voyage: from Amsterdam, bound for Hamburg, so
// that the rescue turns them towards London.
constexpr int Abfahrt = 0;
constexpr int Reiseziel = 1;

void Versetze(int p) {
  SpielerSatz& s = Spieler[p];
  s.Ort = s.Ziel = Abfahrt;
  for (SchiffsDaten& schiff : s.Schiffe) schiff.Liegeort = Abfahrt;
}

// Every ship lost.
void Schiffbruch(int p) {
  SpielerSatz& s = Spieler[p];
  for (SchiffsDaten& schiff : s.Schiffe) {
    schiff = SchiffsDaten{};
    schiff.Typ = KeinSchiff;
  }
  for (int g = 0; g < AnzahlWaren; ++g) s.Ladung[g] = 0;
  s.AktiveSchiffe = 0;
  BerechneLadung(p);
  AktuelleStadt = Reiseziel;
}

// The standings that send the merchant to prison at his first turn.
void Verurteile(int stadt) {
  SpielerSatz& s = Spieler[0];
  Stadt[stadt].AnsehenStadt[0] = -150;
  Stadt[stadt].Bekanntheit[0] = 60;
  s.StadtErholung[stadt] = 0;
  if (Fall == "kerker") {
    s.Landespunkte[Stadt[stadt].Land] = -101;
    s.LandErholung[Stadt[stadt].Land] = 0;
  } else {
    s.Landespunkte[1] = 150;
    s.Zustand = 1;
  }
}

// The prisoner's next turn comes after the term.
bool Vorbei() {
  if (Fall == "schiffbruch") return AktuelleStadt == London;
  if (Fall == "schiffbruch2") return Spieler[0].Spielerart == 1;
  return true;
}

}  // namespace

namespace {

void GeschaeftNachDemAusloeser(int p) {
  SpielerSatz& s = Spieler[p];
  char z[80];
  std::snprintf(z, sizeof z, "Geschaeft geld=%d matrosen=%d", s.Geld, s.Schiffe[0].Matrosen);
  Zeile(z);
  MerkeGeschaeftsbeginn();
  QuestZustand.Status = 1;
  s.Geld += 500;
  MerkeAusloeserGeprueft();
  ++s.Schiffe[0].Matrosen;
  if (Fall == "ausloeser_geld") s.Geld -= 200;
  MerkeGeschaeftsende();
  SpeichereSpeicherpunkt();
}

}  // namespace

int Stadtansicht(int stadt) {
  static int zuege[AnzahlMenschensitze];
  const int p = AktuellerSpieler;
  char z[80];
  std::snprintf(z, sizeof z, "Zug spieler=%d stadt=%d tag=%d", p, stadt, SpielDatum.Datumszahl);
  Zeile(z);
  Zeile(Satz(p).c_str());
  if (Fall.rfind("ausloeser", 0) == 0) {
    GeschaeftNachDemAusloeser(p);
    return 2;
  }
  if (zuege[p]++ == 0 && p == 0 && Fall.rfind("schiffbruch", 0) == 0) {
    Schiffbruch(0);
    return 1;
  }
  if (Vorbei() || zuege[p] > 20) return 2;
  Spieler[p].Reedezeit[stadt] = 1;
  return 1;
}

int main(int argc, char** argv) {
  host::start(argc, argv);
  Fall = argc > 1 ? argv[1] : "";
  Menschen = Fall == "schiffbruch2" ? 2 : 1;
  Zustand = std::fopen("zustand.txt", "w");
  StarteSpielgrundlage();
  // The start order of the program from the towns on.
  for (int t = 0; t < AnzahlStaedte; ++t) InitStadt(t);
  LiesWarenjahr();
  LoescheNachrichten();
  RichteNeuesSpielEin(Menschen, true);
  AnzahlMenschen = Menschen;
  if (Fall.rfind("schiffbruch", 0) == 0) {
    for (int p = 0; p < Menschen; ++p) Versetze(p);
  } else if (Fall == "kerker" || Fall == "gnade") {
    Verurteile(Spieler[0].Ort);
  }
  AktuellerSpieler = 0;
  AktuelleStadt = Spieler[0].Ort;
  NeuerSpielerWartet = PruefeSpielerZustand();
  InitTitel();
  NeuerMausHook(Spur);
  Spielschleife();
  Zeile("Ende");
  Zeile(Satz(0).c_str());
  std::fclose(Zustand);
  ExitModul();
  host::exit(0);
}
