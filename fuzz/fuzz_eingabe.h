// Shared by the loader fuzz targets: the input bytes become a file of the
// installation (a temporary folder that is the DOS root for the process, or
// memory), and a 640x480 screen whose drawing target is a page in main
// memory. The host and the screen start once per process.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/archiv.h"
#include "engine/platform/dateizugriff.h"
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

// The input as a file of the installation held in memory: opens for reading
// of one of its names (in any directory, any case) get a stream over the
// bytes, so that no input is written to a file and opened from there again.
// Fixed files may be held beside it; without the disk, every other name is
// missing.
struct Speicherdatei {
  std::vector<std::string> namen;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(1);  // never a null buffer, also for no bytes
  size_t groesse = 0;
};

struct Speicherinstallation {
  std::vector<Speicherdatei> dateien = std::vector<Speicherdatei>(1);  // the input first
  bool ohnePlatte = false;
};

inline Speicherinstallation& SpeicherInstallation() {
  static Speicherinstallation installation;
  return installation;
}

inline Speicherdatei& SpeicherEingabe() { return SpeicherInstallation().dateien.front(); }

inline void HalteDatei(Speicherdatei& datei, const uint8_t* daten, size_t groesse) {
  if (datei.bytes.size() < groesse) datei.bytes.resize(groesse);
  if (groesse > 0) std::memcpy(datei.bytes.data(), daten, groesse);
  datei.groesse = groesse;
}

inline void HalteEingabe(const uint8_t* daten, size_t groesse) { HalteDatei(SpeicherEingabe(), daten, groesse); }

inline void HalteFesteDatei(const char* name, const std::vector<uint8_t>& bytes) {
  Speicherdatei& datei = SpeicherInstallation().dateien.emplace_back();
  datei.namen = {name};
  HalteDatei(datei, bytes.data(), bytes.size());
}

// The file held under the path's name, for reading only.
inline Speicherdatei* GehalteneDatei(const char* pfad, const char* modus) {
  std::string_view p = pfad;
  const size_t schnitt = p.find_last_of("\\/:");
  if (schnitt != std::string_view::npos) p.remove_prefix(schnitt + 1);
  auto gleich = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  auto ist = [&](const std::string& name) { return std::equal(p.begin(), p.end(), name.begin(), name.end(), gleich); };
  if (std::strpbrk(modus, "wa+") != nullptr) return nullptr;
  for (Speicherdatei& datei : SpeicherInstallation().dateien)
    if (std::any_of(datei.namen.begin(), datei.namen.end(), ist)) return &datei;
  return nullptr;
}

inline FILE* OeffneEingabeStrom(const char* pfad, const char* modus) {
  if (Speicherdatei* datei = GehalteneDatei(pfad, modus)) return fmemopen(datei->bytes.data(), datei->groesse, "rb");
  return SpeicherInstallation().ohnePlatte ? nullptr : host::dos_fopen(pfad, modus);
}

// The same for the engine's file table and the player's hooks.
inline Datei* OeffneEingabe(const char* pfad, const char* modus) {
  FILE* f = OeffneEingabeStrom(pfad, modus);
  Datei* d = f != nullptr ? NeueArchivDatei(f) : nullptr;
  if (d == nullptr && f != nullptr) std::fclose(f);
  return d;
}

inline int SchliesseEingabe(Datei* d) { return d != nullptr ? SchliesseArchivDatei(d) : 1; }

// The engine's file table, and the archive layer beneath it, open the input
// from memory.
inline void LiesEingabeAusSpeicher() {
  Dateizugriff.oeffnen = OeffneEingabe;
  Dateizugriff.schliessen = SchliesseEingabe;
  Archivroutinen.oeffnen = OeffneEingabeStrom;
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
