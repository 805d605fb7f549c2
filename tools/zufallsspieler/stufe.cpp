// zufallsspieler_stufe: a world staged for the random player, from a save
// the game wrote (the autosave of a new game), loaded and saved again
// through the game's own load and save, in the installation of the working
// directory:
//
//   zufallsspieler_stufe STAGE IN.SAV OUT.SAV
//
// The stages: hafen (the turn in port, with money to spend), werkstatt (in
// London, his warehouse's town, owning a manufactory there), werft (in
// London with money and no cargo, so that his fleet takes any ship's load;
// every ship's hull at 40 % and sails at 50 %), see (the
// player at sea, six days out), schlacht (at sea under the pirate flag,
// hunted by the town left behind: its ships attack on the first day, in a
// real-time battle), quest (December 1558 in a town where the winter news
// falls due at the turn and the tavern story waits in the tavern). The
// game continued from OUT.SAV (tools/zufallsspieler/start/weiter.txt)
// begins there. A test tool, not part of the game.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/host.h"
#include "regeln/handel.h"
#include "regeln/lager.h"
#include "regeln/matrosen.h"
#include "regeln/spielstand.h"
#include "welt/questzustand.h"
#include "welt/welt.h"

namespace {

// The player and his ships in town t.
void Verlege(int p, int t) {
  SpielerSatz& s = Spieler[p];
  for (SchiffsDaten& f : s.Schiffe) {
    if (f.Liegeort == s.Ort) f.Liegeort = static_cast<int8_t>(t);
  }
  s.Ort = s.Ziel = static_cast<int8_t>(t);
  s.Reisetage = 0;
  AktuelleStadt = static_cast<int8_t>(t);
}

// Out of his town towards another, the days still to sail; the turn goes
// straight to the days at sea.
void Segle(int p, int von, int tage) {
  Verlege(p, von);
  SpielerSatz& s = Spieler[p];
  s.Ziel = static_cast<int8_t>(von == 0 ? 5 : 0);
  s.Reisetage = tage;
  s.Fahrtzaehler = 0;
}

bool Stufe(const std::string& name) {
  const int p = AktuellerSpieler;
  SpielerSatz& s = Spieler[p];
  if (name == "hafen") {
    Verlege(p, AktuelleStadt);
    s.Geld += 20000;
  } else if (name == "werkstatt") {
    // As a quest hands one over; the day's end has put his store room right.
    Verlege(p, London);
    for (int m = 0; m < AnzahlManufakturen; ++m) {
      if (Manufaktur[m].Stadt == London && Manufaktur[m].Besitzer == Niemand) {
        UebernehmeManufaktur(p, London, m);
        break;
      }
    }
    KuerzeLagerbestaende();
    s.Geld += 50000;
  } else if (name == "werft") {
    Verlege(p, London);
    for (SchiffsDaten& f : s.Schiffe) {
      if (f.Typ == KeinSchiff) continue;
      f.RZ = 40;
      f.SZ = 50;
    }
    std::memset(s.Ladung, 0, sizeof s.Ladung);
    FuelleWarentabelle();
    BerechneLadung(p);
    s.Geld += 20000;
  } else if (name == "see") {
    Segle(p, AktuelleStadt, 6);
  } else if (name == "schlacht") {
    // A town of the four that hunt a notorious pirate.
    Segle(p, London, 12);
    s.Zustand = 2;
    s.Fahrtzaehler = 31;  // long enough at sea to be found
    Stadt[London].Bekanntheit[p] = 500;
    QuestZustand.Schlachtschalter = 1;
  } else if (name == "quest") {
    // Not London or Barcelona (the tavern story), not town 4 (the winter news).
    Verlege(p, 0);
    SpielDatum.Jahr = 1558;
    SpielDatum.Monat = 11;
    SpielDatum.Tag = 20;
    QuestZustand.Status = 0;
    QuestZustand.Fortsetzen = 0;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zufallsspieler_stufe hafen|werkstatt|werft|see|schlacht|quest IN.SAV OUT.SAV\n");
    return 2;
  }
  host::set_root(std::filesystem::current_path().string());
  const Ladeergebnis geladen = LadeSpielstand(argv[2]);
  if (!geladen.geladen) {
    std::fprintf(stderr, "zufallsspieler_stufe: %s does not load: %s\n", argv[2], geladen.meldung.c_str());
    return 1;
  }
  if (!Stufe(argv[1])) {
    std::fprintf(stderr, "zufallsspieler_stufe: no stage %s\n", argv[1]);
    return 2;
  }
  // The staged world must load as any save.
  const std::vector<uint8_t> welt = SpielstandBytes();
  const std::string meldung = SpielstandAnwenden(welt.data(), welt.size());
  if (!meldung.empty() || !SpeichereSpielstand(argv[3])) {
    std::fprintf(stderr, "zufallsspieler_stufe: %s not written: %s\n", argv[3], meldung.c_str());
    return 1;
  }
  return 0;
}
