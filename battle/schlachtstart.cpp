/*
 * Runs one sea battle from a blank screen, in real time or calculated, and gives the mouse back at
 * the end. The sound switch and the free table entries are set before either kind starts, since
 * both work on the same transfer table.
 */
#include "battle/schlachtstart.h"

#include "battle/rechenschlacht.h"
#include "battle/uebergabe.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/einstellungen.h"
#include "oberflaeche/klang.h"
#include "welt/schriften.h"
#include "welt/welt.h"

namespace {

// Both pages and the picture buffer black, the display off.
void LeereBildschirm() {
  SetzeSpielerMauszeiger(Niemand);
  Klang.StoppeKlaenge();
  MausAus();
  BildschirmAus();
  FuelleRechteck(0, 0, 640, 480, 0);
  SichereBild();
  ZeigeBild(1);
  FuelleRechteck(0, 0, 640, 480, 0);
  ZeigeBild(0);
  SetzeCursorInSeite(1);
}

void Echtzeitschlacht() {
  if (SchlachtGelaufen == 0) {
    FuehreSeeschlachtDurch();
  } else {
    Feindschwierigkeit = 0;
    FuehreSeeschlachtErneutDurch();
  }
  SchlachtGelaufen = 1;
  // Clears the free entries again after the fight, before the caller writes the fleet back.
  LeereFreieSchlachtEintraege();
  MausAus();
  ZeigeBild(0);
  ZeigeSeite(0);
  SetzeCursorInSeite(0);
}

}  // namespace

int StarteSeeschlacht() {
  ErgebnisZaehler = AnzahlSchlachtEintraege;
  SchlachtSoundAn = 0;
  // Sound needs both the player's switch at 1 and a nonzero SoundVerfuegbar; otherwise the 0 above
  // stands.
  if (Einstellungen.Geraeuschschalter == 1) SchlachtSoundAn = static_cast<int8_t>(Einstellungen.SoundVerfuegbar);
  LeereBildschirm();
  LeereFreieSchlachtEintraege();
  if (Schlachtmodus == SchlachtEchtzeit) {
    Echtzeitschlacht();
  } else {
    BerechneSeeschlacht();
  }
  MausAn();
  return 0;
}
