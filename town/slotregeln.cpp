// The rules of the save, load and options menus, apart from their screens.
#include <cstdio>
#include <cstring>

#include "town/menues.h"
#include "regeln/spielstand.h"
#include "welt/einstellungen.h"
#include "welt/texte.h"

bool SlotBelegt(int slot) {
  return slot >= 0 && slot < AnzahlSlots &&
         std::strcmp(Slotbeschreibung[slot], Texttabelle.Lauf.Leer) != 0;
}

int Speicherslot(int gewaehlt) {
  int slot = gewaehlt;
  while (slot > 0 && !SlotBelegt(slot)) --slot;
  return slot + 1;
}

bool WeiterBlaetternErlaubt(int seite) {
  return seite >= 0 && seite < AnzahlSeiten - 1 && SlotBelegt(seite * SlotsJeSeite + SlotsJeSeite - 1);
}

unsigned AktiveOptionen(int musikstatus, int soundVerfuegbar, bool imHafen, int aktiveSpieler) {
  unsigned aktiv = 1u << 4 | 1u << 5;
  if (musikstatus == 0) aktiv |= 1u << 0;
  if (soundVerfuegbar == 1) aktiv |= 1u << 1 | 1u << 2 | 1u << 3;
  if (imHafen) {
    aktiv |= 1u << 6 | 1u << 7 | 1u << 10;
    if (aktiveSpieler > 1) aktiv |= 1u << 8;
  }
  return aktiv;
}

void TeileBeschreibung(const char* beschreibung, std::string& datum, std::string& rest) {
  const char* semikolon = std::strchr(beschreibung, ';');
  if (semikolon == nullptr) {
    datum = beschreibung;
    rest = "   ";
    return;
  }
  datum.assign(beschreibung, semikolon);
  rest = semikolon + 1;
}

namespace {

// The failed save names the slot as the player sees it in the list: its
// row, counted from the autosave's, and its page.
std::string NichtGespeichert(int slot) {
  char text[120];
  const int zeile = slot % SlotsJeSeite + 1, seite = slot / SlotsJeSeite + 1;
  std::snprintf(text, sizeof text,
                SpieltDeutsch()
                    ? "Das Spiel konnte nicht gespeichert werden; Zeile %d auf Seite %d bleibt, wie sie war."
                    : "The game could not be saved; row %d on page %d is unchanged.",
                zeile, seite);
  return text;
}

}  // namespace

// Departs: a save that cannot be written reports it and leaves the slot's description and save.dat as they were, as a listed save that does not exist loses the game.
std::string SpeichereInSlot(int slot) {
  if (slot <= 0 || slot >= AnzahlSlots || !SpeichereSpielstand(Spielstandname(slot).c_str())) {
    return NichtGespeichert(slot);
  }
  char alt[sizeof Slotbeschreibung[slot]];
  std::memcpy(alt, Slotbeschreibung[slot], sizeof alt);
  std::snprintf(Slotbeschreibung[slot], sizeof Slotbeschreibung[slot], "%s", Spielstandbeschreibung().c_str());
  if (!SchreibeSlottabelle()) {
    std::memcpy(Slotbeschreibung[slot], alt, sizeof alt);
    return SaveDatNichtGeschrieben();
  }
  return WG(324);
}
