/*
 * Puts a handler in front of the BIOS keyboard interrupt and reads keys from the BIOS buffer.
 * Between InitTastatur and ExitTastatur, Int9Handler trims the buffer after a key press and raises
 * Modulzustand.abbruch on Alt-X; SchliessenWennVerlangt looks at the same flag when the window was
 * closed.
 */
#include "engine/platform/tastatur.h"

#include "engine/platform/modul.h"

TastaturDaten Tastaturzustand;

namespace {

constexpr uint32_t kFlags = 0x417, kFlags2 = 0x418, kKopf = 0x41A, kEnde = 0x41C;
constexpr uint16_t kPufferAnfang = 0x1E, kPufferEnde = 0x3E;

// Locks or unlocks what the handler touches at interrupt time, since a page fault there could not
// be served.
void Sperre(bool an) {
  auto f = an ? host::dpmi_lock : host::dpmi_unlock;
  f(reinterpret_cast<uintptr_t>(&Int9Handler), 4096);
  f(reinterpret_cast<uintptr_t>(&Modulzustand.abbruch), 1);
  f(reinterpret_cast<uintptr_t>(&Tastaturzustand), sizeof Tastaturzustand);
  f(reinterpret_cast<uintptr_t>(host::lin(0x400)), 0x100);
}

}  // namespace

void SchliessenWennVerlangt() {
  // Without a closed window the flag stays raised, so Alt-X is not consumed here.
  if (!Modulzustand.abbruch || !host::window_closed() || !Modulzustand.schliessen) return;
  // The program's quit may ask first; when it goes on, the close is spent.
  Modulzustand.abbruch = 0;
  host::refuse_close();
  Modulzustand.schliessen();
}

void InitTastatur() {
  Modulzustand.abbruch = 0;
  Tastaturzustand = TastaturDaten{};
  // Locking and saving the old vector come before the installation, because the handler may run at
  // once and needs both.
  Sperre(true);
  Tastaturzustand.alterVektor = host::get_pm_vector(9);
  host::set_pm_vector(9, Int9Handler);
}

void ExitTastatur() {
  if (!Tastaturzustand.alterVektor) return;
  host::set_pm_vector(9, Tastaturzustand.alterVektor);
  Tastaturzustand.alterVektor = nullptr;
  Sperre(false);
}

void Int9Handler() {
  // A nested interrupt goes straight to the old handler and leaves the buffer alone.
  if (Tastaturzustand.belegt) {
    if (Tastaturzustand.alterVektor) Tastaturzustand.alterVektor();
    return;
  }
  Tastaturzustand.belegt = 1;
  Tastaturzustand.letzterScan = host::inp(0x60);
  if (Tastaturzustand.alterVektor) Tastaturzustand.alterVektor();
  // Bit 7 marks a release: X gives 2Dh going down and ADh coming up.
  if (!(Tastaturzustand.letzterScan & 0x80)) {
    uint16_t kopf = host::peek16(kKopf);
    if (kopf != host::peek16(kEnde)) {
      // Only the oldest unread key stays.
      uint16_t wort = host::peek16(0x400 + kopf);
      host::poke16(0x400 + kPufferAnfang, wort);
      host::poke16(kKopf, kPufferAnfang);
      // Head 1Eh and end 20h frame exactly one two-byte key word.
      host::poke16(kEnde, kPufferAnfang + 2);
      if (wort == kAltX) Modulzustand.abbruch = 1;
    }
  }
  Tastaturzustand.belegt = 0;
}

uint32_t HoleTasteUndStatus() {
  // Interrupts stay off so that the handler cannot move the head between reading and advancing it.
  host::cli();
  uint8_t f1 = host::peek8(kFlags), f2 = host::peek8(kFlags2);
  uint32_t mod = f2 & 0x73;
  if (f2 & 0x04) mod |= 0x80;
  // 417h tells that some Alt or Ctrl is down, 418h that the left one is; the right one is
  // therefore reported only while the left is up.
  if ((f1 & 0x08) && !(f2 & 0x02)) mod |= 0x08;
  if ((f1 & 0x04) && !(f2 & 0x01)) mod |= 0x04;
  uint32_t ergebnis = mod << 24 | static_cast<uint32_t>(f1) << 16;
  uint16_t kopf = host::peek16(kKopf);
  if (kopf != host::peek16(kEnde)) {
    ergebnis += host::peek16(0x400 + kopf);
    kopf = static_cast<uint16_t>(kopf + 2);
    // The buffer is a ring: 3Ch + 2 gives 3Eh, which wraps to 1Eh.
    if (kopf >= kPufferEnde) kopf = kPufferAnfang;
    host::poke16(kKopf, kopf);
  }
  host::sti();
  return ergebnis;
}

int HoleTaste() {
  if (!host::bios_key_waiting()) return 0;
  uint16_t wort = host::bios_read_key();
  uint8_t zeichen = static_cast<uint8_t>(wort);
  // Alt-X, 2D00h, has a zero low byte and so gives 2Dh, the same value as a minus sign.
  if (zeichen == 0 || zeichen == 0xE0) return wort >> 8;
  return zeichen;
}
