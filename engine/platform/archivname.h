// Packed names of the archive layer, shared by the engine and the packer
// tool: an 8.3 file name becomes an 8-byte number, a directory name of up
// to 8 characters a 6-byte number, over a 56-symbol alphabet. Packed names
// are compared as unsigned bytes from the first byte on; that byte order is
// the sort order of every table of the layer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

struct PackName {
  uint8_t b[8] = {};
};
struct PackVerz {
  uint8_t b[6] = {};
};

// Directory of the files that lie in an access directory itself.
constexpr const char* kWurzelVerz = "      ";

// False when the name is not 8.3 or holds a character outside the alphabet
// (such names are skipped, never cut).
bool PackeName(const std::string& name, PackName& aus);
bool PackeVerz(const std::string& verz, PackVerz& aus);
// Back to text ("NAME.EXT", the directory with its blanks); false for a
// number that no name packs to.
bool EntpackeName(const PackName& name, std::string& aus);
bool EntpackeVerz(const PackVerz& verz, std::string& aus);

inline int VergleichePack(const uint8_t* a, const uint8_t* b, size_t n) { return std::memcmp(a, b, n); }
