// The battle's sprite and sound tables on arbitrary bytes: a sprite file
// that the table takes must be drawable as every part of a ship at every
// zoom, placed by anchors and recoloured, and given back whole; a sound
// file is read or refused.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "battle/objects/schlachtobjekt.h"
#include "battle/objects/schlachttabellen.h"
#include "engine/graphics/brush.h"
#include "engine/platform/modul.h"
#include "engine/sound/sound.h"
#include "engine/platform/speicher.h"
#include "fuzz_eingabe.h"
#include "host/host.h"

namespace {

// A ship's parts: the hull sprite file in slots 0 and 1.
void ZeichneTeile(SchlachtObjekt& o) {
  static const Ankereintrag anker[120] = {};
  const int bilder = BrushAnzahl(o.Slot(0));
  for (int zoom = 0; zoom <= 4; ++zoom) {
    o.SetZoom(zoom);
    for (int bild = 0; bild < bilder && bild < 130; bild += 7) {
      o.DrawTeilBild(0, bild, 0);
      o.DrawTeilAnker(1, bild, 0, anker, anker, 0, 0, 2, 0);
      o.DrawTeilAnPunkt(1, bild, 0, 0, o.X() + bild, o.Y(), 0);
      o.DrawAuswahlrahmen(5);
      int w = 0, h = 0;
      o.GetTeilGroesse(0, w, h);
      o.IsPunktImObjekt(o.X(), o.Y());
    }
    o.DrawObjekt(0);
  }
}

// The virtual PC's heap left with `frei` bytes beyond what is in use now;
// 0 lifts the limit.
void LasseFrei(uint32_t frei) {
  if (frei == 0) {
    host::faults().heap_limit = 0;
    return;
  }
  uint8_t info[48];
  host::dpmi_free_mem_info(info);
  uint32_t ungenutzt = 0, seiten = 0;
  std::memcpy(&ungenutzt, info, 4);
  std::memcpy(&seiten, info + 12, 4);
  host::faults().heap_limit = seiten * 4096 - ungenutzt + frei;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  RichteZeichenflaecheEin();
  // The brush directory as an ini gives it: no search for Brush.cfg per input.
  Pfadtabelle[BrushPfad] = ".\\";
  LegeEingabe("2r.spr", daten, groesse);
  if (LadeTabellenBrush(0) != nullptr) {
    SchlachtObjekt o(0, 0, 320, 240, 420, 260, 3, 2);
    o.InitBrush(0, 0);
    o.InitBrush(8, 1);
    o.SetSeitenfarbe(2);
    ZeichneTeile(o);
    o.RemoveBrush(0, 0);
    o.RemoveBrush(8, 1);
    GibTabellenBrush(0);
  }
  LegeEingabe("kanonef1.sss", daten, groesse);
  uint8_t* proben = nullptr;
  int32_t laenge = 0, rate = 0, kanaele = 0, bits = 0;
  // A quarter megabyte left: a larger sample is refused for want of memory,
  // as on a small machine, and the long conversions stay fuzz_wav's.
  LasseFrei(256 << 10);
  if (LadeWavSample("kanonef1.sss", &proben, &laenge, &rate, &kanaele, &bits)) SpeicherFrei(proben);
  LasseFrei(0);
  return 0;
}
