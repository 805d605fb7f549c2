/*
 * Turns the events of the INT 33h driver into one shared mouse state and lets the game poll it.
 * InitMaus comes first: it sets the driver's range, centres the pointer and installs MausEreignis,
 * which at interrupt time scales driver units to pixels and passes them to NimmMausEreignis. The
 * main program then polls through MausAbfrage and MausTakt, which clamp the position, redraw a
 * moved cursor and run the poll hooks. The double-click and hold checks compare the press and
 * release times that the events left in the same state.
 */
#include "engine/platform/maus.h"

#include <algorithm>

#include "engine/platform/modul.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/zeit.h"
#include "host/host.h"

MausDaten Mauszustand;
int MausMulX = 4, MausMulY = 4;
void (*MausHookListe[kMausHooks])() = {};
CursorHaken Cursorzeichnung;

namespace {

// The event handler the start installs, locked with the mouse state.
host::MouseHandler ereignisRoutine = MausEreignis;

// Locks 4096 bytes from the handler's entry and the whole state, as an event at interrupt time
// must not meet a page that is swapped out. The address comes from ereignisRoutine both times, so
// that has to be set before the lock and stay unchanged until the unlock.
void Sperre(bool an) {
  auto f = an ? host::dpmi_lock : host::dpmi_unlock;
  f(reinterpret_cast<uintptr_t>(ereignisRoutine), 4096);
  f(reinterpret_cast<uintptr_t>(&Mauszustand), sizeof Mauszustand);
}

// Functions 7 and 8 take the last reachable position, not the size: 320 pixels x 4 give a range of
// 1280 and a maximum of 1279.
void SetzeTreiberBereich() {
  MausTreiber(7, 0, static_cast<uint16_t>(Mauszustand.bereichX - 1));
  MausTreiber(8, 0, static_cast<uint16_t>(Mauszustand.bereichY - 1));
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
  // The vector holds the segment in the high word and the offset in the low one, so F000:1234 is
  // read at F1234h. An IRET there (CFh) is an empty handler, and calling it would return the
  // registers unchanged.
  if (host::peek8((vektor >> 16) * 16 + (vektor & 0xFFFF)) == 0xCF) return -2;
  if ((MausTreiber(0).eax & 0xFFFF) == 0) return -3;
  ereignisRoutine = routine;
  // The lock reads ereignisRoutine, so it follows the assignment; the error returns above leave
  // nothing locked.
  Sperre(true);
  host::RealRegs info = MausTreiber(0x24);
  Mauszustand.version = static_cast<uint8_t>(info.ebx >> 8);
  Mauszustand.typ = static_cast<uint8_t>(info.ecx >> 8);
  return 0;
}

int InitMaus() {
  // A repeated start resets the driver but keeps the sizes, bounds and click settings; a first
  // start, or one after ExitMaus, begins with a fresh state.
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
  // Drawn and current position start equal, so the first poll redraws only if the mouse has moved
  // since.
  Mauszustand.x = Mauszustand.gezeichnetX = Mauszustand.virtBreite / 2;
  Mauszustand.y = Mauszustand.gezeichnetY = Mauszustand.virtHoehe / 2;
  Mauszustand.sichtbar = 1;
  // Mask 1Fh asks for moves (1), left press and release (2, 4) and right press and release (8,
  // 16), the bits NimmMausEreignis tests. The handler goes in after the position is set, so no
  // event is overwritten by the centring.
  host::mouse_set_handler(0x1F, MausEreignis);
  if (!Mauszustand.gestartet) {
    Cursorzeichnung.standard();
    Mauszustand.gestartet = 1;
  }
  return 0;
}

void ExitMaus() {
  if (!Mauszustand.gestartet) return;
  // The handler is taken out before the memory is unlocked, so no event can run in unlocked pages.
  host::mouse_set_handler(0, nullptr);
  MausTreiber(0);
  Cursorzeichnung.loesche();
  Mauszustand.sichtbar = 0;
  Sperre(false);
  Mauszustand.gestartet = 0;
}

// Logical and virtual size become equal, so MausX and MausY then return the stored pixels
// unscaled. The stored position is not recomputed here.
void SetzeMausBereich(int breite, int hoehe) {
  Mauszustand.bereichX = breite * MausMulX;
  Mauszustand.bereichY = hoehe * MausMulY;
  Mauszustand.logBreite = Mauszustand.virtBreite = breite;
  Mauszustand.logHoehe = Mauszustand.virtHoehe = hoehe;
  SetzeTreiberBereich();
}

void MausEreignis(uint16_t ereignisse, uint16_t knoepfe, int16_t x, int16_t y) {
  const MausDaten& m = Mauszustand;
  // With 640 pixels and a range of 2560, driver position 1280 becomes 1280 x 640 / 2560 = 320.
  // Without a range the old position stays, which also avoids a division by 0.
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
  // One clock reading serves the whole event, so a press and a move reported together carry the
  // same time.
  uint32_t jetzt = Zeitslot.uhr;
  for (int k = 0; k < 2; ++k) {
    // For k = 0 the press bit is 2 and the release bit 4; for k = 1 they are 8 and 16.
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
  // Both ways of quitting are checked before any drawing or hook.
  SchliessenWennVerlangt();
  if (Modulzustand.abbruch) FehlerAbbruch("ProgrammAbbruch");
  // The bounds count only while right is not below left; the defaults 1000 and 0 therefore mean no
  // bounds.
  if (m.grenzeRechts >= m.grenzeLinks) {
    // std::clamp needs plain integers of one type, and x and y are volatile, so it works on
    // copies.
    int32_t x = m.x, y = m.y;
    // Departs: with the bottom bound above the top one y is held at the top, as a clamp into an empty range has no answer.
    m.x = std::clamp(x, m.grenzeLinks, m.grenzeRechts);
    m.y = std::clamp(y, m.grenzeOben, std::max(m.grenzeOben, m.grenzeUnten));
  }
  // The drawn position is not updated in this function; while it differs from the current one,
  // each poll erases and draws again.
  if (m.x != m.gezeichnetX || m.y != m.gezeichnetY) {
    Cursorzeichnung.loesche();
    Cursorzeichnung.zeichne();
  }
  // Departs: a hook that polls the mouse itself (a wait) does not run the hooks again, as each would run inside itself down to a stack overflow.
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
  // Runs even without a started mouse, so loops waiting on this poll still give the host its turn.
  host::idle();
  if (!Mauszustand.gestartet) return 0;
  return MausTakt();
}

// Calls do not nest: one MausAn shows the cursor again after however many MausAus.
void MausAn() {
  if (!Mauszustand.gestartet || Mauszustand.sichtbar) return;
  Mauszustand.sichtbar = 1;
  Cursorzeichnung.zeichne();
}

void MausAus() {
  if (!Mauszustand.gestartet || !Mauszustand.sichtbar) return;
  Cursorzeichnung.loesche();
  Mauszustand.sichtbar = 0;
}

int MausX() { return static_cast<int>(static_cast<int64_t>(Mauszustand.x) * Mauszustand.logBreite / Mauszustand.virtBreite); }

int MausY() { return static_cast<int>(static_cast<int64_t>(Mauszustand.y) * Mauszustand.logHoehe / Mauszustand.virtHoehe); }

// Moves the driver's pointer along with the stored position, as otherwise the next event would
// bring back the old place. With a width of 640 and a range of 2560, x = 100 is sent as 400.
void SetzeMaus(int x, int y) {
  MausDaten& m = Mauszustand;
  if (!m.gestartet) return;
  m.x = x;
  m.y = y;
  MausTreiber(4, static_cast<uint16_t>(static_cast<int64_t>(x) * m.bereichX / m.logBreite),
          static_cast<uint16_t>(static_cast<int64_t>(y) * m.bereichY / m.logHoehe));
}

// The edges are inclusive: x = 10 with breite = 5 covers 10 to 14, and a width or height of 0
// contains no point.
int MausImRechteck(int x, int y, int breite, int hoehe) {
  int mx = MausX(), my = MausY();
  return mx >= x && mx <= x + breite - 1 && my >= y && my <= y + hoehe - 1;
}

// Only stores the bounds, in virtual-screen pixels; the next MausTakt applies them. Passing links
// above rechts turns them off.
void SetzeMausGrenzen(int links, int oben, int rechts, int unten) {
  Mauszustand.grenzeLinks = links;
  Mauszustand.grenzeOben = oben;
  Mauszustand.grenzeRechts = rechts;
  Mauszustand.grenzeUnten = unten;
}

// Takes the first free place, so hooks run in the order of places, not of registration. Null
// changes nothing and returns null.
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
  // The place is emptied without moving the others, so a hook may remove itself while MausTakt
  // walks the list.
  if (i >= 0) MausHookListe[i] = nullptr;
}

int SucheMausHook(MausHook hook) {
  for (int i = 0; i < kMausHooks; ++i) {
    if (MausHookListe[i] == hook) return i;
  }
  return -1;
}

// Buttons are added to those already watched; knoepfe = 0 ends the watch for both.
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
  // Last and previous press were just made equal, and a gap of 0 can pass as a double click; this
  // call uses up that false hit.
  PruefeDoppelklick(knoepfe);
}

// Reports a double click once, if the other button was last pressed before the first of the two
// presses. With an interval of 30, presses at 100 and 120 and the other button at 90, the gap of
// 20 is a hit. Interrupts stay off so that no event changes the times between the comparisons.
int PruefeDoppelklick(int knoepfe) {
  MausDaten& m = Mauszustand;
  int ergebnis = 0;
  host::cli();
  for (int k = 0; k < 2 && !ergebnis; ++k) {
    int andere = 1 - k;
    if ((knoepfe & m.doppelMaske & (1 << k)) &&
        static_cast<int32_t>(m.letzterDruck[k] - m.vorherigerDruck[k]) < m.doppelIntervall[k] &&
        Frueher(m.letzterDruck[andere], m.vorherigerDruck[k])) {
      // Moves the previous press back until the gap equals the interval, here 120 - 30 = 90, so
      // the same pair fails the test next time.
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

// Reports a hold once per press: the button must not have been released since, and the other one
// must have been pressed earlier. With a hold time of 50 and a press at 200, the hit comes from
// clock 250 on.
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
      // Records a release one tick after the press, 201 in the example, so this press no longer
      // counts as held; the next press is later and counts again.
      m.letztesLoslassen[k] = m.letzterDruck[k] + 1;
      ergebnis = 1;
    }
  }
  host::sti();
  return ergebnis;
}

// Reading does not reset the counts, so callers compare them with earlier values. Either pointer
// may be null.
void HoleMausKlickZahl(int* links, int* rechts) {
  if (links) *links = Mauszustand.druckZaehler[0];
  if (rechts) *rechts = Mauszustand.druckZaehler[1];
}
