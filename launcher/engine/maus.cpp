#include "launcher/engine/maus.h"

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/mauszeiger.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "launcher/engine/modul.h"

namespace {

constexpr int kTreiberX = 2559, kTreiberY = 2047, kBildX = 639, kBildY = 479;

MausHookAlt hookAlt = nullptr;

}  // namespace

int InitMausAlt() {
  MausDaten& m = Mauszustand;
  m = MausDaten{};
  m.bereichX = kTreiberX + 1;
  m.bereichY = kTreiberY + 1;
  if (int fehler = StarteMausTreiber(MausEreignisAlt)) return fehler;
  MausTreiber(7, 0, kTreiberX + 1);
  MausTreiber(8, 0, kTreiberY + 1);
  MausTreiber(4, (kTreiberX + 1) / 2 - 1, (kTreiberY + 1) / 2 - 1);
  MausTreiber(0x0F, 4, 4);
  m.knoepfe = 0;
  m.x = m.gezeichnetX = kBildX / 2;
  m.y = m.gezeichnetY = kBildY / 2;
  m.sichtbar = 1;
  host::mouse_set_handler(0x1F, MausEreignisAlt);
  m.gestartet = 1;
  SetzeStandardMaus();
  return 0;
}

void MausEreignisAlt(uint16_t ereignisse, uint16_t knoepfe, int16_t x, int16_t y) {
  NimmMausEreignis(ereignisse, knoepfe, x * kBildX / kTreiberX, y * kBildY / kTreiberY, false);
}

int MausAbfrageAlt() {
  // The loop that polls waits here, so time moves on and input arrives.
  host::idle();
  MausDaten& m = Mauszustand;
  SchliessenWennVerlangt();
  if (Modulzustand.abbruch) FehlerAbbruchAlt("ProgrammAbbruch");
  if (m.x != m.gezeichnetX || m.y != m.gezeichnetY) {
    LoescheMaus();
    ZeichneMaus();
  }
  if (hookAlt) hookAlt();
  ScrollAmRand();
  return m.knoepfe;
}

MausHookAlt TauscheMausHook(MausHookAlt hook) {
  MausHookAlt alt = hookAlt;
  hookAlt = hook;
  return alt;
}

int MausKnoepfe() { return MausAbfrageAlt() & 3; }

void MausAnAlt() {
  if (Mauszustand.sichtbar) return;
  Mauszustand.sichtbar = 1;
  ZeichneMaus();
}

void MausAusAlt() {
  if (!Mauszustand.sichtbar) return;
  LoescheMaus();
  Mauszustand.sichtbar = 0;
}

void SetzeMausBrushAlt(Brushsatz* satz, uint8_t* hintergrund) {
  if (hintergrund) SetzeMausAusBrush(satz, 0, hintergrund);
}
