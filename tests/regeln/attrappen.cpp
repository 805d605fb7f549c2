/*
 * Points the display and input callbacks in Anzeige at local functions, so that rules under test
 * run without a screen. Most callbacks turn their arguments into one line of Protokoll, in call
 * order, which lets a test compare the exact sequence. Questions and key reads take their result
 * from the front of Antworten and Tasten. The table is filled during static initialisation, while
 * Zuruecksetzen empties the shared log, queues and counter between uses.
 */
#include "attrappen.h"

#include <cstdio>

#include "regeln/anzeige.h"
#include "welt/texte.h"

namespace attrappe {

void Zuruecksetzen() {
  Protokoll.clear();
  Antworten.clear();
  Tasten.clear();
  Schiffsuebergaben = 0;
}

bool Enthaelt(const std::string& anfang) {
  for (const std::string& zeile : Protokoll) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test; an empty text matches the first logged line.
    if (zeile.rfind(anfang, 0) == 0) {
      return true;
    }
  }
  return false;
}

namespace {

void Schreibe(const std::string& zeile) { Protokoll.push_back(zeile); }

int Naechste(std::deque<int>& schlange) {
  if (schlange.empty()) {
    return 0;
  }
  const int wert = schlange.front();
  schlange.pop_front();
  return wert;
}

}  // namespace
}  // namespace attrappe

namespace {

using attrappe::Schreibe;

void ZeigeMeldung(const char* text) { Schreibe(std::string("Meldung: ") + text); }

void ZeigeMeldungNr(int n) { Schreibe("MeldungNr: " + std::to_string(n)); }

uint8_t FrageJaNeinWert(const char* text, uint8_t* antwort) {
  // Any nonzero scripted answer counts as yes and becomes 1; the same value is returned and, if
  // antwort is not null, stored there.
  const uint8_t ja = attrappe::Naechste(attrappe::Antworten) != 0 ? 1 : 0;
  Schreibe(std::string("Frage: ") + text);
  if (antwort != nullptr) {
    *antwort = ja;
  }
  return ja;
}

void ZeigeBaumaterialFehlt(int32_t fehlt7, int32_t fehlt12, int32_t fehlt20, int32_t fehlt10, int32_t fehlt8,
                           int32_t fehltGeld) {
  // Six numbers of at most 11 characters, 5 spaces and the 13-character prefix make 84, well
  // within the buffer.
  char zeile[200];
  std::snprintf(zeile, sizeof zeile, "Baumaterial: %d %d %d %d %d %d", fehlt7, fehlt12, fehlt20, fehlt10, fehlt8,
                fehltGeld);
  Schreibe(zeile);
}

void ZeigeWerftMeldungWG0003() { Schreibe("Werft: WG0003"); }
void ZeigeWerftAuftrag(int spieler) { Schreibe("Werft: Auftrag " + std::to_string(spieler)); }
void ZeigeWerftMeldungWG0005() { Schreibe("Werft: WG0005"); }
// The second argument is not logged, so calls that differ only in it give the same line.
void ZeigeDockMeldung(int stadt, int, int dock) {
  Schreibe("Werft: Dock " + std::to_string(stadt) + " " + std::to_string(dock));
}
void ZeigeWerftMeldungWG0008() { Schreibe("Werft: WG0008"); }
void ZeigeWerftMeldungWG0009() { Schreibe("Werft: WG0009"); }
void ZeigeWerftMeldungWG0010() { Schreibe("Werft: WG0010"); }

void UebernehmeSchiff(int) { ++attrappe::Schiffsuebergaben; }

void LadeKajueteSzene(int bild, int stadt) {
  Schreibe("Kajuete: " + std::to_string(bild) + " " + std::to_string(stadt));
}

// Logs the text but leaves it unchanged, so placeholders still show in a message that follows.
void ErsetzePlatzhalter(char* text) { Schreibe(std::string("Platzhalter: ") + text); }

void ZeigeSturm(int spieler, int staerke) {
  Schreibe("Sturm: " + std::to_string(spieler) + " " + std::to_string(staerke));
}

int HoleTastenCode() { return attrappe::Naechste(attrappe::Tasten); }

// The rules in these tests show and ask through the recording stand-ins.
const bool gesetzt = [] {
  Anzeige.ZeigeMeldung = ZeigeMeldung;
  Anzeige.ZeigeMeldungNr = ZeigeMeldungNr;
  Anzeige.FrageJaNeinWert = FrageJaNeinWert;
  Anzeige.ZeigeBaumaterialFehlt = ZeigeBaumaterialFehlt;
  Anzeige.ZeigeWerftMeldungWG0003 = ZeigeWerftMeldungWG0003;
  Anzeige.ZeigeWerftAuftrag = ZeigeWerftAuftrag;
  Anzeige.ZeigeWerftMeldungWG0005 = ZeigeWerftMeldungWG0005;
  Anzeige.ZeigeDockMeldung = ZeigeDockMeldung;
  Anzeige.ZeigeWerftMeldungWG0008 = ZeigeWerftMeldungWG0008;
  Anzeige.ZeigeWerftMeldungWG0009 = ZeigeWerftMeldungWG0009;
  Anzeige.ZeigeWerftMeldungWG0010 = ZeigeWerftMeldungWG0010;
  Anzeige.UebernehmeSchiff = UebernehmeSchiff;
  Anzeige.LadeKajueteSzene = LadeKajueteSzene;
  Anzeige.ErsetzePlatzhalter = ErsetzePlatzhalter;
  Anzeige.ZeigeSturm = ZeigeSturm;
  Anzeige.HoleTastenCode = HoleTastenCode;
  // The value itself carries nothing; initialising the constant is what runs the assignments.
  return true;
}();

}  // namespace
