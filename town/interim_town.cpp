// Interim town screens until their own issues build them. The places show
// their picture and return on a right click; the cabin also serves the sea
// chart (its chart hot spot and a forced place 11), so that a player can
// sail. The shipyard's messages are plain message boxes of their texts; a
// ship waiting for its owner keeps waiting.
#include "town/orte.h"

#include <cstdio>

#include "game/texte.h"

#include "game/welt.h"
#include "quest/questzustand.h"
#include "town/matrosen.h"
#include "town/ortsschleife.h"
#include "town/ortstabelle.h"
#include "town/seekarte.h"
#include "town/dialog.h"
#include "town/schiffsuebergabe.h"
#include "town/werftmeldungen.h"

namespace {

// A forced place code that the place itself will serve (the warehouse book
// of the warehouse, the options of the cabin) opens the place alone.
int32_t Nebencode = 0;

void NimmNebencode(Ortsbildschirm& o) {
  if (Nebencode != 0 && QuestZustand.Ortswechsel == 1 && QuestZustand.Ortscode == Nebencode) {
    QuestZustand.Ortswechsel = 0;
    QuestZustand.Ortscode = o.Ortscode;
  }
}

void Zeige(int32_t ortscode, int stadt, int (*laden)(int), int32_t nebencode = 0) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  Ortsbildschirm o;
  o.Ortscode = ortscode;
  o.Stadt = stadt;
  o.Laden = laden;
  Nebencode = nebencode;
  o.Vorbereiten = NimmNebencode;
  Ortsschleife(o);
}

int Bild(int bildnummer) {
  LadeSzeneOhneSperre(Ortsbild(bildnummer));
  return 0;
}

// The cabin's chart hot spot.
Klickflaeche Kajuetenflaechen[1] = {{394, 384, 196, 43, 1}};
int8_t* Kajuetenziel = nullptr;

int LadeKajuete(int stadt) {
  LadeKajueteSzene(OrtKajuetenbild, stadt);
  return 0;
}

Klickflaeche* KajuetenTabelle(int) { return Kajuetenflaechen; }

void Kartenaktion(Ortsbildschirm& o) {
  QuestZustand.Ortswechsel = 0;
  QuestZustand.Ortscode = OrtSeekarte;
  const int8_t vorher = *Kajuetenziel;
  if (PruefeAbfahrt(AktuellerSpieler) == 0) Seekarte(Kajuetenziel);
  if (*Kajuetenziel != vorher) {
    o.Ende = true;
  } else if (QuestZustand.Ortswechsel == 0) {
    QuestZustand.Ortscode = OrtKajuete;
    LadeKajuete(o.Stadt);
  }
}

void KajuetenKlick(Ortsbildschirm& o, int) { Kartenaktion(o); }

void KajuetenDurchgang(Ortsbildschirm& o) {
  if (QuestZustand.Ortswechsel == 1 && QuestZustand.Ortscode == OrtSeekarte) Kartenaktion(o);
}

}  // namespace

void ZeigeKajuete(int8_t* stadt, uint8_t* ergebnis) {
  *ergebnis = 0;
  Kajuetenziel = stadt;
  Ortsbildschirm o;
  o.Ortscode = OrtKajuete;
  o.Stadt = *stadt;
  o.Anzahl = 1;
  std::snprintf(o.Tipps[0], Tipplaenge, "%s", Texttabelle.Lauf.Karte);
  Nebencode = OrtOptionen;
  o.Vorbereiten = NimmNebencode;
  o.Laden = LadeKajuete;
  o.Tabelle = KajuetenTabelle;
  o.Klick = KajuetenKlick;
  o.Durchgang = KajuetenDurchgang;
  Ortsschleife(o);
}

void ZeigeWerft(int stadt) { Zeige(OrtWerft, stadt, LadeWerftSzene); }
void ZeigeKerker(int stadt) { Zeige(OrtKerker, stadt, LadeKerkerSzene); }
void ZeigeLager(int stadt) {
  Zeige(OrtLager, stadt, [](int s) { return LadeLagerSzene(s, 400, -1); }, OrtLagerbuch);
}
void ZeigeTaverne(int stadt) {
  Zeige(OrtTaverne, stadt, [](int s) { return LadeTaverneSzene(s, 447); });
}
void ZeigeRathaus(int stadt) { Zeige(OrtRathaus, stadt, LadeRathausSzene); }
void ZeigeGesandtschaft(int stadt) { Zeige(OrtGesandtschaft, stadt, LadeGesandtschaftSzene); }
void ZeigeKirche(int stadt) {
  Zeige(OrtKirche, stadt, [](int s) {
    LadeKirchenbild(s);
    return 0;
  });
}
void ZeigeVorraum(int stadt) { Zeige(OrtVorraum, stadt, [](int) { return Bild(27); }); }
void ZeigeKontor(int stadt, int) { Zeige(OrtKontor, stadt, [](int) { return Bild(54); }); }

void ZeigeBaumaterialFehlt(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { ZeigeMeldung(WG(11)); }
void ZeigeWerftMeldungWG0003() { ZeigeMeldung(WG(3)); }
void ZeigeWerftAuftrag(int) { ZeigeMeldung(WG(4)); }
void ZeigeWerftMeldungWG0005() { ZeigeMeldung(WG(5)); }
void ZeigeDockMeldung(int, int, int) { ZeigeMeldung(WG(6)); }
void ZeigeWerftMeldungWG0008() { ZeigeMeldung(WG(8)); }
void ZeigeWerftMeldungWG0009() { ZeigeMeldung(WG(9)); }
void ZeigeWerftMeldungWG0010() { ZeigeMeldung(WG(10)); }

void UebernehmeSchiff(int) {}
