// The binding of the script variables to the world: one row per bound slot
// with its name, where a fill reads it and where the write-back puts it.
// A row reads the current player ("spieler"), the quest player or the current town.
// Fields of a player or town that does not exist read as 0 and are not
// written.
#include "regeln/skriptvariablen.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "basis/zahltext.h"
#include "engine/platform/dateizugriff.h"
#include "regeln/handel.h"
#include "welt/rechnen.h"
#include "welt/stadtschluessel.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "regeln/wirtschaft.h"
#include "welt/questzustand.h"

namespace {

// The indices one pass over the table works with. Fills and write-backs take them once at the
// start and hand the same set to each row, so the rows of a pass agree on player and town.
struct Bezug {
  int spieler, questspieler, stadt;
};

// The indices are copied unchecked and may name no existing player or town. The row functions and
// the helpers below do the range checks.
Bezug Jetzt() { return {AktuellerSpieler, QuestZustand.Questspieler, AktuelleStadt}; }

// Restricts filling only: NurFrisch rows are filled by InitLogikVariablen alone, NurErneut rows by
// HoleLogikVariablen alone. A skipped slot keeps its name and value, and the write-back ignores
// this setting.
enum Fuellart : uint8_t { Immer, NurFrisch, NurErneut };

// One row of the table. Hole must be set, since Fuelle calls it without a test. Both members are
// plain function pointers, so a lambda in a row cannot capture anything.
struct Bindung {
  int Slot;
  const char* Name;
  int32_t (*Hole)(const Bezug&);
  void (*Schreibe)(const Bezug&, int32_t);  // null: not written back
  Fuellart Art = Immer;
};

// Gives a pointer into the world's own array, so a row writing through it changes the game state
// at once. The null for a player that does not exist must be tested before each use.
SpielerSatz* SpielerVon(int s) { return IstSpieler(s) ? &Spieler[s] : nullptr; }
StadtSatz* StadtVon(int t) { return IstStadt(t) ? &Stadt[t] : nullptr; }
// The record is kept per town and human player, so the stricter IstMensch is tested here rather
// than IstSpieler. It belongs to the quest player, who may differ from the current one.
WarenkreditSatz* Kredit(const Bezug& b) { return IstStadt(b.stadt) && IstMensch(b.questspieler) ? &Stadt[b.stadt].Warenkredit[b.questspieler] : nullptr; }
LieferauftragSatz* Auftrag(const Bezug& b) {
  return IstStadt(b.stadt) && IstMensch(b.questspieler) ? &Stadt[b.stadt].Lieferauftrag[b.questspieler] : nullptr;
}
// Slots 120 to 126 and three of the text variables depend on this record. With FreieManufaktur out
// of range, the numbers read 0 and the texts are empty.
ManufakturSatz* Mfm() {
  return FreieManufaktur >= 0 && FreieManufaktur < AnzahlManufakturen ? &Manufaktur[FreieManufaktur] : nullptr;
}
int32_t Stadtansehen(int p, int t) { return IstStadt(t) && IstSpieler(p) ? +Stadt[t].AnsehenStadt[p] : 0; }
// The lower bound on `land` also catches the -1 that LandVon gives for an invalid town, so slot 14
// reads 0 there instead of indexing before the array.
int32_t Landansehen(int p, int land) {
  return IstSpieler(p) && land >= 0 && land < AnzahlLaender ? +Spieler[p].Landespunkte[land] : 0;
}
int LandVon(int t) { return IstStadt(t) ? Stadt[t].Land : -1; }

// The town standing slots name towns 0, 2, 1, 3, 4, 5, 9, 7, 6, 11, 10, 8.
template <int Stadtnr>
int32_t HoleStadtansehen(const Bezug& b) {
  return Stadtansehen(b.spieler, Stadtnr);
}
// The town is a template argument because Bindung holds bare function pointers: each instance is a
// function of its own for one town. As the number is fixed in the table, only the player needs a
// check.
template <int Stadtnr>
void SchreibeStadtansehen(const Bezug& b, int32_t w) {
  if (IstSpieler(b.spieler)) Stadt[Stadtnr].AnsehenStadt[b.spieler] = w;
}
template <int Land>
int32_t HoleLandansehen(const Bezug& b) {
  return Landansehen(b.spieler, Land);
}
template <int Land>
void SchreibeLandansehen(const Bezug& b, int32_t w) {
  if (IstSpieler(b.spieler)) Spieler[b.spieler].Landespunkte[Land] = w;
}
// Ignores the world. A KONSTANTE row has no write-back, so a script that overwrites such a slot
// changes it only until the next fill restores the constant.
template <int Wert>
int32_t Konstante(const Bezug&) {
  return Wert;
}

// `name` must be a string literal, because it is joined with its neighbours at compile time: slot
// 19 with "HAMBURG" becomes "ANSEHENSTADT(HAMBURG)".
#define ANSEHENSTADT(slot, name, t) {slot, "ANSEHENSTADT(" name ")", HoleStadtansehen<t>, SchreibeStadtansehen<t>}
#define ANSEHENLAND(slot, name, l) {slot, "ANSEHENLAND(" name ")", HoleLandansehen<l>, SchreibeLandansehen<l>}
#define KONSTANTE(slot, name, w) {slot, name, Konstante<w>, nullptr}
// The name comes from the town key table and the value is the town number itself, so in slots 41
// to 52 the value is the slot minus 41.
#define STADTKONSTANTE(slot, t) {slot, Stadtschluessel[t], Konstante<t>, nullptr}

// The rows run in table order. Where several slots read one field, as slots 14 and 15 do with the
// per-country and per-town standings, only one set may have a write-back, or a stale copy would
// overwrite the script's change. Reading and writing may also use different fields: slot 140 reads
// FRaum but writes QRaum. The lambdas must deduce int32_t to convert to Hole; a unary plus or
// int32_t{} widens narrower fields to it.
const Bindung Bindungen[] = {
    {10, "TARQPUNKTE", [](const Bezug& b) { return SpielerVon(b.spieler) ? +SpielerVon(b.spieler)->TarqPunkte : 0; },
     [](const Bezug& b, int32_t w) { if (SpielerVon(b.spieler)) SpielerVon(b.spieler)->TarqPunkte = w; }},
    KONSTANTE(11, "BELOHNUNG", 112),
    {12, "GELD", [](const Bezug& b) { return SpielerVon(b.spieler) ? +SpielerVon(b.spieler)->Geld : 0; },
     [](const Bezug& b, int32_t w) { if (SpielerVon(b.spieler)) SpielerVon(b.spieler)->Geld = w; }},
    KONSTANTE(13, "SCHIFFSZUSTAND", 100),
    {14, "ANSEHENLAND", [](const Bezug& b) { return Landansehen(b.spieler, LandVon(b.stadt)); }, nullptr},
    {15, "ANSEHENSTADT", [](const Bezug& b) { return Stadtansehen(b.spieler, b.stadt); }, nullptr},
    {16, "KERKER", [](const Bezug& b) { return SpielerVon(b.spieler) && IstStadt(b.stadt) ? +SpielerVon(b.spieler)->Kerker[b.stadt] : 0; },
     [](const Bezug& b, int32_t w) { if (SpielerVon(b.spieler) && IstStadt(b.stadt)) SpielerVon(b.spieler)->Kerker[b.stadt] = w; }},
    {17, "LAND", [](const Bezug& b) { return StadtVon(b.stadt) ? +StadtVon(b.stadt)->Land : 0; }, nullptr},
    {18, "STADT", [](const Bezug& b) { return SpielerVon(b.spieler) ? +SpielerVon(b.spieler)->Ort : 0; }, nullptr},
    ANSEHENSTADT(19, "HAMBURG", 0),
    ANSEHENSTADT(20, "LONDON", 2),
    ANSEHENSTADT(21, "EDINBURGH", 1),
    ANSEHENSTADT(22, "ANTWERPEN", 3),
    ANSEHENSTADT(23, "LEHAVRE", 4),
    ANSEHENSTADT(24, "LAROCHELLE", 5),
    ANSEHENSTADT(25, "CADIZ", 9),
    ANSEHENSTADT(26, "LACORUNA", 7),
    ANSEHENSTADT(27, "BAYONNE", 6),
    ANSEHENSTADT(28, "ALGIER", 11),
    ANSEHENSTADT(29, "BARCELONA", 10),
    ANSEHENSTADT(30, "LISSABON", 8),
    {31, "ZUNFTPRODUKTIVITAET", [](const Bezug&) { return ZUNFTPRODUKTIVITAET; },
     [](const Bezug&, int32_t w) { ZUNFTPRODUKTIVITAET = w; }},
    ANSEHENLAND(32, "SPANIEN", 6),
    ANSEHENLAND(33, "PORTUGAL", 5),
    ANSEHENLAND(34, "ENGLAND", 1),
    ANSEHENLAND(35, "NIEDERLANDE", 3),
    ANSEHENLAND(36, "DEUTSCHLAND", 2),
    ANSEHENLAND(37, "FRANKREICH", 4),
    {40, "DATUMSZAHL", [](const Bezug&) { return +SpielDatum.Datumszahl; }, nullptr},
    STADTKONSTANTE(41, 0),
    STADTKONSTANTE(42, 1),
    STADTKONSTANTE(43, 2),
    STADTKONSTANTE(44, 3),
    STADTKONSTANTE(45, 4),
    STADTKONSTANTE(46, 5),
    STADTKONSTANTE(47, 6),
    STADTKONSTANTE(48, 7),
    STADTKONSTANTE(49, 8),
    STADTKONSTANTE(50, 9),
    STADTKONSTANTE(51, 10),
    STADTKONSTANTE(52, 11),
    KONSTANTE(53, "OFFENESEE", 15),
    KONSTANTE(60, "ENGLAND", 1),
    KONSTANTE(61, "DEUTSCHLAND", 2),
    KONSTANTE(62, "NIEDERLANDE", 3),
    KONSTANTE(63, "FRANKREICH", 4),
    KONSTANTE(64, "PORTUGAL", 5),
    KONSTANTE(65, "SPANIEN", 6),
    {110, "KLICKFLAECHE", [](const Bezug&) { return +QuestZustand.KLICKFLAECHE; }, nullptr},
    {111, "GEWAEHLTE_ZIELSTADT", [](const Bezug& b) { return SpielerVon(b.questspieler) ? +SpielerVon(b.questspieler)->Ziel : 0; }, nullptr},
    // Read and written for the quest player alike, so that a script run
    // for another player never moves his countdown to the current one.
    // Departs: written for the quest player, as the current player's record would get another's countdown.
    {112, "REEDEZEIT", [](const Bezug& b) { return SpielerVon(b.questspieler) && IstStadt(b.stadt) ? +SpielerVon(b.questspieler)->Reedezeit[b.stadt] : 0; },
     [](const Bezug& b, int32_t w) { if (SpielerVon(b.questspieler) && IstStadt(b.stadt)) SpielerVon(b.questspieler)->Reedezeit[b.stadt] = w; }},
    {113, "EREIGNIS_1", [](const Bezug& b) { return StadtVon(b.stadt) ? +StadtVon(b.stadt)->Chronik[0].Art : 0; }, nullptr},
    {114, "EREIGNIS_2", [](const Bezug& b) { return StadtVon(b.stadt) ? +StadtVon(b.stadt)->Chronik[1].Art : 0; }, nullptr},
    {115, "EREIGNIS_STADT_1", [](const Bezug& b) { return StadtVon(b.stadt) ? +StadtVon(b.stadt)->Chronik[0].Ort : 0; }, nullptr},
    {116, "EREIGNIS_STADT_2", [](const Bezug& b) { return StadtVon(b.stadt) ? +StadtVon(b.stadt)->Chronik[1].Ort : 0; }, nullptr},
    {120, "ALTERMFM", [](const Bezug&) { return Mfm() ? +Mfm()->AlterMfm : 0; }, nullptr},
    {121, "ANZAHLTAGE", [](const Bezug&) { return Mfm() ? +Mfm()->AnzahlTage : 0; }, nullptr},
    {122, "PREISMFM", [](const Bezug&) { return Mfm() ? +Mfm()->PreisMfm : 0; }, nullptr},
    {123, "ZUNFTART", [](const Bezug&) { return Mfm() ? Mfm()->Zunftart + 1 : 0; }, nullptr},
    {124, "LOHNMFM", [](const Bezug&) { return Mfm() ? +Mfm()->LohnMfm : 0; }, nullptr},
    {125, "LOHNKNECHTE", [](const Bezug&) { return Mfm() ? +Mfm()->LohnKnechte : 0; }, nullptr},
    {126, "MANUFAKTURPREIS", [](const Bezug&) { return Mfm() ? +Mfm()->Preis : 0; }, nullptr},
    {127, "SONDERANGEBOT", [](const Bezug& b) { return IstStadt(b.stadt) ? BilligsteWare(b.stadt) : -1; }, nullptr},
    {128, "LAGERKASSE", [](const Bezug& b) { return IstStadt(b.stadt) ? HoleManufakturkasse(b.stadt, b.questspieler) : 0; },
     [](const Bezug& b, int32_t w) { if (IstStadt(b.stadt)) SetzeManufakturkasse(b.stadt, b.questspieler, w); }},
    {140, "FREIERRAUMSCHIFFE", [](const Bezug& b) { return SpielerVon(b.questspieler) ? +SpielerVon(b.questspieler)->FRaum : 0; },
     [](const Bezug& b, int32_t w) { if (SpielerVon(b.questspieler)) SpielerVon(b.questspieler)->QRaum = w; }},
    {141, "FREIESGEWICHTSCHIFFE", [](const Bezug& b) { return SpielerVon(b.questspieler) ? +SpielerVon(b.questspieler)->FKap : 0; },
     [](const Bezug& b, int32_t w) { if (SpielerVon(b.questspieler)) SpielerVon(b.questspieler)->Qkap = w; }},
    {142, "ANZAHLSCHIFFEFLOTTE", [](const Bezug& b) { return SpielerVon(b.questspieler) ? +SpielerVon(b.questspieler)->AktiveSchiffe : 0; }, nullptr},
    {143, "ANZAHLSCHIFFE", [](const Bezug& b) { return SpielerVon(b.questspieler) ? +SpielerVon(b.questspieler)->AktiveSchiffe : 0; }, nullptr},
    {144, "PIRATENKAPITAENE", [](const Bezug& b) { return SpielerVon(b.questspieler) ? +SpielerVon(b.questspieler)->Kapitaene : 0; }, nullptr,
     NurFrisch},
    {145, "GESAMTERRAUMSCHIFFE", [](const Bezug& b) { return SpielerVon(b.questspieler) ? +SpielerVon(b.questspieler)->GRaum : 0; }, nullptr},
    {146, "GESAMTESGEWICHTSCHIFFE", [](const Bezug& b) { return SpielerVon(b.questspieler) ? +SpielerVon(b.questspieler)->Gkap : 0; }, nullptr},
    {147, "PIRATENHUETTE_OK", [](const Bezug&) { return int32_t{QuestZustand.PIRATENHUETTE_OK}; },
     [](const Bezug&, int32_t w) { QuestZustand.PIRATENHUETTE_OK = static_cast<int8_t>(w); }, NurErneut},
    {148, "SPIELERZUSTAND", [](const Bezug& b) { return SpielerVon(b.spieler) ? +SpielerVon(b.spieler)->Zustand : 0; },
     [](const Bezug& b, int32_t w) {
       if (SpielerVon(b.spieler)) SpielerVon(b.spieler)->Zustand = w;
       // The copy is filed under the quest player, although the line above writes the current
       // player. It is made on every write-back, even when the script left the value alone.
       if (IstMensch(b.questspieler)) QuestZustand.SpielerzustandKopie[b.questspieler] = w;
     }},
    {149, "KAPITAENE", [](const Bezug& b) { return SpielerVon(b.spieler) ? +SpielerVon(b.spieler)->Kapitaene : 0; },
     [](const Bezug& b, int32_t w) { if (SpielerVon(b.spieler)) SpielerVon(b.spieler)->Kapitaene = w; }},
    {150, "KREDITRAHMEN", [](const Bezug& b) { return Kredit(b) ? +Kredit(b)->Kreditrahmen : 0; },
     [](const Bezug& b, int32_t w) { if (Kredit(b)) Kredit(b)->Kreditrahmen = w; }},
    {151, "ZINSSATZ", [](const Bezug& b) { return Kredit(b) ? +Kredit(b)->Zinssatz : 0; },
     [](const Bezug& b, int32_t w) { if (Kredit(b)) Kredit(b)->Zinssatz = w; }},
    {152, "KREDITDAUER", [](const Bezug& b) { return Kredit(b) ? +Kredit(b)->Kreditdauer : 0; },
     [](const Bezug& b, int32_t w) { if (Kredit(b)) Kredit(b)->Kreditdauer = w; }},
    {153, "WARENMENGE",
     [](const Bezug& b) {
       const LieferauftragSatz* a = Auftrag(b);
       // The kind of goods indexes Ware below, so an order without a valid kind reads as amount 0.
       if (a == nullptr || a->Warenart < 0 || a->Warenart >= AnzahlWaren) return 0;
       const int32_t gewicht = Ware[a->Warenart].Gewicht;
       // Integer division by the weight of one unit drops the remainder: a Menge of 120 at weight
       // 50 gives 2. The test keeps a weight of 0 from dividing.
       return gewicht > 0 ? a->Menge / gewicht : 0;
     },
     nullptr},
    {154, "WARENART", [](const Bezug& b) { return Auftrag(b) ? +Auftrag(b)->Warenart : 0; }, nullptr},
    {155, "PREIS_WARENTERMIN", [](const Bezug& b) { return Auftrag(b) ? +Auftrag(b)->Preis : 0; }, nullptr},
    {156, "WARENTERMIN_OK", Konstante<0>, [](const Bezug&, int32_t w) { WARENTERMIN_OK = w; }},
    {157, "WARENKREDIT_OK", Konstante<0>, [](const Bezug&, int32_t w) { WARENKREDIT_OK = w; }},
    {158, "BEIM_HAENDLER_GEN",
     [](const Bezug& b) { return IstStadt(b.stadt) && IstMensch(b.questspieler) ? +Stadt[b.stadt].BeimHaendlerGen[b.questspieler] : 0; },
     [](const Bezug& b, int32_t w) { if (IstStadt(b.stadt) && IstMensch(b.questspieler)) Stadt[b.stadt].BeimHaendlerGen[b.questspieler] = w; }},
    {159, "BEIM_HAENDLER_TAG", [](const Bezug&) { return BEIM_HAENDLER_TAG; },
     [](const Bezug&, int32_t w) { BEIM_HAENDLER_TAG = w; }},
    {160, "WARENTERMIN_AKTIV", [](const Bezug& b) { return Auftrag(b) ? int32_t{Auftrag(b)->Aktiv} : 0; },
     [](const Bezug& b, int32_t w) { if (Auftrag(b)) Auftrag(b)->Aktiv = static_cast<int8_t>(w); }},
    {161, "WARENKREDIT_AKTIV", [](const Bezug& b) { return Kredit(b) ? int32_t{Kredit(b)->Aktiv} : 0; },
     [](const Bezug& b, int32_t w) { if (Kredit(b)) Kredit(b)->Aktiv = static_cast<int8_t>(w); }},
    {162, "LIEFERUNG_WT_AKTIV", [](const Bezug& b) { return Auftrag(b) ? int32_t{Auftrag(b)->LieferungAktiv} : 0; },
     nullptr},
    {163, "FECHTSZENE_AUSGANG", [](const Bezug&) { return +QuestZustand.FECHTSZENE_AUSGANG; },
     [](const Bezug&, int32_t w) { QuestZustand.FECHTSZENE_AUSGANG = w; }},
    {164, "SPIELENDE", [](const Bezug&) { return +QuestZustand.SPIELENDE; },
     [](const Bezug&, int32_t w) { QuestZustand.SPIELENDE = w; }},
    {165, "BEKANNT_ALS_PIRAT",
     [](const Bezug& b) { return IstStadt(b.stadt) && IstMensch(b.spieler) ? +Stadt[b.stadt].Bekanntheit[b.spieler] : 0; },
     [](const Bezug& b, int32_t w) { if (IstStadt(b.stadt) && IstMensch(b.spieler)) Stadt[b.stadt].Bekanntheit[b.spieler] = w; }},
    {166, "AB_NACH_LONDON", [](const Bezug&) { return +QuestZustand.AB_NACH_LONDON; },
     [](const Bezug&, int32_t w) { QuestZustand.AB_NACH_LONDON = w; }},
    {167, "KAPERABGABE", [](const Bezug&) { return +QuestZustand.KAPERABGABE; },
     [](const Bezug&, int32_t w) { QuestZustand.KAPERABGABE = w; }},
    {168, "GESAMTVORKOMMEN", [](const Bezug&) { return +QuestZustand.GESAMTVORKOMMEN; }, nullptr},
    {169, "VORGEGEBEN", [](const Bezug&) { return +QuestZustand.VORGEGEBEN; }, nullptr},
    {170, "ERFOLGREICH", [](const Bezug&) { return +QuestZustand.ERFOLGREICH; }, nullptr},
    {171, "TAGEWERT", [](const Bezug&) { return +QuestZustand.TAGEWERT; }, nullptr},
    {172, "GD_ERGEBNIS", [](const Bezug&) { return +QuestZustand.GD_ERGEBNIS; },
     [](const Bezug& b, int32_t w) {
       QuestZustand.GD_ERGEBNIS = w;
       // The result is also filed in the current player's plan, at the entry the quest state
       // points to. An index outside the plan skips this and leaves only the global result. The
       // entry holds 8 bits, so results must lie within -128 to 127.
       const int32_t i = QuestZustand.Aufgabenindex;
       if (IstMensch(b.spieler) && i >= 0 && i < AufgabenJePlan) {
         Aufgabenplan[b.spieler].Eintrag[i].Zustand = static_cast<int8_t>(w);
       }
     }},
    {173, "MA_MITGLIED", [](const Bezug& b) { return SpielerVon(b.spieler) ? int32_t{SpielerVon(b.spieler)->MaMitglied} : 0; },
     [](const Bezug& b, int32_t w) { if (SpielerVon(b.spieler)) SpielerVon(b.spieler)->MaMitglied = static_cast<int8_t>(w); }},
    {174, "ERG_SEESCHLACHT", [](const Bezug& b) { return SpielerVon(b.spieler) && SpielerVon(b.spieler)->AktiveSchiffe > 0 ? 1 : 0; },
     nullptr},
    {175, "POLITIKVARIABLE", [](const Bezug& b) { return SpielerVon(b.spieler) ? +SpielerVon(b.spieler)->PolPunkte : 0; },
     [](const Bezug& b, int32_t w) { if (SpielerVon(b.spieler)) SpielerVon(b.spieler)->PolPunkte = w; }},
};

#undef ANSEHENSTADT
#undef ANSEHENLAND
#undef KONSTANTE

void Setze(char* ziel, size_t groesse, const char* text) { SetzeText(ziel, groesse, text); }

// Scripts and the variable file find slots by name, so a slot must be named before a lookup can
// reach it. Fills therefore set the name together with the value.
void Benenne(int slot, const char* name) { Setze(Skriptvariablen[slot].Name, sizeof Skriptvariablen[slot].Name, name); }

void FuelleMerker(bool frisch) {
  char name[16];
  for (int i = 0; i < 20; ++i) {
    // The marks lie in two blocks: MERKER1 to MERKER10 in slots 0 to 9, MERKER11 to MERKER20 in
    // slots 100 to 109. For i = 10 the slot is 100 and the name MERKER11.
    const int slot = i < 10 ? i : 100 + i - 10;
    std::snprintf(name, sizeof name, "MERKER%d", i + 1);
    Benenne(slot, name);
    // The marks have no row in Bindungen, so the slot is their only store here. A refill must
    // leave them alone or a script would lose them midway.
    if (frisch) Skriptvariablen[slot].Wert = 0;
  }
}

void SetzeTextvariable(int slot, const char* name, const char* wert) {
  Setze(Textvariable[slot].Name, sizeof Textvariable[slot].Name, name);
  Setze(Textvariable[slot].Wert, sizeof Textvariable[slot].Wert, wert);
}

// Months count from 0 here. The empty string for other values keeps the index inside the table and
// gives the %s of the date formats a valid text.
const char* Monat(int m) { return m >= 0 && m < 12 ? Monatsname[m] : ""; }

const char* ErsterSchiffsname(int p) { return SpielerVon(p) ? SpielerVon(p)->Schiffe[0].Name : ""; }

void FuelleTextvariablen(const Bezug& b) {
  char text[Variablennamenlaenge];
  SetzeTextvariable(0, "ADJUTANT", Adjutantenname);
  SetzeTextvariable(1, "HAENDLERNAME", b.stadt >= 0 && b.stadt < AnzahlHaefen ? H_Name[b.stadt] : "");
  // Every fill puts this fixed text here; SchreibeLogikVariablen replaces it with the name of the
  // current player's first ship, which slot 5 holds from the fill on.
  SetzeTextvariable(2, "NAMEDESFLAGSCHIFFES", "Gute Fahrt");
  SetzeTextvariable(3, "SPIELERNAME", SpielerVon(b.spieler) ? SpielerVon(b.spieler)->Name : "");
  SetzeTextvariable(4, "STADTNAME", StadtVon(b.stadt) ? StadtVon(b.stadt)->Name : "");
  SetzeTextvariable(5, "FLAGGSCHIFFNAME", ErsterSchiffsname(b.spieler));
  const ManufakturSatz* m = Mfm();
  SetzeTextvariable(10, "NAMEMFM", m ? m->NameMfm : "");
  // The -1 for a missing manufactory fails the range test below, so one condition covers both a
  // missing record and an invalid value.
  const int konfession = m ? m->KonfessionMfm : -1;
  SetzeTextvariable(11, "KONFESSIONMFM", konfession >= 0 && konfession < 4 ? Konfessionsname[konfession] : "");
  // The index counts from 0 here, while the number in slot 123 is one higher: Zunftart 2 selects
  // ZunftName[2], but the script reads 3.
  const int zunft = m ? m->Zunftart : -1;
  SetzeTextvariable(12, "ZUNFTNAME", zunft >= 0 && zunft < 6 ? ZunftName[zunft] : "");
  for (int e = 0; e < 2; ++e) {
    // The buffer is shared by all date texts. Emptying it first keeps an invalid town from showing
    // whatever the buffer held before.
    text[0] = 0;
    if (StadtVon(b.stadt)) std::snprintf(text, sizeof text, "%d. %s", +StadtVon(b.stadt)->Chronik[e].Tag, Monat(StadtVon(b.stadt)->Chronik[e].Monat));
    SetzeTextvariable(13 + e, e == 0 ? "EREIGNIS_DATUM_1" : "EREIGNIS_DATUM_2", text);
  }
  text[0] = 0;
  if (const LieferauftragSatz* a = Auftrag(b)) {
    // Termin holds day, month from 0 and year: 5, 0, 1588 gives "5.", the first month name and
    // "1588".
    std::snprintf(text, sizeof text, "%d. %s %d", +a->Termin[0], Monat(a->Termin[1]), +a->Termin[2]);
  }
  SetzeTextvariable(15, "LIEFERTERMIN", text);
}

// Called only by InitLogikVariablen, so items collected by a script survive its refills.
void LeereGegenstandsslots() {
  for (QuestGegenstandSatz& g : QuestGegenstand) {
    Setze(g.Name, sizeof g.Name, "_");
    g.Getragen = 0;
    Setze(g.Beschreibung, sizeof g.Beschreibung, " ");
    Setze(g.Symbolschluessel, sizeof g.Symbolschluessel, " ");
  }
}

// Of each bound slot: the value its last fill gave, and whether an action
// inside the run keeps the script's value through its refill.
struct Laufwort {
  int32_t gefuellt = 0;
  bool bleibt = false;
  // Has a meaning only while `bleibt` is set.
  int32_t wert = 0;
};
// Indexed by slot like Skriptvariablen, not by the row's place in Bindungen. Slots without a row
// stay at their defaults.
Laufwort Laufwoerter[AnzahlSkriptvariablen];

void Fuelle(bool frisch) {
  const Bezug b = Jetzt();
  FuelleMerker(frisch);
  for (const Bindung& x : Bindungen) {
    // A skipped row also keeps its earlier `gefuellt`, so a later change is still measured against
    // the last real fill.
    if ((x.Art == NurFrisch && !frisch) || (x.Art == NurErneut && frisch)) continue;
    Benenne(x.Slot, x.Name);
    // The second copy is the reference by which SchreibeLogikVariablenImLauf tells a value set by
    // the script from one that was merely filled in.
    Skriptvariablen[x.Slot].Wert = Laufwoerter[x.Slot].gefuellt = x.Hole(b);
  }
  FuelleTextvariablen(b);
}

// The first or last slot of the name in a table of `anzahl` records.
template <typename Satz>
int Suche(const Satz* tabelle, int anzahl, const char* name, bool letzter) {
  int treffer = -1;
  for (int i = 0; i < anzahl; ++i) {
    // The field size bounds the comparison, so a stored name that fills its field without a
    // terminator is not read beyond it. Upper and lower case differ.
    if (strncmp(tabelle[i].Name, name, sizeof tabelle[i].Name) != 0) continue;
    if (!letzter) return i;
    treffer = i;
  }
  return treffer;
}

// The bytes of the variable file last read.
char Variablendatei[2001];

// The name and value of the line at text; the position of its end.
const char* Zeile(const char* text, char* name, size_t nameGroesse, char* wert, size_t wertGroesse) {
  size_t n = 0;
  const char* c = text;
  // The name ends at a blank or the line end, not at '='. The line "geld =500" gives GELD and
  // "500"; "geld = 500" keeps the blank in front of the value.
  while (*c != 0 && *c != ' ' && *c != '\n' && *c != '\r') {
    // An overlong name is cut but still scanned to its end, with room left for the terminator. The
    // cast is needed because toupper is undefined for negative char values.
    if (n + 1 < nameGroesse) name[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    ++c;
  }
  name[n] = 0;
  // The value follows the line's first '=', which a name without a blank holds.
  c = text;
  while (*c != 0 && *c != '\n' && *c != '=') ++c;
  n = 0;
  if (*c == '=') {
    ++c;
    // A tab ends the value, so text after it on the line is ignored. Blanks belong to the value,
    // which text variables need. Without an '=' the value stays empty.
    while (*c != 0 && *c != '\t' && *c != '\r' && *c != '\n') {
      if (n + 1 < wertGroesse) wert[n++] = *c;
      ++c;
    }
  }
  wert[n] = 0;
  while (*c != 0 && *c != '\n') ++c;
  // From any text that is not at its terminator the result lies further on, so the callers' loops
  // always end. On a last line without a newline it points at the terminator.
  return *c == '\n' ? c + 1 : c;
}

}  // namespace

int SucheVariable(const char* name) { return Suche(Skriptvariablen, AnzahlSkriptvariablen, name, false); }
int SucheVariableZuletzt(const char* name) { return Suche(Skriptvariablen, AnzahlSkriptvariablen, name, true); }
int SucheTextvariableZuletzt(const char* name) { return Suche(Textvariable, AnzahlTextvariablen, name, true); }

// An unknown name gives 0, which the caller cannot tell from a variable holding 0. Where a name
// stands in several slots, the last one counts, whereas the variable file sets the first.
int32_t HoleVariablenwert(const char* name) {
  const int i = SucheVariableZuletzt(name);
  return i < 0 ? 0 : Skriptvariablen[i].Wert;
}

// For the start of a script: besides filling the bound slots it clears the marks and item slots,
// which HoleLogikVariablen preserves.
void InitLogikVariablen() {
  Fuelle(true);
  LeereGegenstandsslots();
}

void HoleLogikVariablen() { Fuelle(false); }

// Writes every row that has a write-back, changed or not, using the player and town current now.
// The slots must therefore have been filled for the same ones: if the town changed in between, the
// KERKER value of the old town would land in the new one.
void SchreibeLogikVariablen() {
  const Bezug b = Jetzt();
  for (const Bindung& x : Bindungen) {
    if (x.Schreibe != nullptr) x.Schreibe(b, Skriptvariablen[x.Slot].Wert);
  }
  SetzeTextvariable(2, "NAMEDESFLAGSCHIFFES", ErsterSchiffsname(b.spieler));
  SetzeTextvariable(3, "SPIELERNAME", SpielerVon(b.spieler) ? SpielerVon(b.spieler)->Name : "");
}

void SchreibeLogikVariablenImLauf() {
  // The world must be written first, because the test below asks whether it now gives the script's
  // value back.
  SchreibeLogikVariablen();
  const Bezug b = Jetzt();
  for (const Bindung& x : Bindungen) {
    Laufwort& w = Laufwoerter[x.Slot];
    const int32_t wert = Skriptvariablen[x.Slot].Wert;
    // Keeps a word only if the script changed it and the world does not return it. Money changed
    // from 100 to 80 reads back as 80 and needs no mark. WARENTERMIN_OK set to 1 always reads back
    // as 0, so its 1 is remembered.
    if (x.Schreibe != nullptr && wert != w.gefuellt && x.Hole(b) != wert) {
      w.bleibt = true;
      w.wert = wert;
    }
  }
}

// Departs: a refill inside a run keeps the written words the world does not give back, as the write-back after the run would lose an accepted contract or credit and the room the script reserved.
void HoleLogikVariablenImLauf() {
  HoleLogikVariablen();
  for (int i = 0; i < AnzahlSkriptvariablen; ++i) {
    Laufwort& w = Laufwoerter[i];
    // Must follow the refill, which would overwrite it. `gefuellt` stays at the world's value, so
    // the next write-back in the run sees the difference again and renews the mark.
    if (w.bleibt) Skriptvariablen[i].Wert = w.wert;
    // A mark lasts for one refill; otherwise an old value would return after the script had
    // changed it.
    w.bleibt = false;
  }
}

void LiesVariablenText(const char* text, size_t laenge) {
  // Clearing all 2001 bytes and copying at most 2000 leaves a terminator at the end, on which the
  // parsing loops rely. `text` must not point into this buffer, as it is cleared before the copy.
  std::memset(Variablendatei, 0, sizeof Variablendatei);
  std::memcpy(Variablendatei, text, laenge < 2000 ? laenge : 2000);
  char name[30];
  char wert[101];
  for (const char* c = Variablendatei; *c != 0;) {
    c = Zeile(c, name, sizeof name, wert, sizeof wert);
    // Lines without a value are skipped, so the file cannot empty a text variable. Names of a
    // single character are passed over too.
    if (wert[0] == 0 || std::strlen(name) < 2) continue;
    // Text variables are searched first and win over a number variable of the same name.
    const int tv = Suche(Textvariable, AnzahlTextvariablen, name, false);
    if (tv >= 0) {
      Setze(Textvariable[tv].Wert, sizeof Textvariable[tv].Wert, wert);
      continue;
    }
    const int nv = SucheVariable(name);
    // Changes only the script's slot; the world receives the value with the next write-back.
    // Unknown names are ignored.
    if (nv >= 0) Skriptvariablen[nv].Wert = Zahl32(wert);
  }
}

int LiesVariablenDatei(const char* datei) {
  const int laenge = DateiLaenge(datei);
  // An empty or unreadable file returns before Variablendatei is touched, so a later comparison
  // still uses the file read before.
  if (laenge <= 0) return 0;
  char puffer[2000];
  const int gelesen = LadeDateiTeil(datei, puffer, laenge < 2000 ? laenge : 2000, 0, 0);
  if (gelesen <= 0) return 0;
  // The buffer has no terminator, so the number of bytes actually read must go along with it.
  LiesVariablenText(puffer, static_cast<size_t>(gelesen));
  return 1;
}

// The file name is ignored: the comparison uses the bytes that LiesVariablenText stored last, so
// that call must come first.
void VergleicheVariablenDatei(const char*, const char* name, int32_t* wert, uint8_t* geaendert) {
  char zeilenname[30];
  char zeilenwert[101];
  int32_t ausDatei = 0;
  for (const char* c = Variablendatei; *c != 0;) {
    c = Zeile(c, zeilenname, sizeof zeilenname, zeilenwert, sizeof zeilenwert);
    // Zeile turns the names in the file into capitals and this comparison is exact, so `name` must
    // be given in capitals. The first matching line decides.
    if (std::strcmp(zeilenname, name) == 0 && SucheVariable(zeilenname) >= 0) {
      ausDatei = Zahl32(zeilenwert);
      break;
    }
  }
  // A name missing from the file is compared with 0: a variable at 0 then counts as unchanged, one
  // at 5 as changed. An unknown variable yields the value 0.
  const int i = SucheVariable(name);
  *wert = i < 0 ? 0 : Skriptvariablen[i].Wert;
  *geaendert = *wert != ausDatei ? 1 : 0;
}
