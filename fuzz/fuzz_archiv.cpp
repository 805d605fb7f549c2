// Archives and compressed single files from arbitrary bytes: whatever the
// reader takes must be listable, indexable and readable member by member,
// and a single file must read to its length, without reading outside.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/archiv.h"
#include "engine/platform/archivdatei.h"
#include "fuzz_eingabe.h"

namespace {

constexpr int kMitgliederMax = 64;
constexpr int kLeseMax = 1 << 16;

int IstOvx(const char* name) {
  size_t n = std::strlen(name);
  return n >= 4 && std::strcmp(name + n - 4, ".OVX") == 0 ? 0 : -1;
}

// Reads a handle in pieces, seeks back once and reads again.
void LiesGanz(Archivdatei* d) {
  static std::vector<uint8_t> puffer(kLeseMax);
  int rest = std::min(d->laenge, kLeseMax);
  while (rest > 0) {
    int n = LiesArchivDatei(puffer.data(), 1, std::min(rest, 777), d);
    if (n <= 0) break;
    rest -= n;
  }
  SetzeArchivPosition(d, 3, 0);
  LiesArchivDatei(puffer.data(), 1, 100, d);
  LiesArchivDatei(nullptr, 1, 100, d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const bool speicher = [] {
    SpeicherEingabe().namen = {"EINGABE.OVX"};
    Archivroutinen.oeffnen = OeffneEingabeStrom;
    return true;
  }();
  (void)speicher;
  // On disk for the directory scan; every open reads it from memory.
  LegeEingabe("EINGABE.OVX", daten, groesse);
  HalteEingabe(daten, groesse);
  int verz = 0;
  int n = LiesArchivVerzeichnis("EINGABE.OVX", nullptr, nullptr, verz);
  if (n > 0) {
    std::vector<Archiveintrag> eintraege(static_cast<size_t>(n));
    PackVerz tabelle[kArchivVerzMax];
    if (LiesArchivVerzeichnis("EINGABE.OVX", eintraege.data(), tabelle, verz) == 0) {
      for (int i = 0; i < std::min(n, kMitgliederMax); ++i) {
        std::string v, datei;
        EntpackeVerz(tabelle[eintraege[i].verz], v);
        EntpackeName(eintraege[i].name, datei);
        std::string pfad = v == kWurzelVerz ? datei : v + "\\" + datei;
        if (Archivdatei* d = OeffneArchivMitglied("EINGABE.OVX", pfad.c_str(), "rb")) {
          LiesGanz(d);
          SchliesseArchivDatei(d);
        }
      }
    }
  }
  SetzeArchivNamenTest(IstOvx);
  const char* zugriff[4] = {nullptr, ".", nullptr, nullptr};
  int bytes = 0;
  if (Archivindex* index = InitArchiv(zugriff, 1, bytes)) {
    for (int i = 0; i < std::min(index->anzahl, kMitgliederMax); ++i) {
      ArchivPfad pfad;
      BaueArchivPfad(index, i, pfad);
      if (pfad.art != ArtMitglied) continue;
      std::string name = pfad.pfad;
      if (Archivdatei* d = OeffneArchivDatei(index, name.c_str(), "rb")) {
        LiesGanz(d);
        SchliesseArchivDatei(d);
      }
    }
    GibArchivFrei(index);
  }
  if (Archivdatei* d = OeffneEinzDatei("EINGABE.OVX", "rb")) {
    LiesGanz(d);
    SchliesseArchivDatei(d);
  }
  return 0;
}
