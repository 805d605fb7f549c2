#include "engine/platform/maus.h"

#include <algorithm>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/brush.h"
#include "engine/platform/modul.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/zeit.h"
#include "host/host.h"

MausDaten Mauszustand;
int MausMulX = 4, MausMulY = 4;
void (*MausHookListe[kMausHooks])() = {ScrollAmRand};

namespace {

constexpr int kPfeilZellen = kStandardBreite * kStandardHoehe;  // 870

// The arrow: 0 first colour, 1 second colour, '.' transparent.
constexpr const char* kPfeil[kStandardHoehe] = {
    "0.............................", "00............................", "010...........................",
    "0110..........................", "01110.........................", "011110........................",
    "0111110.......................", "01111110......................", "011111110.....................",
    "0111111110....................", "01111111110...................", "011111111110..................",
    "0111111111110.................", "01111111111110................", "011111111111110...............",
    "0111111111111110..............", "01111111110000000.............", "0111101110....................",
    "01110.01110...................", "0110...0110...................", "010....01110..................",
    "00......0110..................", "0.......01110.................", ".........01110................",
    ".........01110................", "..........01110...............", "..........0100................",
    "...........0..................", "..............................",
};

uint8_t pfeilBild[kPfeilZellen];
uint8_t pfeilRetten[kPfeilZellen];
std::vector<uint8_t> brushRetten;

// Where the cursor was drawn, in window coordinates.
int rettX = 0, rettY = 0;

// The event handler the start installs, locked with the mouse state.
host::MouseHandler ereignisRoutine = MausEreignis;

void Sperre(bool an) {
  auto f = an ? host::dpmi_lock : host::dpmi_unlock;
  f(reinterpret_cast<uintptr_t>(ereignisRoutine), 4096);
  f(reinterpret_cast<uintptr_t>(&Mauszustand), sizeof Mauszustand);
}

void SetzeTreiberBereich() {
  MausTreiber(7, 0, static_cast<uint16_t>(Mauszustand.bereichX - 1));
  MausTreiber(8, 0, static_cast<uint16_t>(Mauszustand.bereichY - 1));
}

// The window rectangle of the cursor image; false when nothing is drawn.
bool CursorOrt(int& x, int& y) {
  if (!Mauszustand.sichtbar || !Mauszustand.bild) return false;
  x = Mauszustand.x;
  y = Mauszustand.y;
  if (x >= Mauszustand.virtBreite || y >= Mauszustand.virtHoehe) return false;
  if (NurFensterImVideospeicher()) x = std::max(x - Seitenzustand.scrollX, 0);
  x += Mauszustand.hotX;
  y += Mauszustand.hotY;
  return true;
}

// Runs a transfer on the page on screen (or the drawing page), with the
// whole page as the clip rectangle.
template <class F>
void AufSeite(bool zeichenSeite, F&& f) {
  ZeichenzielDaten ziel = Zeichenziel;
  BildschirmmasseDaten masse = Bildschirmmasse;
  if (!zeichenSeite) {
    Zeichenziel.speicher = 0;
    Zeichenziel.videoOffset = 0;
    if (Modulzustand.zweiSeiten && Bildschirmmasse.virtBreite <= Bildschirmmasse.sichtBreite) {
      Zeichenziel.videoOffset = static_cast<uint32_t>(Seitentabelle[Seitenzustand.sichtSeite].offset);
    }
  }
  SetzeClipRechteck(0, 0, Bildschirmmasse.virtBreite, Bildschirmmasse.virtHoehe);
  f(Zeichenziel.basis);
  Bildschirmmasse.clipLinks = masse.clipLinks;
  Bildschirmmasse.clipOben = masse.clipOben;
  Bildschirmmasse.clipRechts = masse.clipRechts;
  Bildschirmmasse.clipUnten = masse.clipUnten;
  Zeichenziel = ziel;
}

void Zeichne(bool zeichenSeite) {
  int x, y;
  if (!CursorOrt(x, y)) return;
  Mauszustand.gezeichnetX = Mauszustand.x;
  Mauszustand.gezeichnetY = Mauszustand.y;
  Mauszustand.gezeichnet = 1;
  rettX = x;
  rettY = y;
  AufSeite(zeichenSeite, [&](uint8_t* basis) {
    KopiereSeiteInPuffer(basis, Mauszustand.retten, x, y, Mauszustand.breite, Mauszustand.hoehe);
    KopiereMaskiert(Mauszustand.bild, basis, x, y, Mauszustand.breite, Mauszustand.hoehe, Mauszustand.schluessel);
  });
}

// Whether clock value a lies before b.
bool Frueher(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace

host::RealRegs MausTreiber(uint16_t ax, uint16_t cx, uint16_t dx) {
  host::RealRegs r;
  r.eax = ax;
  r.ecx = cx;
  r.edx = dx;
  host::int86(0x33, r);
  return r;
}

int StarteMausTreiber(void (*routine)(uint16_t, uint16_t, int16_t, int16_t)) {
  uint32_t vektor = host::get_rm_vector(0x33);
  if (vektor == 0) return -1;
  if (host::peek8((vektor >> 16) * 16 + (vektor & 0xFFFF)) == 0xCF) return -2;
  if ((MausTreiber(0).eax & 0xFFFF) == 0) return -3;
  ereignisRoutine = routine;
  Sperre(true);
  host::RealRegs info = MausTreiber(0x24);
  Mauszustand.version = static_cast<uint8_t>(info.ebx >> 8);
  Mauszustand.typ = static_cast<uint8_t>(info.ecx >> 8);
  return 0;
}

int InitMaus() {
  if (Mauszustand.gestartet) {
    MausTreiber(0);
  } else {
    Mauszustand = MausDaten{};
    int breite = Modulzustand.modus320 ? 320 : 640, hoehe = Modulzustand.modus320 ? 200 : 480;
    Mauszustand.logBreite = Mauszustand.virtBreite = breite;
    Mauszustand.logHoehe = Mauszustand.virtHoehe = hoehe;
    Mauszustand.bereichX = breite * MausMulX;
    Mauszustand.bereichY = hoehe * MausMulY;
    if (int fehler = StarteMausTreiber(MausEreignis)) return fehler;
  }
  SetzeTreiberBereich();
  MausTreiber(4, static_cast<uint16_t>(Mauszustand.bereichX / 2), static_cast<uint16_t>(Mauszustand.bereichY / 2));
  MausTreiber(0x0F, 4, 4);
  Mauszustand.knoepfe = 0;
  Mauszustand.x = Mauszustand.gezeichnetX = Mauszustand.virtBreite / 2;
  Mauszustand.y = Mauszustand.gezeichnetY = Mauszustand.virtHoehe / 2;
  Mauszustand.sichtbar = 1;
  host::mouse_set_handler(0x1F, MausEreignis);
  if (!Mauszustand.gestartet) {
    SetzeStandardMaus();
    Mauszustand.gestartet = 1;
  }
  return 0;
}

void ExitMaus() {
  if (!Mauszustand.gestartet) return;
  host::mouse_set_handler(0, nullptr);
  MausTreiber(0);
  LoescheMaus();
  Mauszustand.sichtbar = 0;
  Sperre(false);
  Mauszustand.gestartet = 0;
}

void SetzeMausBereich(int breite, int hoehe) {
  Mauszustand.bereichX = breite * MausMulX;
  Mauszustand.bereichY = hoehe * MausMulY;
  Mauszustand.logBreite = Mauszustand.virtBreite = breite;
  Mauszustand.logHoehe = Mauszustand.virtHoehe = hoehe;
  SetzeTreiberBereich();
}

void MausEreignis(uint16_t ereignisse, uint16_t knoepfe, int16_t x, int16_t y) {
  const MausDaten& m = Mauszustand;
  int32_t bildX = m.bereichX > 0 ? static_cast<int32_t>(static_cast<int64_t>(x) * m.virtBreite / m.bereichX) : m.x;
  int32_t bildY = m.bereichY > 0 ? static_cast<int32_t>(static_cast<int64_t>(y) * m.virtHoehe / m.bereichY) : m.y;
  NimmMausEreignis(ereignisse, knoepfe, bildX, bildY, true);
}

void NimmMausEreignis(uint16_t ereignisse, uint16_t knoepfe, int32_t x, int32_t y, bool zaehlen) {
  MausDaten& m = Mauszustand;
  if (m.belegt) return;
  m.belegt = 1;
  m.x = x;
  m.y = y;
  m.knoepfe = knoepfe & 3;
  uint32_t jetzt = Zeitslot.uhr;
  for (int k = 0; k < 2; ++k) {
    if (ereignisse & (2 << (2 * k))) {
      m.vorherigerDruck[k] = m.letzterDruck[k];
      m.letzterDruck[k] = jetzt;
      if (zaehlen) ++m.druckZaehler[k];
    }
    if (ereignisse & (4 << (2 * k))) {
      m.vorherigesLoslassen[k] = m.letztesLoslassen[k];
      m.letztesLoslassen[k] = jetzt;
    }
  }
  if (ereignisse & 1) {
    m.vorherigeBewegung = m.letzteBewegung;
    m.letzteBewegung = jetzt;
  }
  m.belegt = 0;
}

int MausTakt() {
  MausDaten& m = Mauszustand;
  SchliessenWennVerlangt();
  if (Modulzustand.abbruch) FehlerAbbruch("ProgrammAbbruch");
  if (m.grenzeRechts >= m.grenzeLinks) {
    int32_t x = m.x, y = m.y;
    m.x = std::clamp(x, m.grenzeLinks, m.grenzeRechts);
    m.y = std::clamp(y, m.grenzeOben, std::max(m.grenzeOben, m.grenzeUnten));
  }
  if (m.x != m.gezeichnetX || m.y != m.gezeichnetY) {
    LoescheMaus();
    ZeichneMaus();
  }
  // A hook that polls the mouse itself (a wait) does not run the hooks again.
  if (!m.imTakt) {
    m.imTakt = 1;
    for (auto* hook : MausHookListe) {
      if (hook) hook();
    }
    m.imTakt = 0;
  }
  return m.knoepfe;
}

int MausAbfrage() {
  host::idle();
  if (!Mauszustand.gestartet) return 0;
  return MausTakt();
}

void MausAn() {
  if (!Mauszustand.gestartet || Mauszustand.sichtbar) return;
  Mauszustand.sichtbar = 1;
  ZeichneMaus();
}

void MausAus() {
  if (!Mauszustand.gestartet || !Mauszustand.sichtbar) return;
  LoescheMaus();
  Mauszustand.sichtbar = 0;
}

int MausX() { return static_cast<int>(static_cast<int64_t>(Mauszustand.x) * Mauszustand.logBreite / Mauszustand.virtBreite); }

int MausY() { return static_cast<int>(static_cast<int64_t>(Mauszustand.y) * Mauszustand.logHoehe / Mauszustand.virtHoehe); }

void SetzeMaus(int x, int y) {
  MausDaten& m = Mauszustand;
  if (!m.gestartet) return;
  m.x = x;
  m.y = y;
  MausTreiber(4, static_cast<uint16_t>(static_cast<int64_t>(x) * m.bereichX / m.logBreite),
          static_cast<uint16_t>(static_cast<int64_t>(y) * m.bereichY / m.logHoehe));
}

int MausImRechteck(int x, int y, int breite, int hoehe) {
  int mx = MausX(), my = MausY();
  return mx >= x && mx <= x + breite - 1 && my >= y && my <= y + hoehe - 1;
}

void SetzeMausGrenzen(int links, int oben, int rechts, int unten) {
  Mauszustand.grenzeLinks = links;
  Mauszustand.grenzeOben = oben;
  Mauszustand.grenzeRechts = rechts;
  Mauszustand.grenzeUnten = unten;
}

void SetzeMausBrush(Brushsatz* satz, int index) {
  if (!satz || index < 0 || index >= BrushAnzahl(satz)) return;
  SetzeMausAusBrush(satz, index, nullptr);
}

void SetzeMausAusBrush(Brushsatz* satz, int index, uint8_t* retten) {
  uint8_t* pixel = nullptr;
  int breite = 0, hoehe = 0;
  uint8_t schluessel = 0;
  int32_t info[4] = {-1, -1, 0, 0};
  if (!GetBrushData(satz, index, &pixel, &breite, &hoehe, &schluessel) || !GetBrushInfo(satz, index, info)) return;
  LoescheMaus();
  if (!retten) {
    brushRetten.assign(static_cast<size_t>(breite) * hoehe, 0);
    retten = brushRetten.data();
  }
  MausDaten& m = Mauszustand;
  m.hotX = static_cast<int16_t>(info[2]);
  m.hotY = static_cast<int16_t>(info[3]);
  m.breite = static_cast<int16_t>(breite);
  m.hoehe = static_cast<int16_t>(hoehe);
  m.schluessel = schluessel;
  m.bild = pixel;
  m.retten = retten;
  m.standard = 0;
  ZeichneMaus();
}

void SetzeStandardMaus() {
  MausDaten& m = Mauszustand;
  if (m.breite > 0) LoescheMaus();
  m.bild = pfeilBild;
  m.retten = pfeilRetten;
  m.hotX = m.hotY = 0;
  m.breite = kStandardBreite;
  m.hoehe = kStandardHoehe;
  m.standard = 1;
  BaueStandardMaus(Farbe(0), Farbe(1));
  ZeichneMaus();
}

int BaueStandardMaus(int erste, int zweite) {
  if (!Mauszustand.standard) return 0;
  // The key colour is one that neither colour of the arrow uses.
  int schluessel = 255;
  for (int kandidat : {255, 0, 1, 2}) {
    if (kandidat != erste && kandidat != zweite) {
      schluessel = kandidat;
      break;
    }
  }
  Mauszustand.schluessel = static_cast<uint8_t>(schluessel);
  for (int y = 0; y < kStandardHoehe; ++y) {
    for (int x = 0; x < kStandardBreite; ++x) {
      char zelle = kPfeil[y][x];
      pfeilBild[y * kStandardBreite + x] =
          static_cast<uint8_t>(zelle == '0' ? erste : zelle == '1' ? zweite : schluessel);
    }
  }
  return kPfeilZellen;
}

MausHook NeuerMausHook(MausHook hook) {
  if (SucheMausHook(hook) >= 0) return hook;
  for (auto& platz : MausHookListe) {
    if (!platz) {
      platz = hook;
      return hook;
    }
  }
  return nullptr;
}

void LoescheMausHook(MausHook hook) {
  int i = SucheMausHook(hook);
  if (i >= 0) MausHookListe[i] = nullptr;
}

int SucheMausHook(MausHook hook) {
  for (int i = 0; i < kMausHooks; ++i) {
    if (MausHookListe[i] == hook) return i;
  }
  return -1;
}

void SetzeDoppelklick(int intervall, int knoepfe) {
  MausDaten& m = Mauszustand;
  if (knoepfe == 0) {
    m.doppelMaske = 0;
    return;
  }
  host::cli();
  for (int k = 0; k < 2; ++k) {
    if (!(knoepfe & (1 << k))) continue;
    m.vorherigerDruck[k] = m.letzterDruck[k];
    m.doppelIntervall[k] = intervall;
  }
  m.doppelMaske |= knoepfe & 3;
  host::sti();
  PruefeDoppelklick(knoepfe);
}

int PruefeDoppelklick(int knoepfe) {
  MausDaten& m = Mauszustand;
  int ergebnis = 0;
  host::cli();
  for (int k = 0; k < 2 && !ergebnis; ++k) {
    int andere = 1 - k;
    if ((knoepfe & m.doppelMaske & (1 << k)) &&
        static_cast<int32_t>(m.letzterDruck[k] - m.vorherigerDruck[k]) < m.doppelIntervall[k] &&
        Frueher(m.letzterDruck[andere], m.vorherigerDruck[k])) {
      m.vorherigerDruck[k] = m.letzterDruck[k] - static_cast<uint32_t>(m.doppelIntervall[k]);
      ergebnis = 1;
    }
  }
  host::sti();
  return ergebnis;
}

void SetzeMausWiederholung(int intervall, int knoepfe) { SetzeDoppelklick(intervall, knoepfe); }

int PruefeMausWiederholung(int knoepfe) { return PruefeDoppelklick(knoepfe); }

void SetzeMausHaltezeit(int zeit, int knoepfe) {
  MausDaten& m = Mauszustand;
  if (knoepfe == 0) {
    m.halteMaske = 0;
    return;
  }
  for (int k = 0; k < 2; ++k) {
    if (!(knoepfe & (1 << k))) continue;
    m.vorherigerDruck[k] = m.letzterDruck[k];
    m.haltezeit[k] = zeit;
  }
  m.halteMaske |= knoepfe & 3;
}

int PruefeMausHaltezeit(int knoepfe) {
  MausDaten& m = Mauszustand;
  int ergebnis = 0;
  host::cli();
  uint32_t jetzt = Zeitslot.uhr;
  for (int k = 0; k < 2 && !ergebnis; ++k) {
    int andere = 1 - k;
    if ((knoepfe & m.halteMaske & (1 << k)) &&
        static_cast<int32_t>(jetzt - m.letzterDruck[k]) >= m.haltezeit[k] &&
        !Frueher(m.letzterDruck[k], m.letztesLoslassen[k]) && Frueher(m.letzterDruck[andere], m.letzterDruck[k])) {
      m.letztesLoslassen[k] = m.letzterDruck[k] + 1;
      ergebnis = 1;
    }
  }
  host::sti();
  return ergebnis;
}

void HoleMausKlickZahl(int* links, int* rechts) {
  if (links) *links = Mauszustand.druckZaehler[0];
  if (rechts) *rechts = Mauszustand.druckZaehler[1];
}

void ZeichneMaus() { Zeichne(false); }

void ZeichneMausInSeite() { Zeichne(true); }

void LoescheMaus() {
  if (!Mauszustand.sichtbar || !Mauszustand.gezeichnet) return;
  Mauszustand.gezeichnet = 0;
  AufSeite(false, [&](uint8_t* basis) {
    KopierePufferInSeite(Mauszustand.retten, basis, rettX, rettY, Mauszustand.breite, Mauszustand.hoehe);
  });
}
