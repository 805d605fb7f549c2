// The command groups and forms of the quest language that the demo's
// scripts must use, and the tour's log of the lines that ran them: each
// suite lists, for the groups its run meets, the script and the line (its
// beginning, as the demo wrote it), and its checks of what those commands
// did stand beside. The log gives each line's number in its script.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quest/logik.h"
#include "quest/questlauf.h"

struct Befehlszeile {
  const char* Gruppe;  // one of Befehlsgruppen
  const char* Datei;   // a logic script ("quest063.lgk") or its texts ("quest063.asc")
  const char* Zeile;   // the beginning of the line
};

inline constexpr const char* Befehlsgruppen[] = {
    "#1 label",          "#2 area choice",        "#2 answer switches",   "#3 comparison",
    "#3 item carried",
    "#4 BILD",           "#4 BILD with overlay",  "#4 BRIEF",             "#4 ANIM with cut-scene block",
    "#5 count",          "#5 weights",            "#6",                   "#6 WINDOW",
    "#6 SOUND",          "#6 MOVE",               "#6 FREEZE",            "#6 LOOP",
    "#6 STEP",          "#7 switches",           "#7 '@' reply",         "#8",
    "#8 CUT",            "#10 arithmetic",        "#10 decimals",         "#10 division by zero",
    "#10 MINIMUM",       "#10 MAXIMUM",           "#10 RANDOM",           "#10 ZIEL",
    "#10 SEESCHLACHT",   "#10 SCHIFFSABGABE",     "#10 FECHTSZENE",       "#10 STOP on a comparison",
    "#10 STOP on a click area", "#10 ENDE",       "#11",                  "#12",
    "#13",               "#20",                   "#20 switches",         "goods operand",
    "placeholder",       "letter pages",
};

// The lines that the quest tour, the harbour round and the war news meet.
extern const std::vector<Befehlszeile> Questtourzeilen, Hafenrundenzeilen, Kriegsjahrzeilen;

// The lines of one of the demo's German quest files: a logic script's
// unscrambled, a text file's as they stand (code page 437).
inline std::vector<std::string> Skriptzeilen(const std::filesystem::path& demo, const std::string& datei) {
  std::ifstream f(demo / "QUEST" / "DEU" / datei, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(f)), {});
  const bool logik = datei.ends_with(".lgk");
  if (logik) {
    for (char& c : text) c = static_cast<char>(c ^ LogikXor);
  }
  std::vector<std::string> zeilen;
  std::string zeile;
  for (const char c : text) {
    if (c == (logik ? '\0' : '\n')) {
      if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
      zeilen.push_back(zeile);
      zeile.clear();
    } else {
      zeile += c;
    }
  }
  return zeilen;
}

// Each line was read by the run (`dateien`, the trace of its files) and
// stands in its script; the log names the group and the script's line.
inline void Protokolliere(const std::filesystem::path& demo, const std::string& dateien,
                          const std::vector<Befehlszeile>& zeilen) {
  const std::vector<std::string> gelesen = Gelesen(dateien);
  for (const Befehlszeile& b : zeilen) {
    SCOPED_TRACE(std::string(b.Gruppe) + ": " + b.Zeile);
    EXPECT_NE(std::find(gelesen.begin(), gelesen.end(), b.Datei), gelesen.end()) << "the run did not read " << b.Datei;
    const std::vector<std::string> skript = Skriptzeilen(demo, b.Datei);
    const auto zeile = std::find_if(skript.begin(), skript.end(),
                                    [&b](const std::string& z) { return z.starts_with(b.Zeile); });
    ASSERT_NE(zeile, skript.end()) << b.Datei << " has no such line";
    std::printf("[  ran     ] %-28s %s:%d  %s\n", b.Gruppe, b.Datei, int(zeile - skript.begin()) + 1, zeile->c_str());
  }
}
