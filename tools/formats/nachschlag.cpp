/*
 * Builds the two lookup file formats in memory. Both writers pack each entry with Packe into one
 * growing data block, note where it starts and its unpacked length, and join head, tables and data
 * at the end. Offsets count from the start of the data block, so they do not depend on the length
 * of the tables before it.
 */
#include "tools/formats/nachschlag.h"

#include <cstring>

#include "basis/bytefolge.h"
#include "engine/platform/lzss.h"
#include "engine/platform/nachschlag.h"

namespace {

void Haenge32An(std::vector<uint8_t>& v, uint32_t wert) {
  v.resize(v.size() + 4);
  SchreibeLe32(&v[v.size() - 4], wert);
}

void Haenge16An(std::vector<uint8_t>& v, uint16_t wert) {
  v.resize(v.size() + 2);
  SchreibeLe16(&v[v.size() - 2], wert);
}

// Packs a member behind the data; returns its offset from the data start.
uint32_t Packe(std::vector<uint8_t>& daten, const std::vector<uint8_t>& inhalt) {
  uint32_t lage = uint32_t(daten.size());
  std::vector<uint8_t> gepackt = LzssKodiereDaten(inhalt.data(), inhalt.size());
  daten.insert(daten.end(), gepackt.begin(), gepackt.end());
  return lage;
}

}  // namespace

std::vector<uint8_t> DrdfDateiBytes(const std::vector<std::vector<uint8_t>>& eintraege) {
  std::vector<uint8_t> daten, offsets, laengen;
  for (const auto& e : eintraege) {
    Haenge32An(offsets, Packe(daten, e));
    Haenge32An(laengen, uint32_t(e.size()));
  }
  // Three entries give four rows in each table, the last offset being the end of the data. The
  // count in the head leaves this row out, unlike the one in GrlzDateiBytes.
  Haenge32An(offsets, uint32_t(daten.size()));  // the unused last rows
  Haenge32An(laengen, 0);
  std::vector<uint8_t> tabelle = offsets;
  tabelle.insert(tabelle.end(), laengen.begin(), laengen.end());
  std::vector<uint8_t> d(36, 0);
  std::memcpy(d.data(), "DRDFV0.9", 8);
  SchreibeLe32(&d[8], uint32_t(eintraege.size()));
  uint32_t summe, xorWert;
  // The sums cover both tables but not the packed data, so they are taken once the last rows are
  // in.
  DrdfPruefsumme(tabelle.data(), tabelle.size(), summe, xorWert);
  SchreibeLe32(&d[28], summe);
  SchreibeLe32(&d[32], xorWert);
  d.insert(d.end(), tabelle.begin(), tabelle.end());
  d.insert(d.end(), daten.begin(), daten.end());
  return d;
}

std::vector<uint8_t> GrlzDateiBytes(const char code[2], const std::vector<GrlzQuelle>& eintraege) {
  std::vector<uint8_t> d(16, 0), daten, saetze;
  std::memcpy(d.data(), "GRLZV0.9", 8);
  SchreibeLe32(&d[8], uint32_t(eintraege.size() + 1));
  d[12] = uint8_t(code[0]);
  d[13] = uint8_t(code[1]);
  for (const GrlzQuelle& e : eintraege) {
    // The numbers go straight behind the 16-byte head; records gather apart because all numbers
    // come before the first record.
    Haenge16An(d, uint16_t(e.nummer));
    Haenge32An(saetze, Packe(daten, e.m));
    Haenge32An(saetze, uint32_t(e.m.size()));
    Haenge32An(saetze, Packe(daten, e.l));
    Haenge32An(saetze, uint32_t(e.l.size()));
    for (uint16_t w : {e.mWerte[0], e.mWerte[1], e.lWerte[0], e.lWerte[1]}) Haenge16An(saetze, w);
  }
  // A record is four 32-bit and four 16-bit values, 16 + 8 = 24 bytes.
  saetze.resize(saetze.size() + 24, 0);  // the last record has no entry
  d.insert(d.end(), saetze.begin(), saetze.end());
  d.insert(d.end(), daten.begin(), daten.end());
  return d;
}
