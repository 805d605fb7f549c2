// A save as a patch over a world some weeks into a game of four, loaded and
// then played as the game loop plays it: the turn's rules for the loaded
// player in the loaded town (the town view itself aside), the script
// variables to and from the world, and the daily tick. Every value the
// loader lets through is used as the game uses it.
#include <cstdint>
#include <vector>

#include "fuzz_abbild.h"
#include "fuzz_eingabe.h"
#include "regeln/buchhaltung.h"
#include "regeln/handel.h"
#include "regeln/kredite.h"
#include "regeln/schiffe.h"
#include "regeln/spielstand.h"
#include "regeln/tageslauf.h"
#include "welt/welt.h"
#include "host/host.h"
#include "quest/quest.h"
#include "tools/weltlauf/weltlauf.h"

namespace {

std::vector<uint8_t> Welt() {
  SchreibeKleineDaten(FuzzWurzel());
  StarteWeltlauf(4, 1);
  Verstoesse v;
  for (int tag = 0; tag < 40; ++tag) Welttag(v);
  AktuellerSpieler = 0;
  AktuelleStadt = 2;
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
  // in place, the others the day does not change.
  host::srand(1);
  Flicke(datei, vorlage, daten, groesse);
  if (!SpielstandAnwenden(datei.data(), datei.size()).empty()) return 0;
  Zug();
  NaechsterTag();
  return 0;
}
