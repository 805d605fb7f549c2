// The game world: the fixed-size global tables that every rule, screen,
// script and the sea battle index directly (players, towns, goods,
// warehouses, manufactories, shipyards, ventures, the date, statistics),
// the other tables of the rules that save games keep (task kinds and
// schedule, court ranking, titles, the bottle), the tables read from the
// keyed data files, the constant tables, and `Zufall`, the one random
// source.
//
// The records are byte-packed and little-endian: save games store them as
// raw memory, so every offset and reserved byte is part of the file format.
// Types whose given name is also the name of their table or field carry the
// suffix "Satz"; the tables keep the plain names (`Spieler[p].Geld`).
// Packed members cannot bind to references or pointers of their type: read
// into a local, pass it, and write it back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// ------------------------------------------------------------------ ranges

inline constexpr int AnzahlSpieler = 12;      // records 0-3 human seats, 4-11 traders
inline constexpr int AnzahlMenschensitze = 4;
inline constexpr int AnzahlStaedte = 13;      // 0-11 ports, 12 the pirate nest
inline constexpr int AnzahlHaefen = 12;
inline constexpr int Piratennest = 12;
// The town the game starts in and whose places only it has (the trading
// office, the queen's anteroom).
inline constexpr int London = 2;
// Hamburg and Algier: their manufactory masters have a confession of their
// own, and Algier has places of its own.
inline constexpr int Hamburg = 0;
inline constexpr int Algier = 11;
// The cabin's location number, on which messages of the rules are shown.
inline constexpr int OrtKajuetenbild = 22;
inline constexpr int OffeneSee = 15;          // place number of the open sea
inline constexpr int AnzahlWaren = 30;
inline constexpr int AnzahlLaender = 7;
// The nation whose standing the court, the ranking and the quests ask.
inline constexpr int England = 1;
inline constexpr int AnzahlSchiffsplaetze = 5;
inline constexpr int AnzahlSchiffstypen = 7;
inline constexpr int KeinSchiff = 8;          // ship type of an empty slot
inline constexpr int Niemand = 100;           // owner of nothing
inline constexpr int AnzahlLagerhaeuser = 124;
inline constexpr int AnzahlManufakturen = 24;
inline constexpr int BauplaetzeJeStadt = 5;
inline constexpr int DocksJeStadt = 3;
inline constexpr int AnzahlBeteiligungen = 6;
inline constexpr int NachrichtenJeStadt = 100;
inline constexpr int AnzahlAufgabenarten = 50;
// The kinds the task schedule draws from.
inline constexpr int AnzahlGeplanterArten = 18;
inline constexpr int AufgabenJePlan = 50;

#pragma pack(push, 1)

// One ship slot of a player; five per player.
struct SchiffsDaten {
  int8_t Typ;              // 0..6, 8 = empty slot
  int32_t Tonnage;         // kg of weight and litres of volume alike
  int32_t Gefechtswert;
  int32_t Seemeilen;
  int32_t SZ;              // rigging and sails, percent
  int32_t RZ;              // hull, percent
  char Name[21];
  int8_t Liegeort;
  int32_t Matrosen;
  int8_t Flo;              // 1 = sails in the fleet
  int8_t Fla;              // 1 = flagship
  int8_t Verw;             // 0 idle, 1 in use, 3 in a repair dock
  int32_t Ausruestung[6];
  int8_t Heimatland;
  int8_t Kampfmarke;
};

// One trading house.
struct SpielerSatz {
  int32_t TarqPunkte;
  int32_t Handel;
  int32_t Reservepunkte;
  int32_t PolPunkte;
  int32_t Landespunkte[AnzahlLaender];
  int8_t AktiveSchiffe;
  SchiffsDaten Schiffe[AnzahlSchiffsplaetze];
  int32_t Kapitaene;
  int8_t Wappen;           // 0..3, 100 = not chosen
  int32_t Geld;
  int32_t Ladung[AnzahlWaren];  // kg
  uint8_t Reserve554[5];
  int8_t MaMitglied;
  int32_t FKap;
  int32_t Gkap;
  int32_t FRaum;
  int32_t GRaum;
  int32_t Qkap;
  int32_t QRaum;
  int32_t Zustand;         // 0 merchant flag, 2 pirate flag, 1 pirate flag with quest flag 8
  int32_t Reisetage;
  int32_t Reserve592;      // zeroed when the player is reset
  int8_t Ort;
  int8_t Ziel;             // 15 = open sea
  int32_t GesLagerkapazitaet[AnzahlStaedte];
  int32_t FreieGesLagerkapazitaet[AnzahlStaedte];
  int32_t Lagerbestand[AnzahlStaedte][AnzahlWaren];  // kg
  char Name[21];
  int8_t Reserve2283;      // 2 at a new game, `Ort` when reset
  int8_t Spielerart;       // 2 human before his first turn, 0 human, 1 trader or out
  int32_t Reserve2285[AnzahlStaedte][5];
  int32_t Reserve2545[AnzahlStaedte][5];
  uint8_t Reserve2805[48];
  int32_t Kerker[AnzahlStaedte];
  int32_t Verurteilt;
  int32_t Reedezeit[AnzahlStaedte];
  int8_t Titel;            // 0 none, 1..3
  int8_t Reserve2962;      // zeroed when reset
  int32_t Nachrichten[AnzahlStaedte][NachrichtenJeStadt];  // -1 empty
  int8_t StadtErholung[AnzahlStaedte];
  int8_t LandErholung[AnzahlLaender];
  uint8_t Reserve8183;
  int32_t Beutewert;
  int32_t Mannschaftsfrist;
  int32_t Seetage;
  int32_t Reserve8196;     // zeroed when reset
  int32_t Fahrtzaehler;    // -1 not counting
};

struct WarenkreditSatz {
  int32_t Kreditrahmen;
  int32_t Kreditdauer;
  int32_t Zinssatz;
  int8_t Aktiv;
};

struct LieferauftragSatz {
  int32_t Warenart;
  int32_t Menge;           // kg
  int32_t Termin[3];       // day, month 0..11, year
  int32_t Preis;           // reward per unit
  int8_t Aktiv;
  int8_t LieferungAktiv;
};

struct Chronikeintrag {
  char Text[200];
  int32_t Datumszahl;
  int32_t Art;
  int32_t Ort;
  int32_t Tag;
  int32_t Monat;
};

struct SchiffsverkaufSatz {
  int32_t Tonnage;
  int32_t SZ;
  int32_t RZ;
  int32_t Typ;             // 8 = slot free
  int32_t Preis;
  int32_t Besitzer;        // 100 = none
  int32_t Tage;
  int8_t Verw;
};

// One town; record 12 is the pirate nest.
struct StadtSatz {
  uint8_t Reserve0;
  int32_t Einwohner;
  int32_t Bestand[AnzahlWaren];       // kg
  int32_t Erzeugung[AnzahlWaren];
  int32_t Verbrauch[AnzahlWaren];
  int32_t Kaufpreis[AnzahlWaren];     // per unit
  int32_t Verkaufspreis[AnzahlWaren];
  int32_t Land;            // 0..6
  int8_t Konfession[3];    // percent shares
  char Name[21];
  int32_t AnsehenStadt[AnzahlSpieler];
  uint8_t Reserve681;
  int8_t Restmonate;
  uint8_t Reserve683;      // 1 with the town
  int32_t Wohlstand;
  uint8_t Reserve688[16];
  int8_t Titelmarke;
  int8_t Titelspieler;     // -1 none
  int8_t Titelklasse;      // 0..3
  int32_t Ereignisdauer[11];
  int32_t Werftpause;
  int32_t Versteigerungsfrist;  // -1 none planned
  int32_t BeimHaendlerGen[AnzahlMenschensitze];
  int32_t Bekanntheit[AnzahlMenschensitze];
  int32_t AnleiheBedarf[4];
  int32_t AnleiheZins[4];
  int32_t AnleiheRueckzahlung[4][AnzahlMenschensitze];
  int32_t AnleiheEinlage[4][AnzahlMenschensitze];
  int32_t AnleiheGuthaben[AnzahlMenschensitze];
  WarenkreditSatz Warenkredit[AnzahlMenschensitze];
  LieferauftragSatz Lieferauftrag[AnzahlMenschensitze];
  Chronikeintrag Chronik[6];
  SchiffsverkaufSatz Schiffsverkauf[AnzahlMenschensitze];
};

struct WareSatz {
  int32_t Volumen;         // litres per unit
  int32_t Gewicht;         // kg per unit
  char Masseeinheit[40];
  int8_t Bild;             // icon in waren.bru
  uint8_t Reserve49[3];
};

struct LagerhausSatz {
  int8_t Besitzer;         // 100 = for sale
  int8_t Vorbesitzer;      // 100 = none
  int32_t Nutzraum;        // Kapazitaet x Zustand / 100
  int32_t Kapazitaet;      // kg
  int32_t Zustand;         // percent
  int8_t Sperre;
  int32_t Reparatur;
  int32_t Reparaturtage;
  int8_t Stadt;
};

struct ManufakturSatz {
  int8_t Besitzer;         // 100 = free
  int8_t Stadt;
  int8_t Aktiv;
  int32_t Knechte;
  int32_t Preis;
  int32_t Kasse;
  int32_t AnzahlTage;
  int32_t PreisMfm;
  char NameMfm[40];
  int8_t KonfessionMfm;
  int32_t AlterMfm;
  int32_t Produktivitaet;
  int8_t Zunftart;         // 0..5
  int32_t Lagerbedarf;
  int8_t Geschlossen;
  int32_t LohnKnechte;
  int32_t LohnMfm;
};

struct SchiffsbauplatzSatz {
  int32_t Bauzeit;
  int32_t Abholfrist;
  int8_t Besitzer;         // 100 = none
  int8_t Typ;              // 8 = free
  int32_t Restschuld;
  int32_t Tonnage;
  char Name[21];           // the new ship's name, up to 20 characters
};

struct WerftdockSatz {
  int32_t RumpfTage;
  int32_t SegelTage;
  int32_t Abholfrist;
  int8_t Besitzer;         // 100 = none
  int32_t Schiff;          // owner's ship slot, -1 none
  int8_t Belegung;         // 8 = empty
  int32_t Reserve18;
  int32_t Mannschaft;
  int32_t AlteVerw;        // -1 none
  char Schiffsname[21];
  int32_t Reserve51;
  int32_t Reserve55;
};

struct BeteiligungSatz {
  char Name[40];
  int8_t Art;              // 0..6
  int32_t Beginn[3];       // day, month 0..11, year
  int32_t Restlaufzeit;
  int32_t Laufzeit;
  int32_t Risiko;
  int32_t Einlage[AnzahlMenschensitze];
  int32_t Dauerklasse;     // 0..9
  int32_t Zustand;         // 4 announced, 1 running, 3 failed, 0 settled
};

// Twelve date records set with the static tables and kept for the file.
struct DatumslisteEintrag {
  int32_t Jahr;
  int8_t Wert1;
  int8_t Wert2;
};

// Task schedule of one human player.
struct Aufgabe {
  int8_t Art;              // index into `Aufgabenart`
  int32_t Tag;
  int32_t Monat;
  int32_t Jahr;
  int32_t Ankuendigungsraum;
  int8_t Zustand;          // 0 open, 1 done, 2 missed
};

struct AufgabenplanSatz {
  int8_t Stadt;
  Aufgabe Eintrag[AufgabenJePlan];
};

// A task kind read from aufgaben.txt.
struct AufgabenartSatz {
  char Beschreibung[50];
  int32_t Mindestvorkommenszahl;
  int32_t Hoechstvorkommenszahl;
  int32_t MinLeerraumAnkuendigungen;
  int32_t MinAnkuendigungsraum;
  int32_t MaxAnkuendigungsraum;
  int32_t Belassenszeitraum;
  int32_t DatumAnzeigen;
};

// The title record of one human player.
struct TitelstandSatz {
  int32_t Grad;            // 0 none, 1..3
  int32_t Verluste;
  int8_t Stadt;            // -1 none
};

// The message in a bottle.
struct FlaschenpostSatz {
  int32_t Nummer;          // next message of flasche.txt, at most 17
  int32_t Frist;
  int8_t Stelle;           // hot spot 2 or 6
  uint8_t Reserve9[3];
};

#pragma pack(pop)

// ------------------------------------------------------------ the tables

inline SpielerSatz Spieler[AnzahlSpieler];
inline StadtSatz Stadt[AnzahlStaedte];
inline WareSatz Ware[AnzahlWaren];
inline LagerhausSatz Lagerhaus[AnzahlLagerhaeuser];
inline ManufakturSatz Manufaktur[AnzahlManufakturen];
inline SchiffsbauplatzSatz Schiffsbauplatz[AnzahlStaedte][BauplaetzeJeStadt];
inline WerftdockSatz Werftdock[AnzahlStaedte][DocksJeStadt];
inline BeteiligungSatz Beteiligung[AnzahlBeteiligungen];
inline uint8_t BeteiligungReserve[2];
inline int32_t Beteiligungsguthaben[AnzahlMenschensitze];

struct SpielDatumSatz {
  int32_t Jahr;
  int8_t Wochentag;        // 0..6
  int8_t Monat;            // 0..11
  int8_t Tag;              // 1..31
  int32_t Datumszahl;      // days since the start of the game
};
inline SpielDatumSatz SpielDatum;
inline int8_t AktuellerSpieler;
inline int8_t AktuelleStadt;
inline int8_t Abfahrtsstadt;

// Set once with the static tables (0, 0, 0, 0, 0, 1, 0); no rule uses them,
// but save games keep them.
inline int8_t Festbyte1;
inline int32_t Festwert1;
inline int8_t Handelsmarke;   // handed to the trade rules, which ignore it
inline int8_t Festbyte2;
inline int32_t Festwert2;
inline int32_t Festwert3;
inline int32_t Festwert4;
inline DatumslisteEintrag Datumsliste[12];

// Per human player and town, kg sold: [0] goods 0..15, [1] goods 16..29.
inline int32_t Handelsstatistik[2][AnzahlMenschensitze][AnzahlStaedte];
// Per human player and good: average price paid per unit of the cargo.
inline float Einkaufspreise[AnzahlMenschensitze][AnzahlWaren];
inline int32_t Gewinnspannen[AnzahlWaren];

inline AufgabenartSatz Aufgabenart[AnzahlAufgabenarten];
inline AufgabenplanSatz Aufgabenplan[AnzahlMenschensitze];
inline int32_t NeueRangfolge[12];
inline int32_t Rangfolge[12];
inline char Rangnamen[12][50];
inline TitelstandSatz Titelstand[AnzahlMenschensitze];
inline FlaschenpostSatz Flaschenpost;

// Per town, good and month: [0] consumption, [1] production; the 13th
// value of each good is not used.
inline int32_t Warenjahr[AnzahlStaedte][2][AnzahlWaren][13];
// Read from aufab.txt, in the order of its keys (A1 .. ANFORDERUNG_III).
inline int32_t Aufstiegswerte[21];

// ---------------------------------------------------- constant tables

struct SchiffstypWerte {
  int32_t Tonnage1558;
  int32_t Tonnage1618;
  int32_t Geschwindigkeit;
  int32_t Mindestmannschaft;
  int32_t Crew2;           // crew limit while idle
  int32_t Crew3;           // crew limit while in use
};
inline constexpr SchiffstypWerte Schiffstyp[AnzahlSchiffstypen] = {
    {20000, 40000, 60, 8, 35, 38},       {50000, 80000, 40, 20, 60, 90},
    {60000, 90000, 55, 24, 90, 100},     {60000, 120000, 45, 24, 90, 110},
    {110000, 170000, 45, 44, 190, 200},  {110000, 200000, 55, 44, 200, 210},
    {150000, 250000, 50, 60, 250, 270},
};

inline constexpr int32_t Seedistanz[AnzahlStaedte][AnzahlStaedte] = {
    {0, 800, 650, 500, 800, 1650, 1500, 2000, 2600, 2900, 4050, 4400, 375},
    {800, 0, 680, 700, 980, 1800, 2100, 2500, 3000, 3500, 4600, 5000, 600},
    {650, 680, 0, 300, 600, 1400, 1700, 2250, 2780, 3200, 4300, 4687, 300},
    {500, 700, 300, 0, 450, 1300, 1580, 2100, 2625, 3040, 4162, 4540, 150},
    {800, 980, 600, 450, 0, 825, 1100, 1650, 2180, 2590, 3700, 4090, 450},
    {1650, 1800, 1400, 1300, 825, 0, 300, 825, 1350, 1760, 2890, 3260, 1280},
    {1500, 2100, 1700, 1580, 1100, 300, 0, 525, 1050, 1460, 2590, 2962, 1580},
    {2000, 2500, 2250, 2100, 1650, 825, 525, 0, 525, 937, 2062, 2440, 2100},
    {2600, 3000, 2780, 2625, 2180, 1350, 1050, 525, 0, 412, 1537, 1900, 2625},
    {2900, 3500, 3200, 3040, 2590, 1760, 1460, 937, 412, 0, 1125, 1500, 3037},
    {4050, 4600, 4300, 4162, 3700, 2890, 2590, 2062, 1537, 1125, 0, 900, 4162},
    {4400, 5000, 4687, 4540, 4090, 3260, 2962, 2440, 1900, 1500, 900, 0, 4537},
    {375, 600, 300, 150, 450, 1280, 1580, 2100, 2625, 3037, 4162, 4537, 0},
};

// Built-in per-good values; waren.txt replaces both at start-up.
inline constexpr int32_t WarengrundpreisVorgabe[AnzahlWaren] = {
    18, 14, 30, 75, 90, 30, 220, 70, 35, 195, 70, 200, 600, 500, 300,
    750, 98, 82, 100, 200, 100, 130, 70, 56, 345, 34, 35, 22, 54, 78};
inline constexpr int32_t WarenbedarfVorgabe[AnzahlWaren] = {
    21, 23, 32, 70, 23, 44, 24, 60, 55, 60, 10, 20, 30, 40, 30,
    80, 98, 82, 30, 40, 40, 30, 70, 56, 45, 34, 35, 22, 54, 78};
inline std::array<int32_t, AnzahlWaren> Warengrundpreis = std::to_array(WarengrundpreisVorgabe);
inline std::array<int32_t, AnzahlWaren> Warenbedarf = std::to_array(WarenbedarfVorgabe);

// Volume, weight and icon of each good, as the goods table starts.
struct WarenStammdatum {
  int32_t Volumen;
  int32_t Gewicht;
  int8_t Bild;
};
inline constexpr WarenStammdatum Warenstammdaten[AnzahlWaren] = {
    {80, 64, 0},    {80, 176, 1},   {159, 190, 1},  {159, 159, 2},  {159, 159, 2},
    {159, 143, 1},  {1, 1, 4},      {2200, 2420, 15}, {100, 150, 3}, {100, 130, 3},
    {80, 112, 5},   {80, 144, 8},   {159, 175, 2},  {200, 180, 5},  {80, 112, 7},
    {2, 8, 4},      {4, 42, 19},    {4, 36, 16},    {4, 35, 20},    {4, 35, 17},
    {4, 31, 18},    {50, 85, 9},    {50, 95, 9},    {50, 105, 9},   {2, 12, 12},
    {5, 2, 21},     {3, 1, 22},     {5, 5, 23},     {600, 1200, 13}, {500, 1000, 14},
};

// The land a town counts for in the standings.
inline constexpr int8_t Landestabelle[AnzahlStaedte] = {2, 1, 1, 3, 4, 4, 4, 5, 5, 6, 6, 6, 0};
// The land that rules each town at the start (`Stadt.Land`).
inline constexpr int8_t StartLand[AnzahlStaedte] = {2, 1, 1, 6, 1, 4, 4, 6, 5, 6, 6, 6, 1};
inline constexpr int32_t Startbevoelkerung[AnzahlStaedte] = {
    48000, 25000, 80000, 65000, 23000, 28000, 28000, 30000, 85000, 28000, 50000, 42000, 42000};
inline constexpr int8_t StartKonfession[AnzahlStaedte][3] = {
    {45, 50, 5},  {40, 30, 30}, {10, 20, 70}, {30, 20, 50}, {45, 30, 25},
    {50, 30, 20}, {40, 40, 20}, {60, 25, 15}, {70, 20, 10}, {70, 20, 10},
    {50, 30, 20}, {10, 1, 5},   {0, 0, 0}};
inline constexpr int8_t StartTitelklasse[AnzahlStaedte] = {1, 1, 0, 2, 1, 2, 1, 2, 3, 2, 3, 0, 0};
inline constexpr int32_t Monatslaenge[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
inline constexpr int32_t Startjahr = 1558;
inline constexpr int32_t Konfessionsleistung[4] = {70, 90, 110, 80};
inline constexpr int32_t Beteiligungsdauer[10] = {50, 250, 200, 250, 250, 350, 250, 200, 250, 150};
inline constexpr int32_t Beteiligungsfaktor[5] = {2, 3, 5, 10, 50};
// Warehouses per town, in town order.
inline constexpr int32_t LagerhaeuserJeStadt[AnzahlStaedte] = {11, 6, 18, 15, 5, 6, 6, 7, 19, 6, 12, 9, 4};
// Pairs of the date list as the static tables set them (year 1550 each).
inline constexpr int8_t DatumslisteWerte[12][2] = {
    {1, 1}, {1, 4}, {1, 7}, {1, 17}, {1, 15}, {1, 21},
    {2, 13}, {3, 3}, {4, 1}, {5, 13}, {6, 23}, {0, 0}};

// ------------------------------------------------------------ operations

// 0..n from the runtime's generator: r x n / 32767 without overflow, n only
// when r is 32767; n <= 0 gives 0.
int32_t Zufall(int32_t n);

// Index of the first warehouse of a town in `Lagerhaus`.
int ErstesLagerhaus(int stadt);

// Empties a ship slot: type 8; tonnage, distance, sails and hull, crew, the
// fleet and flagship flags, the use state, the equipment and the name
// cleared. The battle value, the berth, the home land and the prize mark
// stay; a rule that sets any field otherwise sets it after this.
void LeereSchiffsplatz(SchiffsDaten& schiff);
// The same with every field cleared, those four too.
void LeereSchiffsplatzGanz(SchiffsDaten& schiff);

// The cash box of the owner's manufactory in a town (the last match), 0 when
// there is none; setting writes every match.
int32_t HoleManufakturkasse(int stadt, int besitzer);
void SetzeManufakturkasse(int stadt, int besitzer, int32_t wert);

// Volume, weight and icon of the goods from `Warenstammdaten`; the unit
// names stay as the text loader put them.
void FuelleWarentabelle();
