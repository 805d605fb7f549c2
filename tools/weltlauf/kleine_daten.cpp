/*
 * Builds a small set of game data as text, scrambles it and writes it to a directory. The larger
 * tables come from builders that return one string each, the short ones are literals, and all of
 * them pass through Schreibe, which scrambles just before writing. Values are arithmetic on town,
 * good and month with no random draw, so repeated calls give the same files.
 */
#include <fstream>
#include <string>

#include "welt/datendateien.h"
#include "welt/welt.h"
#include "tools/weltlauf/weltlauf.h"

namespace {

void Schreibe(const std::filesystem::path& datei, std::string text) {
  // The text is a by-value copy and can be changed in place; a second XOR with DatendateiXor would
  // restore it.
  for (char& c : text) {
    c = static_cast<char>(static_cast<uint8_t>(c) ^ DatendateiXor);
  }
  // Binary mode, since text mode on Windows would expand any scrambled byte that equals a line
  // feed.
  std::ofstream aus(datei, std::ios::binary);
  aus << text;
}

// Month values that rise and fall over the year and differ by town and good.
int32_t Monatswert(int t, int g, int m, int zeile) {
  const int welle[12] = {0, 2, 4, 6, 8, 9, 9, 8, 6, 4, 2, 1};
  // Ranges from 60 to 185. For t 1, g 2, m 3, zeile 1: 38 % 9 = 2 adds 20 and welle[10] = 2 adds
  // 10, giving 90. The second row's wave runs half a year apart from the first.
  return 60 + ((t * 7 + g * 13 + zeile * 5) % 9) * 10 + welle[(m + t + zeile * 6) % 12] * 5;
}

std::string Waren() {
  std::string text;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int zeile = 0; zeile < 2; ++zeile) {
      for (int g = 0; g < AnzahlWaren; ++g) {
        text += ">";
        for (int m = 0; m < 12; ++m) {
          text += std::to_string(Monatswert(t, g, m, zeile)) + (m < 11 ? "," : ";\r\n");
        }
      }
    }
  }
  for (int g = 0; g < AnzahlWaren; ++g) {
    text += ">" + std::to_string(WarenbedarfVorgabe[g]) + ";\r\n";
  }
  for (int g = 0; g < AnzahlWaren; ++g) {
    text += ">" + std::to_string(WarengrundpreisVorgabe[g]) + ";\r\n";
  }
  return text;
}

std::string Bestaende() {
  std::string text;
  for (int g = 0; g < AnzahlWaren; ++g) {
    text += ">";
    for (int t = 0; t < AnzahlStaedte; ++t) {
      // Yields 20 to 79, one line per good and one column per town: t 2, g 3 gives 20 + 55 = 75.
      text += std::to_string(20 + (t * 17 + g * 7) % 60) + ",";
    }
    text += "\r\n";
  }
  return text;
}

std::string Aufgaben() {
  std::string text;
  for (int i = 0; i < 6; ++i) {
    text += "[" + std::to_string(i) + "]\r\n>BESCHREIBUNG = \"Aufgabe " + std::to_string(i) + "\";\r\n";
    text += ">MINDESTVORKOMMENSZAHL = " + std::to_string(1 + i % 3) + ";\r\n>HOECHSTVORKOMMENSZAHL = 4;\r\n";
    text += ">MIN_LEERRAUM_ANKUENDIGUNGEN = 20;\r\n>MIN_ANKUENDIGUNGSRAUM = 5;\r\n";
    text += ">MAX_ANKUENDIGUNGSRAUM = 15;\r\n>BELASSENSZEITRAUM = 30;\r\n>DATUM_ANZEIGEN = 1;\r\n";
  }
  return text;
}

}  // namespace

void SchreibeKleineDaten(const std::filesystem::path& verzeichnis) {
  // Must come first, because opening an output file does not create its directory.
  std::filesystem::create_directories(verzeichnis);
  Schreibe(verzeichnis / "waren.txt", Waren());
  Schreibe(verzeichnis / "anz_ware.txt", Bestaende());
  Schreibe(verzeichnis / "editor.txt",
           ">JAHR = 1558;\r\n>MONAT = 6;\r\n>MONATSTAG = 1;\r\n>GELD = 20000;\r\n>ANSEHEN LONDON = 50;\r\n");
  Schreibe(verzeichnis / "aufgaben.txt", Aufgaben());
  Schreibe(verzeichnis / "aufab.txt",
           ">A1 = 50;\r\n>A2 = 150;\r\n>A3 = 300;\r\n>B1 = 50;\r\n>B2 = 150;\r\n>B3 = 300;\r\n"
           ">C1 = 1000000000;\r\n>C2 = 1800000000;\r\n>C3 = 2000000000;\r\n>D1 = 1558;\r\n>D2 = 1562;\r\n"
           ">D3 = 1568;\r\n>AUFSTEIGSFAKTOR_I_ZU_II = 2;\r\n>AUFSTEIGSFAKTOR_I_ZU_III = 3;\r\n"
           ">AUFSTEIGSFAKTOR_II_ZU_III = 2;\r\n>MINDERFAKTOR1 = 1;\r\n>MINDER_ANFORDERUNGEN_II = 50;\r\n"
           ">MINDER_ANFORDERUNGEN_III = 100;\r\n>ANFORDERUNG_I = 0;\r\n>ANFORDERUNG_II = 50;\r\n"
           ">ANFORDERUNG_III = 100;\r\n");
}
