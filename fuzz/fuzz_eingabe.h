// Shared by the loader fuzz targets: the input bytes become a file of the
// installation (a temporary folder that is the DOS root for the process),
// and a 640x480 screen whose drawing target is a page in main memory. The
// host and the screen start once per process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/speicher.h"
#include "host/host.h"

// A folder of its own for each process: targets that run side by side must
// not read each other's inputs. In memory where the machine offers it; gone
// when the process ends normally.
struct FuzzOrdner {
  std::string pfad;
  ~FuzzOrdner() {
    std::error_code fehler;
    std::filesystem::remove_all(pfad, fehler);
  }
};

inline const std::string& FuzzWurzel() {
  static const FuzzOrdner ordner = [] {
    std::filesystem::path basis = "/dev/shm";
    if (!std::filesystem::is_directory(basis)) basis = std::filesystem::temp_directory_path();
    auto p = basis / ("tarq-fuzz-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(p);
    host::reset();
    host::set_root(p.string());
    return FuzzOrdner{p.string()};
  }();
  return ordner.pfad;
}

inline void LegeDatei(const char* name, const uint8_t* daten, size_t groesse) {
  std::ofstream(FuzzWurzel() + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(daten), std::streamsize(groesse));
}

// Every character code from 1 to 255, once.
inline std::string AlleZeichen() {
  std::string text;
  for (int c = 1; c < 256; ++c) text += char(c);
  return text;
}

inline void LegeEingabe(const char* name, const uint8_t* daten, size_t groesse) {
  LegeDatei(name, daten, groesse);
}

// The first call sets the size; a smaller screen makes a reader of whole
// pictures fast without changing what it checks.
inline void RichteZeichenflaecheEin(int breite = 640, int hoehe = 480) {
  static const bool fertig = [&] {
    FuzzWurzel();
    InitBildschirm(breite, hoehe);
    Bildschirmblock.block = static_cast<uint8_t*>(SpeicherHolen(kBildschirmblockBytes));
    Bildschirmblock.offscreen = Bildschirmblock.block + kPaletteBytes + kSeitenBytes;
    Bildschirmblock.dritte = Bildschirmblock.offscreen + kSeitenBytes;
    Bildpuffer = Bildschirmblock.block;
    Zeichenziel = ZeichenzielDaten{Bildschirmblock.offscreen, 1, 0, 0};
    return true;
  }();
  (void)fertig;
}
