// Shared by the loader fuzz targets: the input bytes become a file of the
// installation (a temporary folder that is the DOS root for the run), and
// a 640x480 screen whose drawing target is a page in main memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/speicher.h"
#include "host/host.h"

inline const std::string& FuzzWurzel() {
  static const std::string wurzel = [] {
    auto p = std::filesystem::temp_directory_path() / "tarq-fuzz";
    std::filesystem::create_directories(p);
    host::reset();
    host::set_root(p.string());
    return p.string();
  }();
  return wurzel;
}

inline void LegeDatei(const char* name, const uint8_t* daten, size_t groesse) {
  std::ofstream(FuzzWurzel() + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(daten), std::streamsize(groesse));
}

inline void LegeEingabe(const char* name, const uint8_t* daten, size_t groesse) {
  LegeDatei(name, daten, groesse);
}

inline void RichteZeichenflaecheEin() {
  static const bool fertig = [] {
    FuzzWurzel();
    InitBildschirm(640, 480);
    Bildschirmblock.block = static_cast<uint8_t*>(SpeicherHolen(kBildschirmblockBytes));
    Bildschirmblock.offscreen = Bildschirmblock.block + kPaletteBytes + kSeitenBytes;
    Bildschirmblock.dritte = Bildschirmblock.offscreen + kSeitenBytes;
    Bildpuffer = Bildschirmblock.block;
    Zeichenziel = ZeichenzielDaten{Bildschirmblock.offscreen, 1, 0, 0};
    return true;
  }();
  (void)fertig;
}
