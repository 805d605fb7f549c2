// Writer of the engine's containers for the demo installation, the packer
// tool and the tests: archives ("REST" "V0.A") and compressed single files
// ("EINZ" "V0.9"), with the engine's own name packing, key order and LZSS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ArchivMitglied {
  std::string pfad;  // "DIR\NAME.EXT", or "NAME.EXT" for the top level
  std::vector<uint8_t> daten;
  uint16_t datum = 0, zeit = 0;
};

// The archive's bytes; false (with the reason) when a name is not 8.3 or
// not packable, appears twice, or more than 32 directories are used.
bool BaueArchiv(const std::vector<ArchivMitglied>& mitglieder, std::vector<uint8_t>& aus,
                std::string& fehler);
// A compressed single file of the data.
std::vector<uint8_t> BaueEinzeldatei(const std::vector<uint8_t>& daten, uint16_t datum, uint16_t zeit);

// DOS packed date and time.
uint16_t DosDatum(int jahr, int monat, int tag);
uint16_t DosZeit(int stunde, int minute, int sekunde);
