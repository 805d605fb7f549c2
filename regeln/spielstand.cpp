#include "regeln/spielstand.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "welt/kampfberichte.h"
#include "engine/platform/dateizugriff.h"
#include "welt/einstellungen.h"
#include "regeln/schiffe.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "engine/platform/zeichen.h"
#include "host/host.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "regeln/skriptvariablen.h"

namespace {

// One stretch of memory in a file, in file order.
struct Block {
  void* Daten;
  size_t Groesse;
  bool Verwuerfelt;
};

// The version field as the files hold it: the text, then zeros to 100 bytes.
char Versionsfeld[100];

std::vector<Block> Spielstandbloecke() {
  std::snprintf(Versionsfeld, sizeof Versionsfeld, "%s", Programmversion);
  auto* einstellungen = reinterpret_cast<uint8_t*>(&Einstellungen);
  return {
      {Versionsfeld, sizeof Versionsfeld, false},
      {Spieler, sizeof Spieler, false},
      {Stadt, sizeof Stadt, false},
      {Schiffsbauplatz, sizeof Schiffsbauplatz, false},
      {Werftdock, sizeof Werftdock, false},
      {Lagerhaus, sizeof Lagerhaus, false},
      {Manufaktur, sizeof Manufaktur, false},
      {Datumsliste, sizeof Datumsliste, false},
      {&SpielDatum.Jahr, 4, false},
      {&SpielDatum.Wochentag, 1, false},
      {&SpielDatum.Monat, 1, false},
      {&SpielDatum.Tag, 1, false},
      {&SpielDatum.Datumszahl, 4, false},
      {&AktuellerSpieler, 1, false},
      {&AktuelleStadt, 1, false},
      {&Festbyte1, 1, false},
      {&Festwert1, 4, false},
      {&Handelsmarke, 1, false},
      {&Festbyte2, 1, false},
      {&Abfahrtsstadt, 1, false},
      {&Festwert2, 4, false},
      {&Festwert3, 4, false},
      {&Festwert4, 4, false},
      {Handelsstatistik[0], sizeof Handelsstatistik[0], false},
      {Handelsstatistik[1], sizeof Handelsstatistik[1], false},
      {Gewinnspannen, sizeof Gewinnspannen, false},
      {Einkaufspreise, sizeof Einkaufspreise, false},
      {Questtabelle, sizeof Questtabelle, false},
      {&QuestZustand, sizeof QuestZustand, false},
      {QuestGegenstand, sizeof QuestGegenstand, false},
      {Skriptvariablen, sizeof Skriptvariablen, false},
      {Textvariable, sizeof Textvariable, false},
      {&Texttabelle, TexttabelleGespeichert, true},
      {&QuestBilanz, sizeof QuestBilanz, false},
      {Beteiligung, sizeof Beteiligung, false},
      {BeteiligungReserve, sizeof BeteiligungReserve, false},
      {Beteiligungsguthaben, sizeof Beteiligungsguthaben, false},
      {einstellungen, Musikblockgroesse, false},
      {einstellungen + Musikblockgroesse, Geraeuschblockgroesse, false},
      {Kampfberichte, sizeof Kampfberichte, false},
      {Aufgabenart, sizeof Aufgabenart, false},
      {Aufgabenplan, sizeof Aufgabenplan, false},
      {NeueRangfolge, sizeof NeueRangfolge, false},
      {Rangfolge, sizeof Rangfolge, false},
      {Rangnamen, sizeof Rangnamen, false},
      {Titelstand, sizeof Titelstand, false},
      {&Flaschenpost, sizeof Flaschenpost, false},
      {&Spielziel, sizeof Spielziel, false},
  };
}

std::vector<Block> Questbloecke() {
  std::snprintf(Versionsfeld, sizeof Versionsfeld, "%s", Programmversion);
  return {
      {Versionsfeld, sizeof Versionsfeld, false},
      {&QuestZustand, sizeof QuestZustand, false},
      {QuestGegenstand, sizeof QuestGegenstand, false},
      {Skriptvariablen, sizeof Skriptvariablen, false},
      {Textvariable, sizeof Textvariable, false},
      {&Texttabelle, TexttabelleGespeichert, true},
      {&QuestBilanz, sizeof QuestBilanz, false},
  };
}

// The blocks in file order; scrambled as the file holds them (wieDatei) or
// as they lie in memory.
void Sammle(const std::vector<Block>& bloecke, std::vector<uint8_t>& bytes, bool wieDatei) {
  size_t gesamt = 0;
  for (const Block& b : bloecke) {
    gesamt += b.Groesse;
  }
  bytes.resize(gesamt);
  size_t pos = 0;
  for (const Block& b : bloecke) {
    std::memcpy(bytes.data() + pos, b.Daten, b.Groesse);
    if (b.Verwuerfelt && wieDatei) {
      Verschluessele(bytes.data() + pos, b.Groesse, SpielstandXor);
    }
    pos += b.Groesse;
  }
}

std::vector<uint8_t> Gesammelt(const std::vector<Block>& bloecke) {
  std::vector<uint8_t> bytes;
  Sammle(bloecke, bytes, true);
  return bytes;
}

// Copies the bytes over the blocks after the version field, as far as they
// reach; the version field itself is only compared.
void Verteile(const std::vector<Block>& bloecke, const uint8_t* daten, size_t laenge, bool wieDatei) {
  size_t pos = bloecke[0].Groesse;
  for (size_t i = 1; i < bloecke.size() && pos < laenge; ++i) {
    const Block& b = bloecke[i];
    const size_t n = std::min(b.Groesse, laenge - pos);
    auto* z = static_cast<uint8_t*>(b.Daten);
    std::memcpy(z, daten + pos, n);
    if (b.Verwuerfelt && wieDatei) {
      Verschluessele(z, n, SpielstandXor);
    }
    pos += n;
  }
}

// The file's version text, at most its 100 bytes.
std::string Versionstext(const uint8_t* daten, size_t laenge) {
  const size_t n = std::min<size_t>(laenge, 100);
  const auto* t = reinterpret_cast<const char*>(daten);
  return std::string(t, static_cast<size_t>(std::find(t, t + n, '\0') - t));
}

// --------------------------------------------------------------- checks

// Four-digit years, and the days of a game that runs through all of them.
constexpr int32_t FruehestesJahr = 1000;
constexpr int32_t SpaetestesJahr = 9999;
constexpr int32_t LetzterSpieltag = (SpaetestesJahr - FruehestesJahr + 1) * 366;
// The first six of a town's event counters are the days its events began.
constexpr int AnzahlEreignisanfaenge = 6;

// The checks keep the first field found out of range in `fehler`, as
// "<field> = <value>"; later checks then do nothing.

void Melde(std::string& p, const char* format, int i, int j, long long wert) {
  char feld[96];
  std::snprintf(feld, sizeof feld, format, i, j);
  p = std::string(feld) + " = " + std::to_string(wert);
}

void Bereich(std::string& p, long long wert, long long von, long long bis,
             std::initializer_list<long long> auch, const char* format, int i = 0, int j = 0) {
  if (!p.empty() || (wert >= von && wert <= bis) ||
      std::find(auch.begin(), auch.end(), wert) != auch.end()) {
    return;
  }
  Melde(p, format, i, j, wert);
}

void Besitzer(std::string& p, long long wert, const char* format, int i = 0, int j = 0) {
  Bereich(p, wert, 0, AnzahlSpieler - 1, {Niemand}, format, i, j);
}

void Text(std::string& p, const char* text, size_t breite, const char* format, int i = 0, int j = 0) {
  if (p.empty() && std::memchr(text, '\0', breite) == nullptr) {
    char feld[96];
    std::snprintf(feld, sizeof feld, format, i, j);
    p = std::string(feld) + (SpieltDeutsch() ? " hat kein Ende" : " has no end");
  }
}

// The codes a notice slot may hold: -1 (empty), 0 and 11 to 36, as bit n + 1.
constexpr uint64_t Nachrichtencodes = 0b11 | (((uint64_t{1} << 26) - 1) << 12);

// Not zero for a code outside them.
uint32_t Nachrichtenfehler(int32_t n) {
  const uint32_t u = static_cast<uint32_t>(n) + 1u;
  return (u >> 6) | static_cast<uint32_t>((~Nachrichtencodes >> (u & 63)) & 1);
}

bool Nachrichtencode(int32_t n) { return Nachrichtenfehler(n) == 0; }

bool NachrichtenFalsch(const SpielerSatz& x) {
  uint32_t fehler = 0;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int k = 0; k < NachrichtenJeStadt; ++k) fehler |= Nachrichtenfehler(x.Nachrichten[t][k]);
  }
  return fehler != 0;
}

void PruefeSpieler(std::string& p) {
  for (int s = 0; s < AnzahlSpieler; ++s) {
    const SpielerSatz& x = Spieler[s];
    Bereich(p, x.AktiveSchiffe, 0, AnzahlSchiffsplaetze, {}, "Spieler[%d].AktiveSchiffe", s);
    Bereich(p, x.Wappen, 0, 3, {Niemand}, "Spieler[%d].Wappen", s);
    Bereich(p, x.Ort, 0, AnzahlStaedte - 1, {}, "Spieler[%d].Ort", s);
    Bereich(p, x.Ziel, 0, AnzahlStaedte - 1, {OffeneSee}, "Spieler[%d].Ziel", s);
    // Only the four seats can hold a human: his tables in the towns have four places.
    Bereich(p, x.Spielerart, s < AnzahlMenschensitze ? 0 : 1, s < AnzahlMenschensitze ? 2 : 1, {},
            "Spieler[%d].Spielerart", s);
    Bereich(p, x.Titel, 0, 3, {}, "Spieler[%d].Titel", s);
    Text(p, x.Name, sizeof x.Name, "Spieler[%d].Name", s);
    for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
      const SchiffsDaten& f = x.Schiffe[k];
      Bereich(p, f.Typ, 0, AnzahlSchiffstypen - 1, {KeinSchiff}, "Spieler[%d].Schiffe[%d].Typ", s, k);
      Bereich(p, f.Liegeort, 0, AnzahlStaedte - 1, {OffeneSee}, "Spieler[%d].Schiffe[%d].Liegeort", s, k);
      Bereich(p, f.Heimatland, 0, 8, {}, "Spieler[%d].Schiffe[%d].Heimatland", s, k);
      // Percentages the daily wear takes from without a floor check first.
      Bereich(p, f.SZ, 0, 100, {}, "Spieler[%d].Schiffe[%d].SZ", s, k);
      Bereich(p, f.RZ, 0, 100, {}, "Spieler[%d].Schiffe[%d].RZ", s, k);
      Text(p, f.Name, sizeof f.Name, "Spieler[%d].Schiffe[%d].Name", s, k);
    }
    // The start-up empties (-1) only the human players' notice slots; the
    // computer traders' keep the 0 they started with.
    // Fifteen thousand slots: a test without branches over all of them, the
    // report for the first bad one only when there is one.
    if (!p.empty() || !NachrichtenFalsch(x)) continue;
    for (int t = 0; t < AnzahlStaedte; ++t) {
      for (int k = 0; k < NachrichtenJeStadt; ++k) {
        const int32_t n = x.Nachrichten[t][k];
        if (p.empty() && !Nachrichtencode(n)) Melde(p, "Spieler[%d].Nachrichten[%d]", s, t, n);
      }
    }
  }
}

void PruefeStaedte(std::string& p) {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    const StadtSatz& x = Stadt[t];
    Bereich(p, x.Land, 0, AnzahlLaender - 1, {}, "Stadt[%d].Land", t);
    Bereich(p, x.Titelspieler, -1, AnzahlSpieler - 1, {}, "Stadt[%d].Titelspieler", t);
    Bereich(p, x.Titelklasse, 0, 3, {}, "Stadt[%d].Titelklasse", t);
    Text(p, x.Name, sizeof x.Name, "Stadt[%d].Name", t);
    // Days of the game: the rules count from them to today.
    for (int i = 0; i < AnzahlEreignisanfaenge; ++i) {
      Bereich(p, x.Ereignisdauer[i], 0, LetzterSpieltag, {}, "Stadt[%d].Ereignisdauer[%d]", t, i);
    }
    for (int s = 0; s < AnzahlMenschensitze; ++s) {
      Bereich(p, x.Lieferauftrag[s].Warenart, 0, AnzahlWaren - 1, {}, "Stadt[%d].Lieferauftrag[%d].Warenart", t, s);
      Bereich(p, x.Schiffsverkauf[s].Typ, 0, AnzahlSchiffstypen - 1, {KeinSchiff}, "Stadt[%d].Schiffsverkauf[%d].Typ", t, s);
      Besitzer(p, x.Schiffsverkauf[s].Besitzer, "Stadt[%d].Schiffsverkauf[%d].Besitzer", t, s);
    }
    for (int k = 0; k < 6; ++k) {
      Text(p, x.Chronik[k].Text, sizeof x.Chronik[k].Text, "Stadt[%d].Chronik[%d].Text", t, k);
      Bereich(p, x.Chronik[k].Monat, 0, 11, {}, "Stadt[%d].Chronik[%d].Monat", t, k);
    }
  }
}

void PruefeBesitz(std::string& p) {
  for (int i = 0; i < AnzahlLagerhaeuser; ++i) {
    Besitzer(p, Lagerhaus[i].Besitzer, "Lagerhaus[%d].Besitzer", i);
    Besitzer(p, Lagerhaus[i].Vorbesitzer, "Lagerhaus[%d].Vorbesitzer", i);
    Bereich(p, Lagerhaus[i].Stadt, 0, AnzahlStaedte - 1, {}, "Lagerhaus[%d].Stadt", i);
  }
  for (int i = 0; i < AnzahlManufakturen; ++i) {
    const ManufakturSatz& m = Manufaktur[i];
    Besitzer(p, m.Besitzer, "Manufaktur[%d].Besitzer", i);
    Bereich(p, m.Stadt, 0, AnzahlStaedte - 1, {}, "Manufaktur[%d].Stadt", i);
    Bereich(p, m.Zunftart, 0, 5, {}, "Manufaktur[%d].Zunftart", i);
    Bereich(p, m.KonfessionMfm, 0, 3, {}, "Manufaktur[%d].KonfessionMfm", i);
    Text(p, m.NameMfm, sizeof m.NameMfm, "Manufaktur[%d].NameMfm", i);
  }
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int k = 0; k < BauplaetzeJeStadt; ++k) {
      Besitzer(p, Schiffsbauplatz[t][k].Besitzer, "Schiffsbauplatz[%d][%d].Besitzer", t, k);
      Bereich(p, Schiffsbauplatz[t][k].Typ, 0, AnzahlSchiffstypen - 1, {KeinSchiff}, "Schiffsbauplatz[%d][%d].Typ", t, k);
    }
    for (int k = 0; k < DocksJeStadt; ++k) {
      const WerftdockSatz& d = Werftdock[t][k];
      Besitzer(p, d.Besitzer, "Werftdock[%d][%d].Besitzer", t, k);
      Bereich(p, d.Schiff, -1, AnzahlSchiffsplaetze - 1, {}, "Werftdock[%d][%d].Schiff", t, k);
      Text(p, d.Schiffsname, sizeof d.Schiffsname, "Werftdock[%d][%d].Schiffsname", t, k);
    }
  }
  for (int i = 0; i < AnzahlBeteiligungen; ++i) {
    const BeteiligungSatz& b = Beteiligung[i];
    Bereich(p, b.Art, 0, 6, {}, "Beteiligung[%d].Art", i);
    Bereich(p, b.Risiko, 0, 4, {}, "Beteiligung[%d].Risiko", i);
    Bereich(p, b.Dauerklasse, 0, 9, {}, "Beteiligung[%d].Dauerklasse", i);
    Text(p, b.Name, sizeof b.Name, "Beteiligung[%d].Name", i);
  }
}

void PruefeDatumUndRegeln(std::string& p) {
  // The year multiplies the yearly growth of ship tonnage; the day counter
  // goes on by one a day.
  Bereich(p, SpielDatum.Jahr, FruehestesJahr, SpaetestesJahr, {}, "SpielDatum.Jahr");
  Bereich(p, SpielDatum.Datumszahl, 0, LetzterSpieltag, {}, "SpielDatum.Datumszahl");
  Bereich(p, SpielDatum.Monat, 0, 11, {}, "SpielDatum.Monat");
  if (p.empty()) {
    Bereich(p, SpielDatum.Tag, 1, Monatslaenge[SpielDatum.Monat], {}, "SpielDatum.Tag");
  }
  Bereich(p, SpielDatum.Wochentag, 0, 6, {}, "SpielDatum.Wochentag");
  // The turn loop begins with these: a human seat's turn in a town (saves
  // are made in port only), indexing his tables in the town.
  Bereich(p, AktuellerSpieler, 0, AnzahlMenschensitze - 1, {}, "AktuellerSpieler");
  Bereich(p, AktuelleStadt, 0, AnzahlStaedte - 1, {}, "AktuelleStadt");
  Bereich(p, Abfahrtsstadt, 0, AnzahlStaedte - 1, {OffeneSee}, "Abfahrtsstadt");
  for (int i = 0; i < AnzahlAufgabenarten; ++i) {
    Text(p, Aufgabenart[i].Beschreibung, sizeof Aufgabenart[i].Beschreibung, "Aufgabenart[%d].Beschreibung", i);
  }
  for (int s = 0; s < AnzahlMenschensitze; ++s) {
    Bereich(p, Aufgabenplan[s].Stadt, 0, AnzahlStaedte - 1, {}, "Aufgabenplan[%d].Stadt", s);
    for (int e = 0; e < AufgabenJePlan; ++e) {
      const Aufgabe& a = Aufgabenplan[s].Eintrag[e];
      Bereich(p, a.Art, 0, AnzahlAufgabenarten - 1, {}, "Aufgabenplan[%d].Eintrag[%d].Art", s, e);
      Bereich(p, a.Monat, 0, 11, {}, "Aufgabenplan[%d].Eintrag[%d].Monat", s, e);
      Bereich(p, a.Zustand, 0, 2, {}, "Aufgabenplan[%d].Eintrag[%d].Zustand", s, e);
    }
    Bereich(p, Titelstand[s].Grad, 0, 3, {}, "Titelstand[%d].Grad", s);
    Bereich(p, Titelstand[s].Stadt, -1, AnzahlStaedte - 1, {}, "Titelstand[%d].Stadt", s);
    for (int z = 0; z < Kampfberichtszeilen; ++z) {
      Text(p, Kampfberichte[s][z], sizeof Kampfberichte[s][z], "Kampfberichte[%d][%d]", s, z);
    }
  }
  for (int i = 0; i < 12; ++i) {
    Besitzer(p, Rangfolge[i], "Rangfolge[%d]", i);
    Besitzer(p, NeueRangfolge[i], "NeueRangfolge[%d]", i);
    Text(p, Rangnamen[i], sizeof Rangnamen[i], "Rangnamen[%d]", i);
  }
  Bereich(p, Flaschenpost.Nummer, 0, 17, {}, "Flaschenpost.Nummer");
  Bereich(p, Flaschenpost.Stelle, 0, 10, {}, "Flaschenpost.Stelle");
  Bereich(p, Spielziel.Zieltyp, 0, 4, {}, "Spielziel.Zieltyp");
  Bereich(p, Spielziel.Zielmonat, 0, 11, {}, "Spielziel.Zielmonat");
}

void PruefeQueststand(std::string& p) {
  const QuestZustandSatz& q = QuestZustand;
  Bereich(p, q.Questnummer, -1, AnzahlQuests - 1, {}, "QuestZustand.Questnummer");
  Bereich(p, q.Questspieler, 0, 3, {}, "QuestZustand.Questspieler");
  Bereich(p, q.Ortscode, 0, 16, {}, "QuestZustand.Ortscode");
  Bereich(p, q.NaechstesZiel, -1, AnzahlStaedte - 1, {OffeneSee}, "QuestZustand.NaechstesZiel");
  Bereich(p, q.Aufgabenindex, -1, AufgabenJePlan - 1, {}, "QuestZustand.Aufgabenindex");
  // A stopped script resumes here; from far outside the buffer the reader
  // would step through billions of empty places first.
  Bereich(p, q.PositionLogikfile, -1, Logikpuffergroesse, {}, "QuestZustand.PositionLogikfile");
  Text(p, q.LinkerOperand, sizeof q.LinkerOperand, "QuestZustand.LinkerOperand");
  Text(p, q.RechterOperand, sizeof q.RechterOperand, "QuestZustand.RechterOperand");
  Text(p, q.Klickflaeche, sizeof q.Klickflaeche, "QuestZustand.Klickflaeche");
  for (int i = 0; i < AnzahlQuestGegenstaende; ++i) {
    const QuestGegenstandSatz& g = QuestGegenstand[i];
    Text(p, g.Name, sizeof g.Name, "QuestGegenstand[%d].Name", i);
    Text(p, g.Beschreibung, sizeof g.Beschreibung, "QuestGegenstand[%d].Beschreibung", i);
    Text(p, g.Symbolschluessel, sizeof g.Symbolschluessel, "QuestGegenstand[%d].Symbolschluessel", i);
    Text(p, g.Brushdatei, sizeof g.Brushdatei, "QuestGegenstand[%d].Brushdatei", i);
  }
  for (int i = 0; i < AnzahlSkriptvariablen; ++i) {
    Text(p, Skriptvariablen[i].Name, sizeof Skriptvariablen[i].Name, "Skriptvariablen[%d].Name", i);
  }
  for (int i = 0; i < AnzahlTextvariablen; ++i) {
    Text(p, Textvariable[i].Name, sizeof Textvariable[i].Name, "Textvariable[%d].Name", i);
    Text(p, Textvariable[i].Wert, sizeof Textvariable[i].Wert, "Textvariable[%d].Wert", i);
  }
  // UI text buffers that lie wholly in the saved part of the text area.
  size_t anzahl = 0;
  const TexteintragZeile* zeilen = Texteintraege(anzahl);
  const char* anfang = reinterpret_cast<const char*>(&Texttabelle);
  for (size_t z = 0; z < anzahl; ++z) {
    for (int k = 0; k < zeilen[z].Anzahl; ++k) {
      const char* puffer = zeilen[z].Puffer + static_cast<ptrdiff_t>(k) * zeilen[z].Abstand;
      const ptrdiff_t ab = puffer - anfang;
      if (ab >= 0 && ab + zeilen[z].Kapazitaet <= TexttabelleGespeichert) {
        Text(p, puffer, static_cast<size_t>(zeilen[z].Kapazitaet), "Texttabelle[%d]",
             static_cast<int>(ab));
      }
    }
  }
}

// ---------------------------------------------------------------- files

// The temporary name beside a file: its extension replaced by ".NEU".
std::string Neuname(const std::string& pfad) {
  const size_t punkt = pfad.find_last_of(".\\/");
  const bool hatEndung = punkt != std::string::npos && pfad[punkt] == '.';
  return (hatEndung ? pfad.substr(0, punkt) : pfad) + ".NEU";
}

// Writes through the engine's file table (direkt: through the DOS files).
// Departs: written to a temporary name that replaces the file only when all of it is written, as a failed write would lose the old file.
bool SchreibeGanz(const std::string& pfad, const std::vector<uint8_t>& daten, bool direkt) {
  const std::string neu = Neuname(pfad);
  bool gut = false;
  if (direkt) {
    if (FILE* f = host::dos_fopen(neu.c_str(), "wb")) {
      gut = std::fwrite(daten.data(), 1, daten.size(), f) == daten.size();
      gut = std::fclose(f) == 0 && gut;
    }
  } else if (Datei* f = Dateizugriff.oeffnen(neu.c_str(), "wb")) {
    gut = Dateizugriff.schreiben(daten.data(), 1, daten.size(), f) == daten.size();
    gut = Dateizugriff.schliessen(f) == 0 && gut;
  }
  // Through the table, the files lie where its open put them.
  const int umbenannt = !gut ? -1
                        : direkt ? host::dos_rename(neu.c_str(), pfad.c_str())
                                 : BenenneDateiUm(neu.c_str(), pfad.c_str());
  if (umbenannt == 0) {
    return true;
  }
  direkt ? host::dos_remove(neu.c_str()) : LoescheDatei(neu.c_str());
  return false;
}

// The whole file, at most grenze + 1 bytes (so an oversized one shows);
// false when it cannot be opened.
bool LiesGanz(const std::string& pfad, size_t grenze, bool direkt, std::vector<uint8_t>& daten) {
  daten.assign(grenze + 1, 0);
  size_t n = 0;
  if (direkt) {
    FILE* f = host::dos_fopen(pfad.c_str(), "rb");
    if (f == nullptr) {
      return false;
    }
    n = std::fread(daten.data(), 1, daten.size(), f);
    std::fclose(f);
  } else {
    Datei* f = Dateizugriff.oeffnen(pfad.c_str(), "rb");
    if (f == nullptr) {
      return false;
    }
    n = Dateizugriff.lesen(daten.data(), 1, daten.size(), f);
    Dateizugriff.schliessen(f);
  }
  daten.resize(n);
  return true;
}

// A file that cannot be read is not loaded and says nothing; one that is
// read is loaded when anwenden finds nothing wrong.
Ladeergebnis LiesUndWendeAn(const std::string& pfad, size_t grenze, bool direkt,
                            std::string (*anwenden)(const uint8_t*, size_t)) {
  std::vector<uint8_t> daten;
  if (!LiesGanz(pfad, grenze, direkt, daten)) {
    return {};
  }
  Ladeergebnis e;
  e.meldung = anwenden(daten.data(), daten.size());
  e.geladen = e.meldung.empty();
  return e;
}

std::string Aufbereitet(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Aufbereitet(const char* format, ...) {
  char puffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(puffer, sizeof puffer, format, args);
  va_end(args);
  return puffer;
}

std::string Versionsmeldung(const char* art, const char* programm, const uint8_t* daten,
                            size_t laenge) {
  return "Incorrect version of Tarq-" + std::string(art) + " detected! Save version is '" +
         Versionstext(daten, laenge) + "' , " + programm + " version is '" + Programmversion +
         "'.";
}

// Puts the bytes over the blocks, checks them, and takes everything back
// when a check fails.
// Departs: a file with a value out of its range is refused with a message, as the game would index its tables with it.
std::string Anwenden(const std::vector<Block>& bloecke, const uint8_t* daten, size_t laenge,
                     void (*pruefe)(std::string&), const char* art) {
  // Kept from load to load: the world's copy is a quarter megabyte, and a
  // fresh one each time costs more than the load's checks.
  static std::vector<uint8_t> vorher;
  Sammle(bloecke, vorher, false);
  Verteile(bloecke, daten, laenge, true);
  std::string p;
  pruefe(p);
  if (p.empty()) {
    return {};
  }
  Verteile(bloecke, vorher.data(), vorher.size(), false);
  return Aufbereitet(SpieltDeutsch() ? "Tarq-%s ist besch\x84" "digt und wurde nicht geladen: %s."
                                     : "Damaged Tarq-%s not loaded: %s.",
                     art, p.c_str());
}

void PruefeSpielstand(std::string& p) {
  PruefeSpieler(p);
  PruefeStaedte(p);
  PruefeBesitz(p);
  PruefeDatumUndRegeln(p);
  PruefeQueststand(p);
}

}  // namespace

std::vector<uint8_t> SpielstandBytes() { return Gesammelt(Spielstandbloecke()); }

std::string SpielstandAnwenden(const uint8_t* daten, size_t laenge) {
  if (laenge >= 100 && Versionstext(daten, laenge) != Programmversion) {
    return Versionsmeldung("savefile", "program", daten, laenge);
  }
  if (laenge != Spielstandgroesse && laenge != SpielstandgroesseOhneZiel) {
    return Aufbereitet(SpieltDeutsch() ? "Tarq-savefile mit %zu Bytes nicht geladen: es muss %zu oder %zu haben."
                                       : "Tarq-savefile of %zu bytes not loaded: it must have %zu or %zu.",
                       laenge, Spielstandgroesse, SpielstandgroesseOhneZiel);
  }
  const SpielzielSatz ziel = Spielziel;
  if (laenge == SpielstandgroesseOhneZiel) {
    // Without the goal block the game has no goal condition.
    std::memset(&Spielziel, 0, 5 * sizeof(int32_t));
  }
  std::string meldung = Anwenden(Spielstandbloecke(), daten, laenge, PruefeSpielstand, "savefile");
  if (!meldung.empty()) {
    Spielziel = ziel;
  } else {
    LeereWartendeSchiffe();
  }
  return meldung;
}

std::string Spielstandname(int slot) {
  return Aufbereitet("%ssave00%d.sav", Einstellungen.Savepfad, slot);
}

bool SpeichereSpielstand(const char* pfad) {
  return SchreibeGanz(Gross(pfad), SpielstandBytes(), false);
}

Ladeergebnis LadeSpielstand(const char* pfad) {
  return LiesUndWendeAn(Gross(pfad), Spielstandgroesse, false, SpielstandAnwenden);
}

// ---------------------------------------------------------------- save.dat

namespace {

std::string SaveDatPfad() { return std::string(Einstellungen.Savepfad) + "save.dat"; }

void SetzeBeschreibung(int slot, const std::string& text) {
  std::snprintf(Slotbeschreibung[slot], sizeof Slotbeschreibung[slot], "%.*s",
                static_cast<int>(Beschreibungsgrenze), text.c_str());
}

}  // namespace

int ParseSlottabelle(const char* text, size_t laenge) {
  const std::string_view t(text, laenge);
  int slot = 0;
  size_t pos = 0;
  while (slot < AnzahlSlots && (pos = t.find('>', pos)) != std::string_view::npos) {
    const size_t auf = t.find('#', pos);
    if (auf == std::string_view::npos) {
      break;
    }
    const size_t zu = std::min(t.find('#', auf + 1), t.size());
    SetzeBeschreibung(slot++, std::string(t.substr(auf + 1, zu - auf - 1)));
    pos = zu + 1;
  }
  const int gefunden = slot;
  for (; slot < AnzahlSlots; ++slot) {
    SetzeBeschreibung(slot, Texttabelle.Lauf.Leer);
  }
  return gefunden;
}

int LiesSlottabelle() {
  std::vector<uint8_t> daten;
  if (!LiesGanz(SaveDatPfad(), SaveDatGroesse - 1, false, daten)) {
    daten.clear();
  }
  return ParseSlottabelle(reinterpret_cast<const char*>(daten.data()), daten.size());
}

std::string SlottabellenText() {
  std::string text;
  for (int slot = 0; slot < AnzahlSlots; ++slot) {
    if (slot == 0 || std::strcmp(Slotbeschreibung[slot], Texttabelle.Lauf.Leer) != 0) {
      // Piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + std::string.
      text += '>';
      text += std::to_string(slot);
      text += " ,#";
      text += Slotbeschreibung[slot];
      text += "#,\r\n";
    }
  }
  return text;
}

bool SchreibeSlottabelle() {
  const std::string text = SlottabellenText();
  return SchreibeGanz(SaveDatPfad(), std::vector<uint8_t>(text.begin(), text.end()), false);
}

std::string SaveDatNichtGeschrieben() {
  return SpieltDeutsch() ? "save.dat konnte nicht geschrieben werden." : "save.dat could not be written.";
}

std::string Spielstandbeschreibung() {
  const int monat = std::clamp<int>(SpielDatum.Monat, 0, 11);
  const int s = std::clamp<int>(AktuellerSpieler, 0, AnzahlSpieler - 1);
  const char* stadt = AktuelleStadt >= 0 && AktuelleStadt < AnzahlStaedte ? Stadt[AktuelleStadt].Name : "";
  std::string text = Aufbereitet("%d. %.11s %d; %.21s %.21s", SpielDatum.Tag, Monatsname[monat],
                                 SpielDatum.Jahr, Spieler[s].Name, stadt);
  return text.substr(0, Beschreibungsgrenze);
}

// Departs: a save file not written is told and leaves slot 0's line and save.dat as they were, as the list would describe a save that was never made.
std::string SpeichereAutosave() {
  LiesSlottabelle();
  if (!SpeichereSpielstand(Spielstandname(0).c_str())) {
    return SpieltDeutsch() ? "Der automatische Spielstand konnte nicht geschrieben werden; der letzte bleibt."
                           : "The autosave could not be written; the last one is kept.";
  }
  SetzeBeschreibung(0, Spielstandbeschreibung());
  if (!SchreibeSlottabelle()) {
    return SaveDatNichtGeschrieben();
  }
  return {};
}

// ---------------------------------------------------------- quest snapshot

std::string Questzwischenstandname(const char* basis) {
  std::string name = Gross(basis);
  if (name.find(".TMP") == std::string::npos) {
    name = name.substr(0, 9) + ".TMP";
  }
  return name;
}

std::vector<uint8_t> QuestzwischenstandBytes() { return Gesammelt(Questbloecke()); }

std::string QuestzwischenstandAnwenden(const uint8_t* daten, size_t laenge) {
  if (laenge >= 100 && Versionstext(daten, laenge) != Programmversion) {
    return Versionsmeldung("tempfile", "programm", daten, laenge);
  }
  if (laenge != Questzwischenstandgroesse) {
    return Aufbereitet(SpieltDeutsch() ? "Tarq-tempfile mit %zu Bytes nicht geladen: es muss %zu haben."
                                       : "Tarq-tempfile of %zu bytes not loaded: it must have %zu.",
                       laenge, Questzwischenstandgroesse);
  }
  return Anwenden(Questbloecke(), daten, laenge, PruefeQueststand, "tempfile");
}

bool SchreibeQuestzwischenstand(const char* basis) {
  return SchreibeGanz(Questzwischenstandname(basis), QuestzwischenstandBytes(), true);
}

Ladeergebnis LiesQuestzwischenstand(const char* basis) {
  return LiesUndWendeAn(Questzwischenstandname(basis), Questzwischenstandgroesse, true, QuestzwischenstandAnwenden);
}
