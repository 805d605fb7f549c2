// Shared by the loader fuzz targets: the input bytes become a file of the
// installation (a temporary folder that is the DOS root for the run).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/host.h"

inline void LegeEingabe(const char* name, const uint8_t* daten, size_t groesse) {
  static const std::string wurzel = [] {
    auto p = std::filesystem::temp_directory_path() / "tarq-fuzz";
    std::filesystem::create_directories(p);
    host::set_root(p.string());
    return p.string();
  }();
  std::ofstream(wurzel + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(daten), std::streamsize(groesse));
}
