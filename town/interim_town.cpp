// Interim town screens until their own issues build them. The places show
// their picture and return on a right click. The shipyard's messages are
// plain message boxes of their texts.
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
#include "town/rathaus.h"
#include "town/versteigerung.h"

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

}  // namespace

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

void ZeigeBaumaterialFehlt(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { ZeigeMeldung(WG(11)); }
void ZeigeWerftMeldungWG0003() { ZeigeMeldung(WG(3)); }
void ZeigeWerftAuftrag(int) { ZeigeMeldung(WG(4)); }
void ZeigeWerftMeldungWG0005() { ZeigeMeldung(WG(5)); }
void ZeigeDockMeldung(int, int, int) { ZeigeMeldung(WG(6)); }
void ZeigeWerftMeldungWG0008() { ZeigeMeldung(WG(8)); }
void ZeigeWerftMeldungWG0009() { ZeigeMeldung(WG(9)); }
void ZeigeWerftMeldungWG0010() { ZeigeMeldung(WG(10)); }

void ZeigeJahresgeschichte() {}
void Lagerversteigerung() {}
