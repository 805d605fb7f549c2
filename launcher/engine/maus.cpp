#include "launcher/engine/maus.h"

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "launcher/engine/modul.h"

namespace {

constexpr int kTreiberX = 2559, kTreiberY = 2047, kBildX = 639, kBildY = 479;

MausHookAlt hookAlt = nullptr;

void Sperre(bool an) {
  auto f = an ? host::dpmi_lock : host::dpmi_unlock;
  f(reinterpret_cast<uintptr_t>(&MausEreignisAlt), 4096);
  f(reinterpret_cast<uintptr_t>(&Mauszustand), sizeof Mauszustand);
}

void Merke(uint32_t& letzte, uint32_t& vorige, uint32_t jetzt) {
  vorige = letzte;
  letzte = jetzt;
}

}  // namespace

int InitMausAlt() {
  MausDaten& m = Mauszustand;
  m = MausDaten{};
  m.bereichX = kTreiberX + 1;
  m.bereichY = kTreiberY + 1;
  uint32_t vektor = host::get_rm_vector(0x33);
  if (vektor == 0) return -1;
  if (host::peek8((vektor >> 16) * 16 + (vektor & 0xFFFF)) == 0xCF) return -2;
  if ((MausTreiber(0).eax & 0xFFFF) == 0) return -3;
  host::RealRegs info = MausTreiber(0x24);
  m.version = static_cast<uint8_t>(info.ebx >> 8);
  m.typ = static_cast<uint8_t>(info.ecx >> 8);
  MausTreiber(7, 0, kTreiberX + 1);
  MausTreiber(8, 0, kTreiberY + 1);
  MausTreiber(4, (kTreiberX + 1) / 2 - 1, (kTreiberY + 1) / 2 - 1);
  MausTreiber(0x0F, 4, 4);
  m.knoepfe = 0;
  m.x = m.gezeichnetX = kBildX / 2;
  m.y = m.gezeichnetY = kBildY / 2;
  m.sichtbar = 1;
  host::mouse_set_handler(0x1F, MausEreignisAlt);
  Sperre(true);
  m.gestartet = 1;
  SetzeStandardMaus();
  return 0;
}

void ExitMausAlt() {
  if (!Mauszustand.gestartet) return;
  host::mouse_set_handler(0, nullptr);
  MausTreiber(0);
  LoescheMaus();
  Mauszustand.sichtbar = 0;
  Sperre(false);
  Mauszustand.gestartet = 0;
}

void MausEreignisAlt(uint16_t ereignisse, uint16_t knoepfe, int16_t x, int16_t y) {
  MausDaten& m = Mauszustand;
  if (m.belegt) return;
  m.belegt = 1;
  m.x = x * kBildX / kTreiberX;
  m.y = y * kBildY / kTreiberY;
  m.knoepfe = knoepfe & 3;
  uint32_t jetzt = Zeitslot.uhr;
  if (ereignisse & 0x02) Merke(m.letzterDruck[0], m.vorherigerDruck[0], jetzt);
  if (ereignisse & 0x08) Merke(m.letzterDruck[1], m.vorherigerDruck[1], jetzt);
  if (ereignisse & 0x04) Merke(m.letztesLoslassen[0], m.vorherigesLoslassen[0], jetzt);
  if (ereignisse & 0x10) Merke(m.letztesLoslassen[1], m.vorherigesLoslassen[1], jetzt);
  if (ereignisse & 0x01) Merke(m.letzteBewegung, m.vorherigeBewegung, jetzt);
  m.belegt = 0;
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
  uint8_t* pixel = nullptr;
  int breite = 0, hoehe = 0;
  uint8_t schluessel = 0;
  int32_t info[4] = {-1, -1, 0, 0};
  if (!hintergrund || !GetBrushData(satz, 0, &pixel, &breite, &hoehe, &schluessel) || !GetBrushInfo(satz, 0, info))
    return;
  MausDaten& m = Mauszustand;
  LoescheMaus();
  m.bild = pixel;
  m.hotX = static_cast<int16_t>(info[2]);
  m.hotY = static_cast<int16_t>(info[3]);
  m.breite = static_cast<int16_t>(breite);
  m.hoehe = static_cast<int16_t>(hoehe);
  m.schluessel = schluessel;
  m.retten = hintergrund;
  m.standard = 0;
  ZeichneMaus();
}
