// Shared by the launcher's fuzz targets: its own engine build started once
// on a small installation in the fuzz folder (two plain 3x3 brushes in
// BRUSH\VOGEL.BRU, the pictures in BILDER\), the input then written as the
// file the reader opens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "fuzz_eingabe.h"
#include "launcher/engine/maus.h"
#include "launcher/engine/modul.h"

inline void StarteLauncherEngine() {
  static const bool gestartet = [] {
    const std::string& wurzel = FuzzWurzel();
    std::filesystem::create_directories(wurzel + "/BRUSH");
    std::filesystem::create_directories(wurzel + "/BILDER");
    // Two plain 3x3 brushes of colour 5: count, offset table, heads and pixels.
    std::vector<uint8_t> satz = {2, 0, 0, 0, 18, 0, 0, 0, 36, 0, 0, 0};
    for (int n = 0; n < 2; ++n) {
      const uint8_t kopf[9] = {0, 0, 0, 0, 3, 0, 3, 0, 0};
      satz.insert(satz.end(), kopf, kopf + 9);
      satz.insert(satz.end(), 9, 5);
    }
    LegeDatei("BRUSH/VOGEL.BRU", satz.data(), satz.size());
    const char brushpfad[] = "BRUSH\r\n", bildpfad[] = "BILDER\r\n";
    LegeDatei("Brush.cfg", reinterpret_cast<const uint8_t*>(brushpfad), sizeof brushpfad - 1);
    LegeDatei("Higru.cfg", reinterpret_cast<const uint8_t*>(bildpfad), sizeof bildpfad - 1);
    const bool gut = InitModulAlt(0, nullptr) == 0;
    MausAusAlt();
    return gut;
  }();
  if (!gestartet) __builtin_trap();
}
