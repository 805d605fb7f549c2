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
#include "regeln/spielstandbereiche.h"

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

// The file's first `grenze` bytes, or all of a shorter one; false when it
// cannot be opened.
bool LiesGanz(const std::string& pfad, size_t grenze, bool direkt, std::vector<uint8_t>& daten) {
  daten.assign(grenze, 0);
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
// Departs: a file with a value out of its range is refused with a message, as the game would index its tables with it or overflow on it.
std::string Anwenden(const std::vector<Block>& bloecke, const uint8_t* daten, size_t laenge,
                     std::string (*pruefe)(size_t), const char* art) {
  // Kept from load to load: the world's copy is a quarter megabyte, and a
  // fresh one each time costs more than the load's checks.
  static std::vector<uint8_t> vorher;
  Sammle(bloecke, vorher, false);
  Verteile(bloecke, daten, laenge, true);
  const std::string p = pruefe(laenge);
  if (p.empty()) {
    return {};
  }
  Verteile(bloecke, vorher.data(), vorher.size(), false);
  return Aufbereitet(SpieltDeutsch() ? "Tarq-%s ist besch\x84" "digt und wurde nicht geladen: %s."
                                     : "Damaged Tarq-%s not loaded: %s.",
                     art, p.c_str());
}

std::string PruefeSpielstand(size_t laenge) {
  if (laenge < Spielstandgroesse) {
    // The goal block did not come whole: the game has no goal condition.
    std::memset(&Spielziel, 0, 5 * sizeof(int32_t));
  }
  return PruefeSpielstandfelder(false);
}

std::string PruefeQueststand(size_t) { return PruefeSpielstandfelder(true); }

}  // namespace

std::vector<uint8_t> SpielstandBytes() { return Gesammelt(Spielstandbloecke()); }

void SpielstandImSpeicher(std::vector<uint8_t>& bytes) { Sammle(Spielstandbloecke(), bytes, false); }

bool SpielstandWieImSpeicher(const std::vector<uint8_t>& bytes) {
  size_t pos = 0;
  for (const Block& b : Spielstandbloecke()) {
    if (pos + b.Groesse > bytes.size() || std::memcmp(bytes.data() + pos, b.Daten, b.Groesse) != 0) return false;
    pos += b.Groesse;
  }
  return pos == bytes.size();
}

void SpielstandInSpeicher(const std::vector<uint8_t>& bytes) {
  Verteile(Spielstandbloecke(), bytes.data(), bytes.size(), false);
}

std::vector<uint8_t> SpielstandAusSpeicher(std::vector<uint8_t> bytes) {
  size_t pos = 0;
  for (const Block& b : Spielstandbloecke()) {
    if (b.Verwuerfelt && pos + b.Groesse <= bytes.size()) Verschluessele(bytes.data() + pos, b.Groesse, SpielstandXor);
    pos += b.Groesse;
  }
  return bytes;
}

size_t Spielstandstelle(const void* speicher) {
  static const std::vector<Block> bloecke = Spielstandbloecke();
  const auto* z = static_cast<const uint8_t*>(speicher);
  size_t pos = 0;
  for (const Block& b : bloecke) {
    const auto* anfang = static_cast<const uint8_t*>(b.Daten);
    if (z >= anfang && z < anfang + b.Groesse) return pos + static_cast<size_t>(z - anfang);
    pos += b.Groesse;
  }
  return SIZE_MAX;
}

std::string SpielstandAnwenden(const uint8_t* daten, size_t laenge) {
  if (laenge >= 100 && Versionstext(daten, laenge) != Programmversion) {
    return Versionsmeldung("savefile", "program", daten, laenge);
  }
  // Departs: a file that ends inside a block before the goal block is refused, a choice the format leaves open, as the world would be part one game and part another.
  if (laenge < SpielstandgroesseOhneZiel) {
    return Aufbereitet(SpieltDeutsch() ? "Tarq-savefile mit %zu Bytes nicht geladen: es muss mindestens %zu haben."
                                       : "Tarq-savefile of %zu bytes not loaded: it must have at least %zu.",
                       laenge, SpielstandgroesseOhneZiel);
  }
  std::string meldung = Anwenden(Spielstandbloecke(), daten, laenge, PruefeSpielstand, "savefile");
  if (meldung.empty()) {
    // Departs: a load empties the ships waiting for a quest, which the file does not hold, as one from the game before would join the loaded fleet.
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
  if (!LiesGanz(SaveDatPfad(), SaveDatGroesse, false, daten)) {
    daten.clear();
  }
  return ParseSlottabelle(reinterpret_cast<const char*>(daten.data()), daten.size());
}

// Departs: slot 0's line is written even while it is empty, as the lines are read back in their order and the next save would be listed as the autosave.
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
  // Departs: a snapshot that ends early is refused, as reading it in part would leave the quest state part old and part new.
  if (laenge < Questzwischenstandgroesse) {
    return Aufbereitet(SpieltDeutsch() ? "Tarq-tempfile mit %zu Bytes nicht geladen: es muss mindestens %zu haben."
                                       : "Tarq-tempfile of %zu bytes not loaded: it must have at least %zu.",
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
