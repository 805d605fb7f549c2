// The screens the game rules call, answered without a screen for the world
// run: messages are counted (and printed when asked), every question is
// answered no; the hooks left unset mean no key waits and no ship waits to
// be handed over.
#include "tools/weltlauf/ohne_bildschirm.h"

#include <cstdio>
#include <string>

#include "regeln/anzeige.h"


namespace {

void Zeige(const char* art, const char* text) {
  ++Bildschirmmeldungen;
  if (MeldungenZeigen) {
    std::printf("%s: %s\n", art, text);
  }
}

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

void ZeigeSturm(int spieler, int staerke) {
  Zeige("Sturm", (std::to_string(spieler) + " " + std::to_string(staerke)).c_str());
}

// Set before main, so that every run of the tool and of the benchmarks that
// link it answers the rules without a screen.
const bool gesetzt = [] {
  Anzeige.ZeigeMeldungNr = ZeigeMeldungNr;
  Anzeige.ZeigeMeldung = ZeigeMeldung;
  Anzeige.FrageJaNeinWert = FrageJaNeinWert;
  Anzeige.ZeigeBaumaterialFehlt = ZeigeBaumaterialFehlt;
  Anzeige.ZeigeWerftMeldungWG0003 = ZeigeWerftMeldungWG0003;
  Anzeige.ZeigeWerftAuftrag = ZeigeWerftAuftrag;
  Anzeige.ZeigeWerftMeldungWG0005 = ZeigeWerftMeldungWG0005;
  Anzeige.ZeigeDockMeldung = ZeigeDockMeldung;
  Anzeige.ZeigeWerftMeldungWG0008 = ZeigeWerftMeldungWG0008;
  Anzeige.ZeigeWerftMeldungWG0009 = ZeigeWerftMeldungWG0009;
  Anzeige.ZeigeWerftMeldungWG0010 = ZeigeWerftMeldungWG0010;
  Anzeige.ZeigeSturm = ZeigeSturm;
  return true;
}();

}  // namespace
