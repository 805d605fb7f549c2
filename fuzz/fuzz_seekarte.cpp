// The battle's sea-map files and the window decoder on arbitrary bytes: a
// map read from files is taken only when it covers the battle area, and
// decoding any codes over a valid line index stays inside its buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/kartenansicht.h"
#include "battle/schlachtpfade.h"
#include "fuzz_eingabe.h"

namespace {

class Fuzzmodul : public Kartenansicht {
 public:
  void DrawAnzeige() override {}
  void ZeichneObjekte() override {}
  int Objektanzahl() const override { return 0; }
  void SortObjekte(int, int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  FuzzWurzel();
  SchlachtKartenPfad.clear();
  const size_t haelfte = groesse / 2;
  LegeDatei("karte.dat", daten, haelfte);
  LegeDatei("karte.idx", daten + haelfte, groesse - haelfte);
  Fuzzmodul m;
  if (LiesSeekarte(m, "karte.dat", "karte.idx")) SetzeScrollPosition(m, 2559, 1919);

  std::vector<uint8_t> codes(daten, daten + groesse);
  if (codes.empty()) return 0;
  std::vector<uint32_t> index(Seekartenhoehe - 1);
  for (size_t i = 0; i < index.size(); ++i) index[i] = static_cast<uint32_t>((i + 1) * codes.size() / Seekartenhoehe);
  static std::vector<uint8_t> textur(640 * 480, 7);
  static std::vector<uint8_t> fenster(640 * 480);
  const int x = static_cast<int>(daten[0]) * (Seekartenbreite - 640) / 255;
  const int y = static_cast<int>(daten[groesse - 1]) * (Seekartenhoehe - 480) / 255;
  DekodiereKartenfenster(textur.data(), codes, index, x, y, Seekartenbreite, fenster.data());
  return 0;
}
