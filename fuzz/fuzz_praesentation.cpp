// The presentation-script reader on arbitrary bytes: every command, field
// and quoted text stays inside the script and within its length.
#include <cstddef>
#include <cstdint>

#include "quest/praesentation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  LiesPraesentation(reinterpret_cast<const char*>(daten), static_cast<int>(groesse));
  return 0;
}
