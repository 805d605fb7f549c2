// The screens the game rules call, answered without a screen for the world
// run: messages are counted (and printed when asked), every question is
// answered no, no key waits and no ship waits to be handed over.
#include "tools/weltlauf/ohne_bildschirm.h"

#include <cstdio>

#include "game/sturmbild.h"
#include "quest/platzhalter.h"
#include "town/dialog.h"
#include "town/ortstabelle.h"
#include "town/schiffsuebergabe.h"
#include "town/tastenkuerzel.h"
#include "town/werftmeldungen.h"

namespace {

void Zeige(const char* art, const char* text) {
  ++Bildschirmmeldungen;
  if (MeldungenZeigen) {
    std::printf("%s: %s\n", art, text);
  }
}

}  // namespace

void ZeigeMeldung(const char* text) { Zeige("Meldung", text); }
void ZeigeMeldungNr(int nummer) { Zeige("Meldung", std::to_string(nummer).c_str()); }

uint8_t FrageJaNeinWert(const char* text, uint8_t* antwort) {
  Zeige("Frage", text);
  if (antwort != nullptr) {
    *antwort = 0;
  }
  return 0;
}

void ZeigeBaumaterialFehlt(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { Zeige("Werft", "Baumaterial"); }
void ZeigeWerftMeldungWG0003() { Zeige("Werft", "WG0003"); }
void ZeigeWerftAuftrag(int) { Zeige("Werft", "Auftrag"); }
void ZeigeWerftMeldungWG0005() { Zeige("Werft", "WG0005"); }
void ZeigeDockMeldung(int, int, int) { Zeige("Werft", "Dock"); }
void ZeigeWerftMeldungWG0008() { Zeige("Werft", "WG0008"); }
void ZeigeWerftMeldungWG0009() { Zeige("Werft", "WG0009"); }
void ZeigeWerftMeldungWG0010() { Zeige("Werft", "WG0010"); }

void UebernehmeSchiff(int) {}
void LadeKajueteSzene(int, int) {}
void ErsetzePlatzhalter(char*) {}
void ZeigeSturm(int spieler, int staerke) {
  Zeige("Sturm", (std::to_string(spieler) + " " + std::to_string(staerke)).c_str());
}
int HoleTastenCode() { return 0; }
