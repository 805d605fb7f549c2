/*
 * Fills a slot of Pfadtabelle on first demand and returns a reference to it; a slot left empty
 * makes the next call open the configuration file again.
 */
#include "engine/platform/pfade.h"

#include "engine/platform/dateizugriff.h"
#include "engine/platform/textdatei.h"

const std::string& HolePfad(Pfadart art, const char* cfgDatei) {
  std::string& pfad = Pfadtabelle[art];
  if (!pfad.empty()) return pfad;
  Datei* datei = Dateizugriff.oeffnen(cfgDatei, "rt");
  if (datei == nullptr) return pfad;
  char zeile[81] = {};
  if (LiesCfgZeile(zeile, 80, datei) != nullptr) {
    pfad = zeile;
    if (!pfad.empty() && pfad.back() != '\\') pfad += '\\';
  }
  Dateizugriff.schliessen(datei);
  return pfad;
}
