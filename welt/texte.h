// The UI texts: the 843 text buffers that `LadeTexte` fills once at start-up
// by entry name from text01.txt and text02.txt in the quest directory, and
// the text area `Texttabelle` whose first 80000 bytes (the quest
// interpreter's logic and text buffers and the first part of the UI text
// run) go into save games.
//
// Buffers live in three places: the name fields of the world records
// (players, towns, unit names of the goods), the unsaved tables below, and
// the run `Texttabelle.Lauf`, whose order and widths are part of the save
// format. A family entry k is the family's array at index k.
#pragma once

#include <cstddef>
#include <cstdint>

// The saved run: entry name (or family field), count for families, capacity.
// Families are named by their stem; the entry numbers follow from the
// format in the entry table (texte.cpp).
#define TARQ_TEXTLAUF(E, F)                                                     \
  E(Nein, 20) E(Ja, 20)                                                         \
  E(Laden, 80) E(Speichern, 80) E(Leer, 80) E(Ende, 80)                         \
  E(Autosave, 200) E(Ueberschreiben, 200)                                       \
  E(Spieloptionen, 80) E(GeraeuscheAus, 80) E(GeraeuscheAn, 80)                 \
  E(MusikAus, 80) E(MusikAn, 80) E(AtmosAus, 80) E(AtmosAn, 80)                 \
  E(SeiteVor, 80) E(SeiteZur, 80) E(Spieler, 80)                                \
  E(Captain, 20) E(Schiffe, 20) E(Kurs, 20) E(SpielaniAn, 20)                   \
  E(SpielaniAus, 20) E(Gesamt, 20) E(Mannschaft, 20) E(Kapitaene, 20)           \
  E(Beutegeld, 20) E(Nord, 20) E(Nordwest, 20) E(West, 20) E(Suedwest, 20)      \
  E(Sued, 20) E(Suedost, 20) E(Ost, 20) E(Nordost, 20) E(Kaufen, 20)            \
  E(Verkaufen, 20) E(Anfangsgebot, 20) E(Einwohner, 20) E(Land, 20)             \
  E(Beuteschiff, 20)                                                            \
  E(Urkunde, 80)                                                                \
  E(Zeile01, 200) E(Zeile02, 200)                                               \
  E(in, 20) E(Stadt, 20) E(Stadtname, 20) E(Schiff, 20) E(Preis, 20)            \
  E(Geld, 20) E(Kapazitaet, 20) E(Max, 20) E(Ankauf, 20) E(Verkauf, 20)         \
  E(Pfund, 20) E(Tonnen, 20) E(Knoten, 20) E(Schiffsrechnung, 20)               \
  E(Geschwindigkeit, 20) E(Restschuld, 20) E(Schiffstyp, 20)                    \
  E(Schiffsname, 20) E(Bauzeit, 20) E(Besatzung, 20) E(Bewaffnung, 20)          \
  E(Tage, 20) E(Tagen, 20) E(Matrosen, 20) E(Bestellung, 20) E(Typ, 20)         \
  E(Prozent, 20) E(Name, 20) E(Groesse, 20) E(Kanonen, 20) E(Erloes, 20)        \
  E(Seite, 20) E(Tuer, 20) E(am, 20) E(Zustand, 20) E(Reparaturzeit, 20)        \
  E(Kubikmeter, 20) E(Versteigerung, 20) E(Angreifen, 20) E(Einlaufen, 20)      \
  E(Buch, 20) E(Haendler, 20) E(Nach, 20) E(Sonderwaren, 20) E(Neubau, 20)      \
  E(Umbau, 20) E(Waffen, 20) E(Abwracken, 20) E(Hafenmeister, 20)               \
  F(FASS, 7, 40)                                                                \
  E(Karte, 20) E(Schreibzeug, 20) E(Kiste, 20) E(Anschlag, 20) E(Lampe, 20)     \
  E(Piratenlogbuch, 20)                                                         \
  E(Warentermingeschaefte, 40) E(Warenkreditgeschaefte, 40)                     \
  E(Segel, 20) E(Rumpf, 20) E(Kapaz, 20) E(Leute, 20) E(Reparatur, 20)          \
  E(Frist, 20) E(Schiffsneubau, 20) E(Haeuser, 20)                              \
  E(Merchant_KL01, 80) E(Merchant_KL02, 80) E(Merchant_KL03, 100)               \
  F(MA_Schiff, 6, 80)                                                           \
  F(Lager_KL, 6, 40)                                                            \
  E(Manufaktur, 40) E(Motivation, 40) E(Knechte, 40) E(Konfession, 40)          \
  E(Mfm, 40) E(Summe, 40) E(Kassenbest, 40) E(Lagerkasse, 40)                   \
  E(Schiffskasse, 40) E(Jahre, 40) E(InsSchiff, 40) E(InsLager, 40)             \
  F(Taverne_KL, 8, 80)                                                          \
  E(Entlassen, 20) E(Einstellen, 20)                                            \
  F(Gesandtschaft_KL, 7, 40)                                                    \
  F(Vorraum_KL, 6, 40)                                                          \
  F(Rathaus_KL, 7, 40)                                                          \
  F(Kirche_KL, 7, 80)                                                           \
  F(Kerker, 6, 20)                                                              \
  F(Merchant_Ziele, 10, 40)                                                     \
  E(VERFUEGT, 40)                                                               \
  F(Piratenname, 20, 40)                                                        \
  F(Piratenschiffsname, 20, 40)                                                 \
  F(WG0001, 130, 200)                                                           \
  F(WG0131, 130, 80)                                                            \
  F(WG0300, 51, 100)                                                            \
  F(WG0400, 11, 200)

#define TARQ_TEXT_EINZELN(name, kapazitaet) char name[kapazitaet];
#define TARQ_TEXT_FAMILIE(name, anzahl, kapazitaet) char name[anzahl][kapazitaet];

struct OberflaechenLauf {
  TARQ_TEXTLAUF(TARQ_TEXT_EINZELN, TARQ_TEXT_FAMILIE)
};

#undef TARQ_TEXT_EINZELN
#undef TARQ_TEXT_FAMILIE

inline constexpr int Logikpuffergroesse = 30000;
inline constexpr int TexttabelleGespeichert = 80000;

struct TexttabelleSatz {
  char Logikpuffer[Logikpuffergroesse];  // the current logic script
  char Questtextpuffer[10400];           // the interpreter's own text buffers
  OberflaechenLauf Lauf;                 // from byte 40400; saved up to 80000
};

inline TexttabelleSatz Texttabelle;

// ------------------------------------------------ tables outside the run

inline char Nachricht[26][200];          // notices 11..36: Nachricht[n - 11]
inline char Ansehen_Stadt[10][80];
inline char Meldungstabelle[18][80];     // message n is Meldung00(n+1)
inline char Warenname[30][41];
inline char H_Name[12][20];              // traders' names per town
inline char GeschlossenHaendler[12][200];
inline char GeschlossenRathaus[12][200];
inline char GeschlossenWerft[12][200];
inline char GeschlossenGesandtschaft[12][200];
inline char ZustandH[6][100];
inline char Schiffstypname[7][21];       // Typ_01 .. Typ_07
inline char Schiffsnamen[20][21];        // Schiffsname01 .. Schiffsname20
inline char Monatsname[12][11];
inline char Wochentagname[7][11];
inline char ZunftName[6][21];
inline char Konfessionsname[4][21];      // Konfession0 .. Konfession3
inline char KonfPerson[4][21];
inline char Landname[9][21];             // lands 0-6; slot 8 Algerien, 7 unfilled
inline char M_Kajuete[20];
inline char M_Werft[20];
inline char M_Kerker[20];
inline char M_Lager[20];
inline char M_Haendler[20];
inline char M_Thronsaal[20];
inline char M_Taverne[20];
inline char M_Rathaus[20];
inline char M_Gesandtschaft[20];
inline char M_Kirche[20];
inline char M_Schiessplatz[20];

// ------------------------------------------------------------ operations

// Fills every buffer from text01.txt and text02.txt of the quest path;
// a missing file or entry leaves "DUMMY".
void LadeTexte();
// The default name of human player 0-3 from text01.txt; others: nothing.
void LadeSpielerNamen(int spieler);
// The value of entry `name` in text[0..laenge) into ziel (capacity bytes
// with the zero, longer values cut); 1 when found, else "DUMMY" and 0.
int HoleTextEintrag(const char* text, size_t laenge, const char* name, char* ziel,
                    size_t kapazitaet);
// The buffer of UI text WGnnnn, or nullptr for a number that does not exist.
char* WG(int nummer);

// One row of the entry table: a single entry or a family whose members are
// named by format (with numbers from erste on) and lie stride bytes apart.
struct TexteintragZeile {
  int Datei;               // 1 text01.txt, 2 text02.txt
  const char* Name;        // entry name, or a printf format for a family
  int Erste;               // number of the first family member
  int Anzahl;              // 1 for a single entry
  char* Puffer;
  int Kapazitaet;
  int Abstand;             // bytes between family members
};
// Every buffer's entry, in filling order; 843 rows after expansion.
const TexteintragZeile* Texteintraege(size_t& anzahl);

// Every text the quests show fits 999 characters and the terminator.
inline constexpr int Questtextgroesse = 1000;

// Replaces the placeholder in the text (1000 bytes) by the value, each time
// searching from the start, at most 101 times; the text never grows beyond
// 999 characters.
void ErsetzeAlle(char* text, const char* platzhalter, const char* wert);
// Index of the first occurrence of the pattern; -1 for none and for an empty
// text, 0 for an empty pattern in a non-empty text.
int FindeText(const char* text, const char* muster);
