// What the game and the sea battle hand each other: the set-up values of the
// next battle and its outcome, the ten-entry transfer table of ships (the
// player's five slots and the ships he takes), the player's side data, the
// record a battle ship is filled from and the result each ship hands back;
// and the game side's operations that copy a fleet into the table and write
// it back afterwards. Only one battle runs at a time, so each record is one
// global instance, filled anew for every battle and never saved.
#pragma once

#include <cstdint>

// Fleet numbers of the battle and the side codes of its result.
inline constexpr int FlotteSpieler1 = 0;       // PLAYER_1: every battle the game starts
inline constexpr int FlotteSpieler2 = 1;       // PLAYER_2: the game never fills it
inline constexpr int FlotteComputer = 4;       // PLAYER_COMPUTER: the enemy
inline constexpr int KeineFlotte = -1;         // NO_PLAYER
inline constexpr int SeiteKeine = 0;
inline constexpr int SeiteSpieler1 = 1;
inline constexpr int SeiteSpieler2 = 2;
inline constexpr int SeiteComputer = 3;

// Map indices of the battle: 0..11 the towns, 12 the pirate nest, 15 the
// open sea; 12..15 use the open-sea map set.
inline constexpr int KarteOffeneSee = 15;

inline constexpr int AnzahlSchlachtEintraege = 10;
inline constexpr int ErsteBeuteEintrag = 5;     // entries 5..9 receive taken ships
inline constexpr int HoechsteFeindanzahl = 5;

// Outcome of the last battle, read by the fight report.
struct SchlachtAusgangSatz {
  int32_t Ausgang;         // 0 no winner, 1 and 2 the player won, 3 the enemy won
  int32_t Zweitausgang;    // -1 none; 0..3 grades a calculated defeat
};

struct SchlachtVorgabenSatz {
  int32_t Feindanzahl;     // 1..5; 0 a random fleet
  int32_t Staerke1;        // drawn by every starter, read by nothing
  int32_t Staerke2;
  int32_t Feindland;       // 0..6, home land of every enemy ship taken
  int32_t Karte;           // map index
  char Feindkapitaen[52];  // the computer side's name
  SchlachtAusgangSatz Ausgang;
  int32_t Berichtsland;    // 7 and above print as a blank
  int32_t Berichtsstadt;
  int32_t Berichtsart;     // 0 attack off a town, 1 attacked, 2 after a sighting
};
inline SchlachtVorgabenSatz SchlachtVorgaben;
inline SchlachtAusgangSatz& SchlachtAusgang = SchlachtVorgaben.Ausgang;

// One entry of the transfer table.
struct SchlachtEintrag {
  int8_t Typ;              // 0..6, 8 = empty
  int8_t Zustand;          // the slot's use state; 3 = in a repair dock
  int8_t Reisezustand;     // the player's `Zustand` when copied
  int32_t Tonnage;
  int8_t Flaggschiff;
  char Name[41];
  int32_t Rumpf;           // hull, percent
  int32_t Takelage;        // rigging, percent
  int32_t Seemeilen;       // carried through
  int8_t Heimatland;
  int8_t Kampfmarke;       // 2 for a ship seized in a real-time battle
  int32_t Ersatzkapitaene;
  int32_t Mannschaft;
  int32_t Mannschaftswert;
  int32_t Moral;
  int32_t KanonenA;        // units of goods 29
  int32_t KanonenB;        // units of goods 28
  int32_t Kugeln;          // units of goods 24
  int32_t Handwaffen1;     // units of goods 27
  int32_t Handwaffen2;     // units of goods 26
  int32_t Handwaffen3;     // units of goods 25
};
inline SchlachtEintrag Schlachttabelle[AnzahlSchlachtEintraege];

struct SpielerSeiteSatz {
  int32_t Bekanntheit;     // renown in the destination town while under way
  char Name[20];
  int32_t Geld;
  int8_t Ziel;
  int32_t Ladung[30];      // cargo in whole units
  int32_t Beute[30];       // units taken from enemy ships in this battle
};
inline SpielerSeiteSatz SpielerSeite;

// The template of one random enemy ship.
struct FeindVorlageSatz {
  SchlachtEintrag Schiff;
  int32_t Bekanntheit;
  int32_t Geld;
};
inline FeindVorlageSatz FeindVorlage;

// The record one battle ship is filled from; one shared instance.
struct SchlachtSchiffDatenSatz {
  int32_t Nummer;          // entry index, 5.. for enemy ships
  int8_t Kriegsausruestung;
  int8_t Mannschaftsfaktor;
  int8_t Konstante;        // always 2
  char Name[33];
  int32_t Bekanntheit;
  int32_t Flotte;
  const char* Besitzer;
  int32_t Geld;
  int32_t Rumpf;           // percent
  int32_t Takelage;
  int8_t Flagge;
  int32_t Wert2030;        // 20 for the player's ships, 30 for the enemy's
  int32_t Wert2;
  int32_t Mannschaft;
  int32_t Ersatzkapitaene;
  int32_t Mannschaftswert;
  int32_t Moral;
  int32_t Tonnage;
  int32_t KanonenA;
  int32_t ZustandA;        // percent
  int32_t KanonenB;
  int32_t ZustandB;
  int32_t Kugeln;
  int32_t Handwaffen1;
  int32_t Handwaffen2;
  int32_t Handwaffen3;
};
inline SchlachtSchiffDatenSatz SchlachtSchiffDaten;

// The result of one battle ship; the caller copies it into the shared one.
struct SchiffErgebnisSatz {
  int32_t Nummer;
  int32_t Flotte;          // at the end; 0 also for a ship the player seized
  int32_t VorigeFlotte;
  int8_t Typ;
  int8_t Kriegsausruestung;
  int8_t Mannschaftsfaktor;
  int8_t Konstante;
  int32_t Rumpf;           // percent
  int32_t Takelage;
  int32_t Mannschaft;
  int32_t Ersatzkapitaene;
  int32_t KanonenA;
  int32_t ZustandA;
  int32_t KanonenB;
  int32_t ZustandB;
  int32_t Kugeln;
  int32_t Handwaffen1;
  int32_t Handwaffen2;
  int32_t Handwaffen3;
};
inline SchiffErgebnisSatz SchiffErgebnis;

// Winner and loser of a real-time battle as side codes 0..3.
struct SchlachtErgebnis {
  uint8_t Sieger;
  uint8_t Verlierer;
};

// The battle's launch state, one copy per program run.
class Seeschlacht;
class SchlachtUhr;
inline Seeschlacht* AktuelleSeeschlacht = nullptr;
inline SchlachtUhr* AktuelleSchlachtUhr = nullptr;
inline constexpr int32_t SchlachtEchtzeit = 0;
inline constexpr int32_t SchlachtBerechnet = 1;
inline int32_t Schlachtmodus = SchlachtEchtzeit;
inline int32_t SchlachtGelaufen = 0;
inline int32_t ErgebnisZaehler = 0;   // ship results still to be taken back
// The computer's difficulty as a digit's character code: the first
// real-time battle of a run turns it into 0; later battles reset it to 0
// first, so it becomes -49 and the ships keep their default 1.
inline int32_t Feindschwierigkeit = '1';

// Copies player p's fleet, cargo and side data into the table and sets the
// battle mode from the options' battle switch.
void UebertrageFlotte(int p);
// p's captains less those bound to docked ships and to ships being built
// for p; at least 0.
int32_t FreieKapitaene(int p);
// Clears every empty entry, keeping home land and prize mark.
void LeereFreieSchlachtEintraege();
// The shared ship record from player entry i, or from a new random enemy
// ship with number k.
void FuelleSpielerSchiffDaten(int i);
void FuelleFeindSchiffDaten(int k);
// Draws a new random enemy ship into `FeindVorlage` and the enemy captain.
void ErzeugeFeindSchiff();
// Takes the shared `SchiffErgebnis` into entry i: mode 0 a ship that is
// still the player's, mode 1 an enemy ship the player seized.
void UebernehmeSchiffErgebnis(int i, int modus);
// Rewrites p's ship slots, captains, cargo and booty from the table, runs
// the cargo reloading when the fleet changed, and recomputes the load.
void UebernehmeSchlachtErgebnis(int p);
// The rewriting alone; true when the cargo must be reloaded: p still has
// ships, a ship of another name or another number of ships, and cargo.
bool SchreibeFlotteZurueck(int p);

// 0..n - 1 from `Zufall`, drawn again when it gives n.
int32_t ZufallUnter(int32_t n);
// Whether entry i holds a ship that fights (not empty, not docked).
bool Kampfbereit(const SchlachtEintrag& e);
// Empties an entry: type 8, every figure 0, name empty; home land and prize
// mark stay; the state becomes `zustand`.
void LeereSchlachtEintrag(SchlachtEintrag& e, int8_t zustand);
// Captured goods of a taken ship: ten draws over the room its equipment and
// crew leave, each an amount of `Zufall`(free / teiler).
void ZieheBeute(const SchlachtEintrag& e, int32_t teiler);
