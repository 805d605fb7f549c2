#include "regeln/spielstandbereiche.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "regeln/lager.h"
#include "regeln/skriptvariablen.h"
#include "welt/datendateien.h"
#include "welt/einstellungen.h"
#include "welt/kampfberichte.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace {

// ------------------------------------------------------------ the bounds

constexpr int64_t Groesst = std::numeric_limits<int32_t>::max();

// The years a game may start in, and the days of a game that runs through
// all of them.
constexpr int64_t Spieltage = int64_t{SpaetestesStartjahr - FruehestesStartjahr + 1} * 366;

constexpr int64_t TonnageGrenze(bool oben) {
  int64_t t = 0;
  for (int typ = 0; typ < AnzahlSchiffstypen; ++typ) {
    t = oben ? std::max(t, Jahrestonnage(typ, SpaetestesStartjahr)) : std::min(t, Jahrestonnage(typ, FruehestesStartjahr));
  }
  return t;
}
// Every ship the yards build from the first to the last year; the ships the
// sea battles bring are within.
constexpr int64_t KleinsteTonnage = TonnageGrenze(false);
constexpr int64_t GroessteTonnage = TonnageGrenze(true);

// Standings: the daily tick holds them to -1000..1000; a turn's rules, its
// scripts and editor.txt move them further until the next tick, never near
// the end of the 32 bits that the rules add to without a check.
constexpr int64_t Ansehensfeld = 1'000'000'000;
// People and things counted one by one (crews, captains, workers, guns and
// stores): the rules hire, pool and carry a few hundred; five ships' worth
// times the 200 kg a sailor weighs stays far within 32 bits.
constexpr int64_t Stueckgrenze = 1'000'000;
// The largest distance a ship logs before its wear step resets it: just
// under 800 and one day of the fastest type.
constexpr int64_t Meilengrenze = 800 + Schiffstyp[0].Geschwindigkeit * 432 / 100;

struct Bereich {
  int64_t Von, Bis;
  std::initializer_list<int64_t> Auch = {};
};
// The whole range of the field's type: no rule reads the field, or every
// rule that does takes any value.
const Bereich Alles{1, 0};
const Bereich Prozent{0, 100};
const Bereich Stadtnummer{0, AnzahlStaedte - 1};
const Bereich Besitzer{0, AnzahlSpieler - 1, {Niemand}};
const Bereich Schiffstypnummer{0, AnzahlSchiffstypen - 1, {KeinSchiff}};
const Bereich Monatsnummer{0, 11};
const Bereich Monatstag{1, 31};
const Bereich Jahreszahl{FruehestesStartjahr, SpaetestesStartjahr};
const Bereich Tagesnummer{0, Spieltage};
const Bereich Ansehenswert{-Ansehensfeld, Ansehensfeld};
const Bereich Waren{0, Mengengrenze};
const Bereich Preise{1, Mengengrenze};
const Bereich Stueck{0, Stueckgrenze};
const Bereich Tage{0, Spieltage};
const Bereich Flagge{0, 1};
// A fleet's capacity in weight and in volume: the tonnage of its usable
// ships, which every rule that adds or removes a ship changes with it (the
// fleet check below holds the two equal), so at most five of the largest the
// yards build; a ship's tonnage more or less stays far within 32 bits.
constexpr int64_t GroessteFlotte = AnzahlSchiffsplaetze * GroessteTonnage;
static_assert(KleinsteTonnage >= 0 && GroessteFlotte + GroessteTonnage <= Groesst);
const Bereich Flotte{0, GroessteFlotte};
// The free room of a fleet: its capacity less cargo, crews and equipment.
const Bereich Frei{std::numeric_limits<int32_t>::min(), GroessteFlotte};
// A player's room in a town's stores: his warehouses' usable room, less
// what his manufactory takes and what he stores.
const Bereich Lagerraum{-Mengengrenze, Mengengrenze};
// A warehouse's capacity: 30000 to 300000 as the market draws it, the
// players' first ones 100000 and 20000.
constexpr int64_t Lagerhausgrenze = 300000;
// The room the largest manufactory takes from its owner's stores.
constexpr int64_t GroessterLagerbedarf = *std::max_element(std::begin(Zunftlagerbedarf), std::end(Zunftlagerbedarf));
// A warehouse's condition in percent: repairs end at 100; the monthly
// ageing takes a few points a month from one below 25 until it collapses.
const Bereich Lagerzustand{-100, 100};
// The task kinds of aufgaben.txt: the planner adds and subtracts two of them.
const Bereich Planzahl{-Mengengrenze, Mengengrenze};
const Bereich Tonnagen{KleinsteTonnage, GroessteTonnage};
// A ship idle, in use, or in a repair dock.
const Bereich Schiffszustand{0, 1, {3}};

// ---------------------------------------------------------- the builder

struct Dim {
  int Anzahl;
  size_t Abstand;
  int Ab = 0;
};

// A char array is a text, a single char a byte like any.
template <typename G, typename E = std::remove_all_extents_t<G>>
constexpr Feldart ArtVon() {
  if constexpr (std::is_same_v<E, int8_t> || (std::is_same_v<E, char> && !std::is_array_v<G>)) return Feldart::Ganz8;
  else if constexpr (std::is_same_v<E, uint8_t>) return Feldart::Byte;
  else if constexpr (std::is_same_v<E, int32_t>) return Feldart::Ganz32;
  else if constexpr (std::is_same_v<E, float>) return Feldart::Gleitkomma;
  else {
    static_assert(std::is_same_v<E, char>);
    return Feldart::Text;
  }
}

// The indices of a member array after the record's; a text's last extent is
// its field.
template <typename G>
void Glieder(Feldbereich& f) {
  if constexpr (std::is_array_v<G> && !std::is_same_v<std::remove_extent_t<G>, char>) {
    f.Anzahl[f.Indizes] = static_cast<int>(std::extent_v<G>);
    f.Abstand[f.Indizes] = sizeof(std::remove_extent_t<G>);
    f.Ab[f.Indizes] = 0;
    ++f.Indizes;
    Glieder<std::remove_extent_t<G>>(f);
  } else {
    f.Breite = sizeof(G);
  }
}

template <typename G>
Feldbereich Feld(const char* name, const void* tabelle, size_t stelle, std::initializer_list<Dim> dims,
                 const Bereich& b) {
  using E = std::remove_all_extents_t<G>;
  Feldbereich f{};
  f.Name = name;
  f.Art = ArtVon<G>();
  f.Erstes = static_cast<const uint8_t*>(tabelle) + stelle;
  for (const Dim& d : dims) {
    f.Anzahl[f.Indizes] = d.Anzahl;
    f.Abstand[f.Indizes] = d.Abstand;
    f.Ab[f.Indizes] = d.Ab;
    ++f.Indizes;
  }
  Glieder<G>(f);
  for (int i = f.Indizes; i < 3; ++i) f.Anzahl[i] = 1;
  if constexpr (std::is_same_v<E, char> && std::is_array_v<G>) {
    return f;
  } else {
    const bool alles = b.Von > b.Bis;
    f.Von = alles ? static_cast<int64_t>(std::numeric_limits<E>::lowest()) : b.Von;
    f.Bis = alles ? static_cast<int64_t>(std::numeric_limits<E>::max()) : b.Bis;
    for (int64_t a : b.Auch) f.Auch[f.AnzahlAuch++] = a;
    return f;
  }
}

// The raw bytes of an area whose texts are checked on their own.
Feldbereich Rohfeld(const char* name, const void* tabelle, size_t breite) {
  Feldbereich f{};
  f.Name = name;
  f.Art = Feldart::Roh;
  f.Erstes = static_cast<const uint8_t*>(tabelle);
  f.Anzahl[0] = f.Anzahl[1] = f.Anzahl[2] = 1;
  f.Breite = breite;
  return f;
}

#define GLIED(Satz, pfad) std::remove_reference_t<decltype(std::declval<Satz&>().pfad)>
#define FELD(name, tabelle, Satz, pfad, dims, bereich) \
  Feld<GLIED(Satz, pfad)>(name, tabelle, offsetof(Satz, pfad), dims, bereich)
// A whole global of one type.
#define GANZ(name, wert, bereich) Feld<std::remove_reference_t<decltype(wert)>>(name, &(wert), 0, {}, bereich)
#define DIMS(...) std::initializer_list<Dim>{__VA_ARGS__}

const Dim JeSpieler{AnzahlSpieler, sizeof(SpielerSatz)};
const Dim JeSchiff{AnzahlSchiffsplaetze, sizeof(SchiffsDaten)};
const Dim JeStadt{AnzahlStaedte, sizeof(StadtSatz)};
Dim JeSitz4(size_t abstand) { return {AnzahlMenschensitze, abstand}; }

#define SP(name, pfad, bereich) FELD("Spieler[%d]." name, Spieler, SpielerSatz, pfad, DIMS(JeSpieler), bereich)
#define SCHIFF(name, pfad, bereich)                                                                       \
  FELD("Spieler[%d].Schiffe[%d]." name, Spieler, SpielerSatz, Schiffe[0].pfad, DIMS(JeSpieler, JeSchiff), \
       bereich)
#define ST(name, pfad, bereich) FELD("Stadt[%d]." name, Stadt, StadtSatz, pfad, DIMS(JeStadt), bereich)
#define STSITZ(feld, Satz, pfad, bereich)                                                                 \
  FELD("Stadt[%d]." #feld "[%d]." #pfad, Stadt, StadtSatz, feld[0].pfad, DIMS(JeStadt, JeSitz4(sizeof(Satz))), \
       bereich)

void SpielerFelder(std::vector<Feldbereich>& t) {
  t.push_back(SP("TarqPunkte", TarqPunkte, Ansehenswert));
  t.push_back(SP("Handel", Handel, Ansehenswert));
  t.push_back(SP("Reservepunkte", Reservepunkte, Ansehenswert));
  t.push_back(SP("PolPunkte", PolPunkte, Ansehenswert));
  t.push_back(SP("Landespunkte[%d]", Landespunkte, Ansehenswert));
  t.push_back(SP("AktiveSchiffe", AktiveSchiffe, (Bereich{0, AnzahlSchiffsplaetze})));
  t.push_back(SCHIFF("Typ", Typ, Schiffstypnummer));
  t.push_back(SCHIFF("Tonnage", Tonnage, Tonnagen));
  t.push_back(SCHIFF("Gefechtswert", Gefechtswert, Alles));
  t.push_back(SCHIFF("Seemeilen", Seemeilen, (Bereich{0, Meilengrenze})));
  // Percentages the daily wear takes from without a floor check first.
  t.push_back(SCHIFF("SZ", SZ, Prozent));
  t.push_back(SCHIFF("RZ", RZ, Prozent));
  t.push_back(SCHIFF("Name", Name, Alles));
  t.push_back(SCHIFF("Liegeort", Liegeort, Stadtnummer));
  t.push_back(SCHIFF("Matrosen", Matrosen, Stueck));
  t.push_back(SCHIFF("Flo", Flo, Flagge));
  t.push_back(SCHIFF("Fla", Fla, Flagge));
  t.push_back(SCHIFF("Verw", Verw, Schiffszustand));
  t.push_back(SCHIFF("Ausruestung[%d]", Ausruestung, Stueck));
  t.push_back(SCHIFF("Heimatland", Heimatland, (Bereich{0, 8})));
  t.push_back(SCHIFF("Kampfmarke", Kampfmarke, (Bereich{0, 2})));
  t.push_back(SP("Kapitaene", Kapitaene, Stueck));
  t.push_back(SP("Wappen", Wappen, (Bereich{0, 3, {Niemand}})));
  t.push_back(SP("Geld", Geld, Alles));
  t.push_back(SP("Ladung[%d]", Ladung, Waren));
  t.push_back(SP("Reserve554[%d]", Reserve554, Alles));
  t.push_back(SP("MaMitglied", MaMitglied, Alles));
  t.push_back(SP("FKap", FKap, Frei));
  t.push_back(SP("Gkap", Gkap, Flotte));
  t.push_back(SP("FRaum", FRaum, Frei));
  t.push_back(SP("GRaum", GRaum, Flotte));
  t.push_back(SP("Qkap", Qkap, Alles));
  t.push_back(SP("QRaum", QRaum, Alles));
  t.push_back(SP("Zustand", Zustand, Alles));
  t.push_back(SP("Reisetage", Reisetage, Tage));
  t.push_back(SP("Reserve592", Reserve592, Alles));
  t.push_back(SP("Ort", Ort, Stadtnummer));
  t.push_back(SP("Ziel", Ziel, Stadtnummer));
  t.push_back(SP("GesLagerkapazitaet[%d]", GesLagerkapazitaet, Lagerraum));
  t.push_back(SP("FreieGesLagerkapazitaet[%d]", FreieGesLagerkapazitaet, Lagerraum));
  t.push_back(SP("Lagerbestand[%d][%d]", Lagerbestand, Waren));
  t.push_back(SP("Name", Name, Alles));
  t.push_back(SP("Reserve2283", Reserve2283, Alles));
  t.push_back(SP("Spielerart", Spielerart, (Bereich{0, 2})));
  t.push_back(SP("Reserve2285[%d][%d]", Reserve2285, Alles));
  t.push_back(SP("Reserve2545[%d][%d]", Reserve2545, Alles));
  t.push_back(SP("Reserve2805[%d]", Reserve2805, Alles));
  t.push_back(SP("Kerker[%d]", Kerker, Alles));
  t.push_back(SP("Verurteilt", Verurteilt, Alles));
  t.push_back(SP("Reedezeit[%d]", Reedezeit, Alles));
  t.push_back(SP("Titel", Titel, (Bereich{0, 3})));
  t.push_back(SP("Reserve2962", Reserve2962, Alles));
  // Empty (-1), none (0, as the traders' slots start) or a notice 11..36.
  t.push_back(SP("Nachrichten[%d][%d]", Nachrichten, (Bereich{11, 36, {-1, 0}})));
  t.push_back(SP("StadtErholung[%d]", StadtErholung, Alles));
  t.push_back(SP("LandErholung[%d]", LandErholung, Alles));
  t.push_back(SP("Reserve8183", Reserve8183, Alles));
  t.push_back(SP("Beutewert", Beutewert, (Bereich{0, Groesst})));
  t.push_back(SP("Mannschaftsfrist", Mannschaftsfrist, (Bereich{0, 150})));
  t.push_back(SP("Seetage", Seetage, Tagesnummer));
  t.push_back(SP("Reserve8196", Reserve8196, Alles));
  t.push_back(SP("Fahrtzaehler", Fahrtzaehler, (Bereich{-1, Spieltage})));
}

void StadtFelder(std::vector<Feldbereich>& t) {
  t.push_back(ST("Reserve0", Reserve0, Alles));
  t.push_back(ST("Einwohner", Einwohner, (Bereich{0, Mengengrenze})));
  t.push_back(ST("Bestand[%d]", Bestand, Waren));
  t.push_back(ST("Erzeugung[%d]", Erzeugung, Alles));
  t.push_back(ST("Verbrauch[%d]", Verbrauch, Alles));
  t.push_back(ST("Kaufpreis[%d]", Kaufpreis, Preise));
  t.push_back(ST("Verkaufspreis[%d]", Verkaufspreis, Preise));
  t.push_back(ST("Land", Land, (Bereich{0, AnzahlLaender - 1})));
  t.push_back(ST("Konfession[%d]", Konfession, Alles));
  t.push_back(ST("Name", Name, Alles));
  t.push_back(ST("AnsehenStadt[%d]", AnsehenStadt, Ansehenswert));
  t.push_back(ST("Reserve681", Reserve681, Alles));
  t.push_back(ST("Restmonate", Restmonate, Alles));
  t.push_back(ST("Reserve683", Reserve683, Alles));
  t.push_back(ST("Wohlstand", Wohlstand, (Bereich{0, 90})));
  t.push_back(ST("Reserve688[%d]", Reserve688, Alles));
  t.push_back(ST("Titelmarke", Titelmarke, Alles));
  t.push_back(ST("Titelspieler", Titelspieler, (Bereich{-1, AnzahlSpieler - 1})));
  t.push_back(ST("Titelklasse", Titelklasse, (Bereich{0, 3})));
  // The first six count days of the game from an event's start, the others
  // the days an event still lasts.
  t.push_back(FELD("Stadt[%d].Ereignisdauer[%d]", Stadt, StadtSatz, Ereignisdauer[0],
                   DIMS(JeStadt, (Dim{6, sizeof(int32_t)})), Tagesnummer));
  t.push_back(FELD("Stadt[%d].Ereignisdauer[%d]", Stadt, StadtSatz, Ereignisdauer[6],
                   DIMS(JeStadt, (Dim{5, sizeof(int32_t), 6})), Alles));
  t.push_back(ST("Werftpause", Werftpause, Alles));
  t.push_back(ST("Versteigerungsfrist", Versteigerungsfrist, Alles));
  t.push_back(ST("BeimHaendlerGen[%d]", BeimHaendlerGen, Alles));
  t.push_back(ST("Bekanntheit[%d]", Bekanntheit, Alles));
  t.push_back(ST("AnleiheBedarf[%d]", AnleiheBedarf, Alles));
  t.push_back(ST("AnleiheZins[%d]", AnleiheZins, Alles));
  t.push_back(ST("AnleiheRueckzahlung[%d][%d]", AnleiheRueckzahlung, Alles));
  t.push_back(ST("AnleiheEinlage[%d][%d]", AnleiheEinlage, Alles));
  t.push_back(ST("AnleiheGuthaben[%d]", AnleiheGuthaben, Alles));
  t.push_back(STSITZ(Warenkredit, WarenkreditSatz, Kreditrahmen, Alles));
  t.push_back(STSITZ(Warenkredit, WarenkreditSatz, Kreditdauer, Alles));
  t.push_back(STSITZ(Warenkredit, WarenkreditSatz, Zinssatz, Alles));
  t.push_back(STSITZ(Warenkredit, WarenkreditSatz, Aktiv, Alles));
  t.push_back(STSITZ(Lieferauftrag, LieferauftragSatz, Warenart, (Bereich{0, AnzahlWaren - 1})));
  t.push_back(STSITZ(Lieferauftrag, LieferauftragSatz, Menge, Waren));
  t.push_back(STSITZ(Lieferauftrag, LieferauftragSatz, Termin[0], (Bereich{0, 31})));
  t.push_back(STSITZ(Lieferauftrag, LieferauftragSatz, Termin[1], Monatsnummer));
  t.push_back(STSITZ(Lieferauftrag, LieferauftragSatz, Termin[2], Alles));
  t.push_back(STSITZ(Lieferauftrag, LieferauftragSatz, Preis, Alles));
  t.push_back(STSITZ(Lieferauftrag, LieferauftragSatz, Aktiv, Alles));
  t.push_back(STSITZ(Lieferauftrag, LieferauftragSatz, LieferungAktiv, Alles));
  const Dim jeChronik{6, sizeof(Chronikeintrag)};
  t.push_back(FELD("Stadt[%d].Chronik[%d].Text", Stadt, StadtSatz, Chronik[0].Text, DIMS(JeStadt, jeChronik), Alles));
  t.push_back(FELD("Stadt[%d].Chronik[%d].Datumszahl", Stadt, StadtSatz, Chronik[0].Datumszahl,
                   DIMS(JeStadt, jeChronik), Alles));
  t.push_back(FELD("Stadt[%d].Chronik[%d].Art", Stadt, StadtSatz, Chronik[0].Art, DIMS(JeStadt, jeChronik), Alles));
  t.push_back(FELD("Stadt[%d].Chronik[%d].Ort", Stadt, StadtSatz, Chronik[0].Ort, DIMS(JeStadt, jeChronik), Alles));
  t.push_back(FELD("Stadt[%d].Chronik[%d].Tag", Stadt, StadtSatz, Chronik[0].Tag, DIMS(JeStadt, jeChronik), Alles));
  t.push_back(FELD("Stadt[%d].Chronik[%d].Monat", Stadt, StadtSatz, Chronik[0].Monat, DIMS(JeStadt, jeChronik),
                   Monatsnummer));
  t.push_back(STSITZ(Schiffsverkauf, SchiffsverkaufSatz, Tonnage, Tonnagen));
  t.push_back(STSITZ(Schiffsverkauf, SchiffsverkaufSatz, SZ, Prozent));
  t.push_back(STSITZ(Schiffsverkauf, SchiffsverkaufSatz, RZ, Prozent));
  t.push_back(STSITZ(Schiffsverkauf, SchiffsverkaufSatz, Typ, Schiffstypnummer));
  t.push_back(STSITZ(Schiffsverkauf, SchiffsverkaufSatz, Preis, Alles));
  t.push_back(STSITZ(Schiffsverkauf, SchiffsverkaufSatz, Besitzer, Besitzer));
  t.push_back(STSITZ(Schiffsverkauf, SchiffsverkaufSatz, Tage, Alles));
  // Only a usable ship is offered, and the buyer's fleet counts it.
  t.push_back(STSITZ(Schiffsverkauf, SchiffsverkaufSatz, Verw, (Bereich{0, 1})));
}

#define BAU(name, pfad, bereich)                                                                     \
  FELD("Schiffsbauplatz[%d][%d]." name, Schiffsbauplatz, SchiffsbauplatzSatz, pfad,                   \
       DIMS((Dim{AnzahlStaedte, sizeof Schiffsbauplatz[0]}), (Dim{BauplaetzeJeStadt, sizeof(SchiffsbauplatzSatz)})), \
       bereich)
#define DOCK(name, pfad, bereich)                                                                  \
  FELD("Werftdock[%d][%d]." name, Werftdock, WerftdockSatz, pfad,                                  \
       DIMS((Dim{AnzahlStaedte, sizeof Werftdock[0]}), (Dim{DocksJeStadt, sizeof(WerftdockSatz)})), bereich)
#define LAGER(name, pfad, bereich)                                                                  \
  FELD("Lagerhaus[%d]." name, Lagerhaus, LagerhausSatz, pfad,                                       \
       DIMS((Dim{AnzahlLagerhaeuser, sizeof(LagerhausSatz)})), bereich)
#define MFM(name, pfad, bereich)                                                                    \
  FELD("Manufaktur[%d]." name, Manufaktur, ManufakturSatz, pfad,                                    \
       DIMS((Dim{AnzahlManufakturen, sizeof(ManufakturSatz)})), bereich)

void BesitzFelder(std::vector<Feldbereich>& t) {
  t.push_back(BAU("Bauzeit", Bauzeit, Tage));
  t.push_back(BAU("Abholfrist", Abholfrist, Tage));
  t.push_back(BAU("Besitzer", Besitzer, Besitzer));
  t.push_back(BAU("Typ", Typ, Schiffstypnummer));
  t.push_back(BAU("Restschuld", Restschuld, (Bereich{0, Groesst})));
  t.push_back(BAU("Tonnage", Tonnage, Tonnagen));
  t.push_back(BAU("Name", Name, Alles));
  t.push_back(DOCK("RumpfTage", RumpfTage, Tage));
  t.push_back(DOCK("SegelTage", SegelTage, Tage));
  t.push_back(DOCK("Abholfrist", Abholfrist, Tage));
  t.push_back(DOCK("Besitzer", Besitzer, Besitzer));
  t.push_back(DOCK("Schiff", Schiff, (Bereich{-1, AnzahlSchiffsplaetze - 1})));
  t.push_back(DOCK("Belegung", Belegung, Schiffstypnummer));
  t.push_back(DOCK("Reserve18", Reserve18, Alles));
  t.push_back(DOCK("Mannschaft", Mannschaft, Stueck));
  t.push_back(DOCK("AlteVerw", AlteVerw, (Bereich{-1, 1})));
  t.push_back(DOCK("Schiffsname", Schiffsname, Alles));
  t.push_back(DOCK("Reserve51", Reserve51, Alles));
  t.push_back(DOCK("Reserve55", Reserve55, Alles));
  t.push_back(LAGER("Besitzer", Besitzer, Besitzer));
  t.push_back(LAGER("Vorbesitzer", Vorbesitzer, Besitzer));
  t.push_back(LAGER("Nutzraum", Nutzraum, (Bereich{-Lagerhausgrenze, Lagerhausgrenze})));
  t.push_back(LAGER("Kapazitaet", Kapazitaet, (Bereich{0, Lagerhausgrenze})));
  t.push_back(LAGER("Zustand", Zustand, Lagerzustand));
  t.push_back(LAGER("Sperre", Sperre, Alles));
  t.push_back(LAGER("Reparatur", Reparatur, (Bereich{0, 200})));
  t.push_back(LAGER("Reparaturtage", Reparaturtage, Tage));
  t.push_back(LAGER("Stadt", Stadt, Stadtnummer));
  t.push_back(MFM("Besitzer", Besitzer, Besitzer));
  t.push_back(MFM("Stadt", Stadt, Stadtnummer));
  t.push_back(MFM("Aktiv", Aktiv, Alles));
  t.push_back(MFM("Knechte", Knechte, Stueck));
  // The offer's price (none in a record never offered) and the wages and
  // motivation the page moves within it: the page adds and subtracts them.
  t.push_back(MFM("Preis", Preis, (Bereich{0, Manufakturpreis})));
  t.push_back(MFM("Kasse", Kasse, Alles));
  t.push_back(MFM("AnzahlTage", AnzahlTage, Alles));
  t.push_back(MFM("PreisMfm", PreisMfm, Alles));
  t.push_back(MFM("NameMfm", NameMfm, Alles));
  t.push_back(MFM("KonfessionMfm", KonfessionMfm, (Bereich{0, 3})));
  t.push_back(MFM("AlterMfm", AlterMfm, Alles));
  t.push_back(MFM("Produktivitaet", Produktivitaet, (Bereich{0, HoechsteProduktivitaet})));
  t.push_back(MFM("Zunftart", Zunftart, (Bereich{0, 5})));
  // A purchase takes it from the buyer's room.
  t.push_back(MFM("Lagerbedarf", Lagerbedarf, (Bereich{0, GroessterLagerbedarf})));
  t.push_back(MFM("Geschlossen", Geschlossen, Alles));
  t.push_back(MFM("LohnKnechte", LohnKnechte, (Bereich{0, Manufakturpreis / 200})));
  t.push_back(MFM("LohnMfm", LohnMfm, (Bereich{0, Manufakturpreis / 100})));
}

void DatumFelder(std::vector<Feldbereich>& t) {
  const std::initializer_list<Dim> jeDatum = {{12, sizeof(DatumslisteEintrag)}};
  t.push_back(FELD("Datumsliste[%d].Jahr", Datumsliste, DatumslisteEintrag, Jahr, jeDatum, Alles));
  t.push_back(FELD("Datumsliste[%d].Wert1", Datumsliste, DatumslisteEintrag, Wert1, jeDatum, Alles));
  t.push_back(FELD("Datumsliste[%d].Wert2", Datumsliste, DatumslisteEintrag, Wert2, jeDatum, Alles));
  // The year multiplies the yearly growth of ship tonnage; the day counter
  // goes on by one a day.
  t.push_back(GANZ("SpielDatum.Jahr", SpielDatum.Jahr, Jahreszahl));
  t.push_back(GANZ("SpielDatum.Wochentag", SpielDatum.Wochentag, (Bereich{0, 6})));
  t.push_back(GANZ("SpielDatum.Monat", SpielDatum.Monat, Monatsnummer));
  t.push_back(GANZ("SpielDatum.Tag", SpielDatum.Tag, Monatstag));
  t.push_back(GANZ("SpielDatum.Datumszahl", SpielDatum.Datumszahl, Tagesnummer));
  // The turn loop begins with these: a human seat's turn in a town (saves
  // are made in port only), indexing his tables in the town.
  t.push_back(GANZ("AktuellerSpieler", AktuellerSpieler, (Bereich{0, AnzahlMenschensitze - 1})));
  t.push_back(GANZ("AktuelleStadt", AktuelleStadt, Stadtnummer));
  t.push_back(GANZ("Festbyte1", Festbyte1, Alles));
  t.push_back(GANZ("Festwert1", Festwert1, Alles));
  t.push_back(GANZ("Handelsmarke", Handelsmarke, Alles));
  t.push_back(GANZ("Festbyte2", Festbyte2, Alles));
  t.push_back(GANZ("Abfahrtsstadt", Abfahrtsstadt, Stadtnummer));
  t.push_back(GANZ("Festwert2", Festwert2, Alles));
  t.push_back(GANZ("Festwert3", Festwert3, Alles));
  t.push_back(GANZ("Festwert4", Festwert4, Alles));
  t.push_back(GANZ("Handelsstatistik[%d][%d][%d]", Handelsstatistik, Alles));
  t.push_back(GANZ("Gewinnspannen[%d]", Gewinnspannen, Alles));
  t.push_back(GANZ("Einkaufspreise[%d][%d]", Einkaufspreise, (Bereich{0, Mengengrenze})));
}

#define QZ(name, pfad, bereich) FELD("QuestZustand." name, &QuestZustand, QuestZustandSatz, pfad, DIMS(), bereich)

void QuestFelder(std::vector<Feldbereich>& t) {
  const std::initializer_list<Dim> jeQuest = {{AnzahlQuests, sizeof(QuesttabellenEintrag)}};
  t.push_back(FELD("Questtabelle[%d].Nummer", Questtabelle, QuesttabellenEintrag, Nummer, jeQuest, Alles));
  t.push_back(FELD("Questtabelle[%d].Logikdatei", Questtabelle, QuesttabellenEintrag, Logikdatei, jeQuest, Alles));
  t.push_back(FELD("Questtabelle[%d].Textdatei", Questtabelle, QuesttabellenEintrag, Textdatei, jeQuest, Alles));
  const size_t ab = t.size();
  t.push_back(QZ("Status", Status, Alles));
  t.push_back(QZ("Questnummer", Questnummer, (Bereich{-1, AnzahlQuests - 1})));
  t.push_back(QZ("Queststatus", Queststatus, Alles));
  // A stopped script resumes here; from far outside the buffer the reader
  // would step through billions of empty places first.
  t.push_back(QZ("PositionLogikfile", PositionLogikfile, (Bereich{-1, Logikpuffergroesse})));
  t.push_back(QZ("Stopart", Stopart, Alles));
  t.push_back(QZ("Reserve20", Reserve20, Alles));
  t.push_back(QZ("Ortscode", Ortscode, (Bereich{0, 16})));
  t.push_back(QZ("Ortswechsel", Ortswechsel, Alles));
  t.push_back(QZ("Fortsetzen", Fortsetzen, Alles));
  t.push_back(QZ("LinkerOperand", LinkerOperand, Alles));
  t.push_back(QZ("RechterOperand", RechterOperand, Alles));
  t.push_back(QZ("Operator", Operator, Alles));
  t.push_back(QZ("Fuellung117[%d]", Fuellung117, Alles));
  t.push_back(QZ("ZielTage", ZielTage, Alles));
  t.push_back(QZ("Sofort", Sofort, Alles));
  t.push_back(QZ("Questspieler", Questspieler, (Bereich{0, AnzahlMenschensitze - 1})));
  t.push_back(QZ("Fuellung129[%d]", Fuellung129, Alles));
  // ZIEL sets it to any variable's value; it is only compared.
  t.push_back(QZ("NaechstesZiel", NaechstesZiel, Alles));
  t.push_back(QZ("Klickflaeche", Klickflaeche, Alles));
  t.push_back(QZ("KLICKFLAECHE", KLICKFLAECHE, Alles));
  t.push_back(QZ("Tagesflags[%d][%d]", Tagesflags, Alles));
  t.push_back(QZ("Jahresflags[%d][%d]", Jahresflags, Alles));
  t.push_back(QZ("Questsperren[%d][%d]", Questsperren, Alles));
  t.push_back(QZ("PIRATENHUETTE_OK", PIRATENHUETTE_OK, Alles));
  t.push_back(QZ("Fuellung1381[%d]", Fuellung1381, Alles));
  // The payments for warehouses and ships' first instalments add up here,
  // held at the end of 32 bits (a turn's orders at an installation's
  // highest prices pass 10^9); no rule reads the totals.
  t.push_back(QZ("Investitionen[%d][%d]", Investitionen, (Bereich{0, Groesst})));
  t.push_back(QZ("Reserve1592[%d]", Reserve1592, Alles));
  t.push_back(QZ("SpielerzustandKopie[%d]", SpielerzustandKopie, Alles));
  t.push_back(QZ("Reserve1612[%d]", Reserve1612, Alles));
  t.push_back(QZ("FechtszeneOffen", FechtszeneOffen, Alles));
  t.push_back(QZ("Mannschaftswert", Mannschaftswert, Alles));
  t.push_back(QZ("FECHTSZENE_AUSGANG", FECHTSZENE_AUSGANG, Alles));
  t.push_back(QZ("SPIELENDE", SPIELENDE, Alles));
  t.push_back(QZ("AB_NACH_LONDON", AB_NACH_LONDON, Alles));
  t.push_back(QZ("KAPERABGABE", KAPERABGABE, Alles));
  t.push_back(QZ("Reserve1652", Reserve1652, Alles));
  t.push_back(QZ("Animationsschalter", Animationsschalter, Alles));
  t.push_back(QZ("Reserve1654", Reserve1654, Alles));
  t.push_back(QZ("Aufgabenwahl", Aufgabenwahl, Alles));
  t.push_back(QZ("Aufgabenindex", Aufgabenindex, (Bereich{-1, AufgabenJePlan - 1})));
  t.push_back(QZ("GESAMTVORKOMMEN", GESAMTVORKOMMEN, Alles));
  t.push_back(QZ("VORGEGEBEN", VORGEGEBEN, Alles));
  t.push_back(QZ("ERFOLGREICH", ERFOLGREICH, Alles));
  t.push_back(QZ("GD_ERGEBNIS", GD_ERGEBNIS, Alles));
  t.push_back(QZ("TAGEWERT", TAGEWERT, Alles));
  t.push_back(QZ("Schlachtschalter", Schlachtschalter, Alles));
  const std::initializer_list<Dim> jeGegenstand = {{AnzahlQuestGegenstaende, sizeof(QuestGegenstandSatz)}};
#define QG(name, pfad, bereich) \
  FELD("QuestGegenstand[%d]." name, QuestGegenstand, QuestGegenstandSatz, pfad, jeGegenstand, bereich)
  t.push_back(QG("Name", Name, Alles));
  t.push_back(QG("Getragen", Getragen, Alles));
  t.push_back(QG("Beschreibung", Beschreibung, Alles));
  t.push_back(QG("Symbolschluessel", Symbolschluessel, Alles));
  t.push_back(QG("Brushdatei", Brushdatei, Alles));
  t.push_back(QG("Fuellung161[%d]", Fuellung161, Alles));
  t.push_back(QG("SymbolBrush", SymbolBrush, Alles));
#undef QG
  const std::initializer_list<Dim> jeVariable = {{AnzahlSkriptvariablen, sizeof(LogikVariable)}};
  t.push_back(FELD("Skriptvariablen[%d].Name", Skriptvariablen, LogikVariable, Name, jeVariable, Alles));
  t.push_back(FELD("Skriptvariablen[%d].Wert", Skriptvariablen, LogikVariable, Wert, jeVariable, Alles));
  const std::initializer_list<Dim> jeText = {{AnzahlTextvariablen, sizeof(TextvariableSatz)}};
  t.push_back(FELD("Textvariable[%d].Name", Textvariable, TextvariableSatz, Name, jeText, Alles));
  t.push_back(FELD("Textvariable[%d].Wert", Textvariable, TextvariableSatz, Wert, jeText, Alles));
  t.push_back(Rohfeld("Texttabelle", &Texttabelle, TexttabelleGespeichert));
  t.push_back(FELD("QuestBilanz.TarqPunkte", &QuestBilanz, QuestBilanzSatz, TarqPunkte, DIMS(), Alles));
  t.push_back(FELD("QuestBilanz.Geld", &QuestBilanz, QuestBilanzSatz, Geld, DIMS(), Alles));
  t.push_back(FELD("QuestBilanz.Reserve8", &QuestBilanz, QuestBilanzSatz, Reserve8, DIMS(), Alles));
  t.push_back(FELD("QuestBilanz.Stadt[%d]", &QuestBilanz, QuestBilanzSatz, Stadt, DIMS(), Alles));
  t.push_back(FELD("QuestBilanz.Land[%d]", &QuestBilanz, QuestBilanzSatz, Land, DIMS(), Alles));
  for (size_t i = ab; i < t.size(); ++i) t[i].Zwischenstand = true;
}

void RegelFelder(std::vector<Feldbereich>& t) {
  const std::initializer_list<Dim> jeBeteiligung = {{AnzahlBeteiligungen, sizeof(BeteiligungSatz)}};
#define BT(name, pfad, bereich) FELD("Beteiligung[%d]." name, Beteiligung, BeteiligungSatz, pfad, jeBeteiligung, bereich)
  t.push_back(BT("Name", Name, Alles));
  t.push_back(BT("Art", Art, (Bereich{0, 6})));
  t.push_back(BT("Beginn[0]", Beginn[0], Alles));
  t.push_back(BT("Beginn[1]", Beginn[1], Alles));
  t.push_back(BT("Beginn[2]", Beginn[2], Alles));
  t.push_back(BT("Restlaufzeit", Restlaufzeit, Alles));
  t.push_back(BT("Laufzeit", Laufzeit, Alles));
  t.push_back(BT("Risiko", Risiko, (Bereich{0, 4})));
  t.push_back(BT("Einlage[%d]", Einlage, Alles));
  t.push_back(BT("Dauerklasse", Dauerklasse, (Bereich{0, 9})));
  t.push_back(BT("Zustand", Zustand, Alles));
#undef BT
  t.push_back(GANZ("BeteiligungReserve[%d]", BeteiligungReserve, Alles));
  t.push_back(GANZ("Beteiligungsguthaben[%d]", Beteiligungsguthaben, Alles));
#define EI(name, pfad) FELD("Einstellungen." name, &Einstellungen, EinstellungenSatz, pfad, DIMS(), Alles)
  t.push_back(EI("Musikschalter", Musikschalter));
  t.push_back(EI("Musikstatus", Musikstatus));
  t.push_back(EI("Musiklautstaerke", Musiklautstaerke));
  t.push_back(EI("Geraeuschschalter", Geraeuschschalter));
  t.push_back(EI("SoundVerfuegbar", SoundVerfuegbar));
  t.push_back(EI("Atmosschalter", Atmosschalter));
  t.push_back(EI("Textschalter", Textschalter));
  t.push_back(EI("Reserve28", Reserve28));
#undef EI
  t.push_back(GANZ("Kampfberichte[%d][%d]", Kampfberichte, Alles));
  const std::initializer_list<Dim> jeArt = {{AnzahlAufgabenarten, sizeof(AufgabenartSatz)}};
#define AA(name, pfad, bereich) FELD("Aufgabenart[%d]." name, Aufgabenart, AufgabenartSatz, pfad, jeArt, bereich)
  t.push_back(AA("Beschreibung", Beschreibung, Alles));
  t.push_back(AA("Mindestvorkommenszahl", Mindestvorkommenszahl, Planzahl));
  t.push_back(AA("Hoechstvorkommenszahl", Hoechstvorkommenszahl, Planzahl));
  t.push_back(AA("MinLeerraumAnkuendigungen", MinLeerraumAnkuendigungen, Planzahl));
  t.push_back(AA("MinAnkuendigungsraum", MinAnkuendigungsraum, Planzahl));
  t.push_back(AA("MaxAnkuendigungsraum", MaxAnkuendigungsraum, Planzahl));
  t.push_back(AA("Belassenszeitraum", Belassenszeitraum, Planzahl));
  t.push_back(AA("DatumAnzeigen", DatumAnzeigen, Alles));
#undef AA
  const std::initializer_list<Dim> jePlan = {{AnzahlMenschensitze, sizeof(AufgabenplanSatz)}};
  t.push_back(FELD("Aufgabenplan[%d].Stadt", Aufgabenplan, AufgabenplanSatz, Stadt, jePlan, Stadtnummer));
  const std::initializer_list<Dim> jeEintrag = {{AnzahlMenschensitze, sizeof(AufgabenplanSatz)}, {AufgabenJePlan, sizeof(Aufgabe)}};
#define AP(name, pfad, bereich) \
  FELD("Aufgabenplan[%d].Eintrag[%d]." name, Aufgabenplan, AufgabenplanSatz, Eintrag[0].pfad, jeEintrag, bereich)
  t.push_back(AP("Art", Art, (Bereich{0, AnzahlAufgabenarten - 1})));
  t.push_back(AP("Tag", Tag, Alles));
  t.push_back(AP("Monat", Monat, Monatsnummer));
  t.push_back(AP("Jahr", Jahr, Alles));
  t.push_back(AP("Ankuendigungsraum", Ankuendigungsraum, Alles));
  // A script's GD_ERGEBNIS writes any value here; it is only compared.
  t.push_back(AP("Zustand", Zustand, Alles));
#undef AP
  t.push_back(GANZ("NeueRangfolge[%d]", NeueRangfolge, Besitzer));
  t.push_back(GANZ("Rangfolge[%d]", Rangfolge, Besitzer));
  t.push_back(GANZ("Rangnamen[%d]", Rangnamen, Alles));
  const std::initializer_list<Dim> jeTitel = {{AnzahlMenschensitze, sizeof(TitelstandSatz)}};
  t.push_back(FELD("Titelstand[%d].Grad", Titelstand, TitelstandSatz, Grad, jeTitel, (Bereich{0, 3})));
  t.push_back(FELD("Titelstand[%d].Verluste", Titelstand, TitelstandSatz, Verluste, jeTitel, Alles));
  t.push_back(FELD("Titelstand[%d].Stadt", Titelstand, TitelstandSatz, Stadt, jeTitel, (Bereich{-1, AnzahlStaedte - 1})));
  t.push_back(FELD("Flaschenpost.Nummer", &Flaschenpost, FlaschenpostSatz, Nummer, DIMS(), (Bereich{0, 17})));
  t.push_back(FELD("Flaschenpost.Frist", &Flaschenpost, FlaschenpostSatz, Frist, DIMS(), Alles));
  t.push_back(FELD("Flaschenpost.Stelle", &Flaschenpost, FlaschenpostSatz, Stelle, DIMS(), (Bereich{0, 10})));
  t.push_back(FELD("Flaschenpost.Reserve9[%d]", &Flaschenpost, FlaschenpostSatz, Reserve9, DIMS(), Alles));
#define SZ(name, pfad, bereich) FELD("Spielziel." name, &Spielziel, SpielzielSatz, pfad, DIMS(), bereich)
  t.push_back(SZ("Zieltyp", Zieltyp, (Bereich{0, 4})));
  t.push_back(SZ("Zielbetrag", Zielbetrag, Alles));
  t.push_back(SZ("Zieltag", Zieltag, Alles));
  t.push_back(SZ("Zielmonat", Zielmonat, Monatsnummer));
  t.push_back(SZ("Zieljahr", Zieljahr, Alles));
  t.push_back(SZ("Reserve20[%d]", Reserve20, Alles));
#undef SZ
}

std::vector<Feldbereich> BaueFelder() {
  std::vector<Feldbereich> t;
  SpielerFelder(t);
  StadtFelder(t);
  BesitzFelder(t);
  DatumFelder(t);
  QuestFelder(t);
  RegelFelder(t);
  return t;
}

// ------------------------------------------------------------ the checks

template <typename T>
T Lies(const uint8_t* stelle) {
  T wert;
  std::memcpy(&wert, stelle, sizeof wert);
  return wert;
}

double Wert(const Feldbereich& f, const uint8_t* stelle) {
  switch (f.Art) {
    case Feldart::Ganz8: return Lies<int8_t>(stelle);
    case Feldart::Byte: return Lies<uint8_t>(stelle);
    case Feldart::Ganz32: return Lies<int32_t>(stelle);
    case Feldart::Gleitkomma: return Lies<float>(stelle);
    default: return 0;
  }
}

bool Passt(const Feldbereich& f, const uint8_t* stelle) {
  if (f.Art == Feldart::Roh) return true;
  if (f.Art == Feldart::Text) return std::memchr(stelle, '\0', f.Breite) != nullptr;
  const double w = Wert(f, stelle);
  if (w >= static_cast<double>(f.Von) && w <= static_cast<double>(f.Bis)) return true;
  for (int a = 0; a < f.AnzahlAuch; ++a) {
    if (w == static_cast<double>(f.Auch[a])) return true;
  }
  return false;
}

// The first element of the field outside its range; false when there is none.
bool ErsterFehler(const Feldbereich& f, int i[3]) {
  for (i[0] = 0; i[0] < f.Anzahl[0]; ++i[0]) {
    for (i[1] = 0; i[1] < f.Anzahl[1]; ++i[1]) {
      for (i[2] = 0; i[2] < f.Anzahl[2]; ++i[2]) {
        if (!ImBereich(f, i)) return true;
      }
    }
  }
  return false;
}

std::string Meldung(const Feldbereich& f, const int i[3]) {
  if (f.Art == Feldart::Text) return Feldname(f, i) + (SpieltDeutsch() ? " hat kein Ende" : " has no end");
  return Feldname(f, i) + " = " + Feldwert(f, i);
}

// UI text buffers that lie wholly in the saved part of the text area.
std::string PruefeOberflaechentexte() {
  size_t anzahl = 0;
  const TexteintragZeile* zeilen = Texteintraege(anzahl);
  const char* anfang = reinterpret_cast<const char*>(&Texttabelle);
  for (size_t z = 0; z < anzahl; ++z) {
    for (int k = 0; k < zeilen[z].Anzahl; ++k) {
      const char* puffer = zeilen[z].Puffer + static_cast<ptrdiff_t>(k) * zeilen[z].Abstand;
      const ptrdiff_t ab = puffer - anfang;
      const auto breite = static_cast<size_t>(zeilen[z].Kapazitaet);
      if (ab >= 0 && ab + zeilen[z].Kapazitaet <= TexttabelleGespeichert && std::memchr(puffer, '\0', breite) == nullptr) {
        return "Texttabelle[" + std::to_string(ab) + "]" + (SpieltDeutsch() ? " hat kein Ende" : " has no end");
      }
    }
  }
  return {};
}

std::string Zahl(const char* name, int i, int64_t wert) {
  char text[96];
  std::snprintf(text, sizeof text, name, i);
  return std::string(text) + " = " + std::to_string(wert);
}

// The date's day within its month.
std::string PruefeDatum() {
  if (SpielDatum.Tag > Monatslaenge[SpielDatum.Monat]) return Zahl("SpielDatum.Tag", 0, SpielDatum.Tag);
  return {};
}

// Only the four seats hold a human: his tables in the towns have four places.
std::string PruefeSpielerart() {
  for (int s = AnzahlMenschensitze; s < AnzahlSpieler; ++s) {
    if (Spieler[s].Spielerart != 1) return Zahl("Spieler[%d].Spielerart", s, Spieler[s].Spielerart);
  }
  return {};
}

// A fleet's capacities and count are those of its usable ships: the rules
// that add and remove a ship change them together.
std::string PruefeFlotten() {
  for (int s = 0; s < AnzahlSpieler; ++s) {
    const SpielerSatz& x = Spieler[s];
    const NutzbareSchiffe n = ZaehleNutzbare(x);
    if (x.AktiveSchiffe != n.anzahl) return Zahl("Spieler[%d].AktiveSchiffe", s, x.AktiveSchiffe);
    if (x.Gkap != n.tonnage) return Zahl("Spieler[%d].Gkap", s, x.Gkap);
    if (x.GRaum != n.tonnage) return Zahl("Spieler[%d].GRaum", s, x.GRaum);
  }
  return {};
}

int64_t Gelagert(const SpielerSatz& x, int t) {
  int64_t kg = 0;
  for (int g = 0; g < AnzahlWaren; ++g) kg += x.Lagerbestand[t][g];
  return kg;
}

// What a player stores in a town: no store holds more than any store can,
// and the daily trim to the room counts it in 32 bits.
std::string PruefeLagersummen() {
  for (int s = 0; s < AnzahlSpieler; ++s) {
    for (int t = 0; t < AnzahlStaedte; ++t) {
      const int64_t kg = Gelagert(Spieler[s], t);
      if (kg > Mengengrenze) {
        char name[48];
        std::snprintf(name, sizeof name, "Spieler[%d].Lagerbestand[%d]", s, t);
        return std::string(name) + " = " + std::to_string(kg);
      }
    }
  }
  return {};
}

// A human's free room in a town's stores is their room less what he stores
// there: every day ends so. Until the next day a turn parts them: the
// workers he hires take 500 kg each of the free room, but never more than
// is free, and a quest's manufactory takes its need from the room (at most
// the two of the town).
std::string PruefeLagerraum() {
  const int64_t manufakturen = 2 * GroessterLagerbedarf;
  for (int s = 0; s < AnzahlMenschensitze; ++s) {
    const SpielerSatz& x = Spieler[s];
    for (int t = 0; t < AnzahlStaedte; ++t) {
      const int64_t abstand = int64_t{x.FreieGesLagerkapazitaet[t]} - (int64_t{x.GesLagerkapazitaet[t]} - Gelagert(x, t));
      if ((abstand < 0 && x.FreieGesLagerkapazitaet[t] < 0) || abstand > manufakturen) {
        char name[64];
        std::snprintf(name, sizeof name, "Spieler[%d].FreieGesLagerkapazitaet[%d]", s, t);
        return std::string(name) + " = " + std::to_string(x.FreieGesLagerkapazitaet[t]);
      }
    }
  }
  return {};
}

}  // namespace

std::span<const Feldbereich> Spielstandfelder() {
  static const std::vector<Feldbereich> felder = BaueFelder();
  return felder;
}

const uint8_t* Feldstelle(const Feldbereich& f, const int i[3]) {
  const uint8_t* p = f.Erstes;
  for (int d = 0; d < 3; ++d) p += static_cast<size_t>(i[d]) * f.Abstand[d];
  return p;
}

bool ImBereich(const Feldbereich& f, const int i[3]) { return Passt(f, Feldstelle(f, i)); }

std::string Feldwert(const Feldbereich& f, const int i[3]) {
  const uint8_t* stelle = Feldstelle(f, i);
  if (f.Art == Feldart::Gleitkomma) {
    char text[48];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(Lies<float>(stelle)));
    return text;
  }
  return std::to_string(static_cast<int64_t>(Wert(f, stelle)));
}

std::string Feldname(const Feldbereich& f, const int i[3]) {
  char text[128];
  std::snprintf(text, sizeof text, f.Name, f.Ab[0] + i[0], f.Ab[1] + i[1], f.Ab[2] + i[2]);
  return text;
}

std::string PruefeSpielstandfelder(bool nurZwischenstand) {
  for (const Feldbereich& f : Spielstandfelder()) {
    int i[3] = {};
    if ((f.Zwischenstand || !nurZwischenstand) && ErsterFehler(f, i)) return Meldung(f, i);
  }
  std::string fehler = PruefeOberflaechentexte();
  if (nurZwischenstand) return fehler;
  for (auto* pruefe : {PruefeDatum, PruefeSpielerart, PruefeFlotten, PruefeLagersummen, PruefeLagerraum}) {
    if (fehler.empty()) fehler = pruefe();
  }
  return fehler;
}
