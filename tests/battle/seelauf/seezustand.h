// zustand.txt of the seelauf harness: sections "[name]" of "name value"
// lines.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using Abschnitt = std::map<std::string, std::string>;
using Seezustand = std::map<std::string, Abschnitt>;

// A file that cannot be opened gives an empty map.
inline Seezustand LiesSeezustand(const std::filesystem::path& datei) {
  Seezustand lauf;
  std::ifstream f(datei);
  std::string zeile;
  Abschnitt* a = nullptr;
  while (std::getline(f, zeile)) {
    if (zeile.size() > 2 && zeile.front() == '[') {
      a = &lauf[zeile.substr(1, zeile.size() - 2)];
      continue;
    }
    // Only the first space splits, so "Schiff1 0 0 0 12 Moewe" keeps "0 0 0 12 Moewe" as its
    // value. Lines before the first section are dropped.
    const size_t leer = zeile.find(' ');
    if (a != nullptr && leer != std::string::npos) (*a)[zeile.substr(0, leer)] = zeile.substr(leer + 1);
  }
  return lauf;
}
