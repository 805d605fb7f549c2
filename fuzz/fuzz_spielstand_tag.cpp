// A save as a patch over a world half a year into a game of four, all at
// sea at the end of the year, loaded and then played as the game plays it:
// the turn's rules for the loaded player in the loaded town (the town view
// itself aside), the script variables to and from the world, then days at
// sea (the daily tick, the voyages, the arrivals and their turns in port)
// and the court's valuation. Every value the loader lets through is used as
// the game uses it, and a world whose invariants break is a finding.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_abbild.h"
#include "fuzz_eingabe.h"
#include "regeln/buchhaltung.h"
#include "regeln/handel.h"
#include "regeln/kredite.h"
#include "regeln/lager.h"
#include "regeln/schiffe.h"
#include "regeln/spielstand.h"
#include "welt/welt.h"
#include "host/host.h"
#include "quest/quest.h"
#include "tools/weltlauf/weltlauf.h"

namespace {

constexpr int Seetage = 4;

std::vector<uint8_t> Welt() {
  SchreibeKleineDaten(FuzzWurzel());
  StarteWeltlauf(4, 1);
  Verstoesse v;
  SegleInsJahresende(v);
  return SpielstandBytes();
}

void Zug() {
  const int p = AktuellerSpieler, t = AktuelleStadt;
  BerechneLadung(p);
  HoleLogikVariablen();
  PruefeWartendeDockschiffe(p, t);
  PruefeFeindschaft(p, t);
  if (Stadt[t].Warenkredit[p].Aktiv == 0) ErzeugeKreditangebot(p, t);
  if (Stadt[t].Lieferauftrag[p].Aktiv == 0) ErzeugeLieferauftrag(p, t);
  SchreibeLogikVariablen();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const std::vector<uint8_t> vorlage = Welt();
  static std::vector<uint8_t> datei;
  // Every input starts from the same draws; the load puts every saved table
  // in place, the others the days do not change.
  host::srand(1);
  InitZunftpause();
  Flicke(datei, vorlage, daten, groesse);
  if (!SpielstandAnwenden(datei.data(), datei.size()).empty()) return 0;
  Zug();
  Verstoesse v;
  SpieleSeetage(Seetage, v);
  if (!v.empty()) {
    std::fprintf(stderr, "world invariant broken: %s\n", v.front().c_str());
    __builtin_trap();
  }
  return 0;
}
