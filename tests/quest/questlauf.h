// Shared by the runs of the game through the demo's quests: the first day
// of a new game, written into the installation's editor.txt so that a run
// meets the quests of that season, and the clicks of their scripts.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/datendateien.h"
#include "spiellauf.h"
#include "town/klickflaeche.h"

inline void Startdatum(const std::filesystem::path& demo, int jahr, int monat, int tag) {
  std::ifstream f(demo / "editor.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(f)), {});
  for (char& c : text) c = static_cast<char>(c ^ DatendateiXor);
  const auto ersetze = [&](const std::string& alt, const std::string& neu) {
    const size_t i = text.find(alt);
    if (i != std::string::npos) text.replace(i, alt.size(), neu);
  };
  ersetze(">JAHR = 1558;", ">JAHR = " + std::to_string(jahr) + ";");
  ersetze(">MONAT = 6;", ">MONAT = " + std::to_string(monat) + ";");
  ersetze(">MONATSTAG = 1;", ">MONATSTAG = " + std::to_string(tag) + ";");
  for (char& c : text) c = static_cast<char>(c ^ DatendateiXor);
  std::ofstream(demo / "editor.txt", std::ios::binary) << text;
}

inline std::string Mitte(const Klickflaeche& f, int warten) {
  return spiellauf::Klick(f.X + f.Breite / 2, f.Y + f.Hoehe / 2, warten);
}

inline std::string Linksdruck(int warten) {
  return "down left\n" + spiellauf::Warte(100) + "up left\n" + spiellauf::Warte(warten);
}
