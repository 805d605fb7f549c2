// Quest texts: reading a numbered text from the quest's .asc file, and the
// replace helpers of the placeholders.
#include "quest/questtexte.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "basis/zahltext.h"
#include "engine/platform/dateizugriff.h"
#include "welt/einstellungen.h"
#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "quest/platzhalter.h"

namespace {

// The text file of the run, always terminated.
char Textdatei[Textdateigroesse + 1];
// Every text goes through this one buffer, which `LadeQuestText` hands out directly, so a caller
// that needs two texts at once must copy the first.
char Textergebnis[Questtextgroesse];

void Kopiere(char* ziel, const char* quelle, size_t groesse) { SetzeText(ziel, groesse, quelle); }

// Both buffers are cleared before the length is known, so a missing or empty file leaves no text
// of an earlier quest behind. A longer file is cut at `Textdateigroesse`, and the extra byte stays
// 0 as terminator.
bool LadeTextdatei() {
  std::memset(Textergebnis, 0, sizeof Textergebnis);
  std::memset(Textdatei, 0, sizeof Textdatei);
  const std::string pfad = std::string(Einstellungen.Questpfad) + Questtextdatei;
  const int laenge = DateiLaenge(pfad.c_str());
  if (laenge <= 0) return false;
  LadeDateiTeil(pfad.c_str(), Textdatei, laenge < Textdateigroesse ? laenge : Textdateigroesse, 0, 0);
  return true;
}

}  // namespace

// Goes on after a hit, so a later line of the same number overwrites an earlier one. In ":12
// Hallo" the word after the colon gives 12, one separator is skipped and "Hallo" is copied up to
// the line's end. Without a hit `ziel` is not touched.
bool SucheQuestText(const char* daten, int laenge, int32_t nummer, char* ziel) {
  bool gefunden = false;
  for (int i = 0; i < laenge; ++i) {
    const void* doppelpunkt = std::memchr(daten + i, ':', static_cast<size_t>(laenge - i));
    if (doppelpunkt == nullptr) break;
    i = static_cast<int>(static_cast<const char*>(doppelpunkt) - daten);
    char zahl[27];
    int n = 0;
    int j = i + 1;
    while (j < laenge && j < 39900 && daten[j] != ' ' && daten[j] != 0) {
      if (n < 26) zahl[n++] = daten[j];
      ++j;
    }
    zahl[n] = 0;
    // Read with 64-bit limits, so a number too large for 32 bits is not squeezed into one that
    // matches.
    if (ZahlImBereich(zahl, INT64_MIN, INT64_MAX) != nummer) continue;
    ++j;
    int k = 0;
    while (j < laenge && k < Questtextgroesse - 1 && daten[j] != '\r' && daten[j] != '\n' && daten[j] != 0) {
      ziel[k++] = daten[j++];
    }
    ziel[k] = 0;
    gefunden = true;
  }
  return gefunden;
}

// The flag is set only after a successful load, so a missing file is tried again at the next call.
const char* LadeQuestText(int32_t nummer) {
  if (TextdateiGeladen == 0 && LadeTextdatei()) TextdateiGeladen = 1;
  SucheQuestText(Textdatei, Textdateigroesse, nummer, Textergebnis);
  ErsetzePlatzhalter(Textergebnis);
  return Textergebnis;
}

// From "ABCDE" with 1 and 3 it copies "BCD" and turns the D into the terminator, giving "BC". When
// the range reaches the text's end, the copied NUL already ends it and no character is lost.
void TeilText(const char* text, char* ziel, int erste, int letzte) {
  const int laenge = static_cast<int>(std::strlen(text));
  int k = 0;
  for (int i = erste; i <= letzte && i <= laenge; ++i) ziel[k++] = text[i];
  if (k > 0 && ziel[k - 1] != 0) ziel[k - 1] = 0;
  if (k == 0) ziel[0] = 0;
}


int32_t QuestTextnummer(const std::string& wort) {
  return Zahl32(wort.c_str());
}

int32_t ZahlAusText(const char* text) {
  if (text[0] < '0' || text[0] > '9') return 0;
  return Zahl32(text);
}

void HoleStadtname(int stadt, char* ziel, int groesse) {
  Kopiere(ziel, IstStadt(stadt) ? Stadt[stadt].Name : "", static_cast<size_t>(groesse));
}

void HoleHaendlername(int stadt, char* ziel, int groesse) {
  Kopiere(ziel, stadt >= 0 && stadt < AnzahlHaefen ? H_Name[stadt] : "", static_cast<size_t>(groesse));
}

