// The battle's sprite and sound tables on arbitrary bytes: a sprite file
// that the table takes must be drawable as every part of a ship at every
// zoom, placed by anchors and recoloured, and given back whole; a sound
// file is read or refused.
#include <cstddef>
#include <cstdint>

#include "battle/objects/schlachtobjekt.h"
#include "battle/objects/schlachttabellen.h"
#include "engine/graphics/brush.h"
#include "engine/sound/sound.h"
#include "engine/platform/speicher.h"
#include "fuzz_eingabe.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  RichteZeichenflaecheEin();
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
  if (LadeWavSample("kanonef1.sss", &proben, &laenge, &rate, &kanaele, &bits)) SpeicherFrei(proben);
  return 0;
}
