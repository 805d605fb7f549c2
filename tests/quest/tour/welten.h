// Worlds for the episodes a new game lacks, made from the save of a first
// run with the game's own load and save routines, and the photographs and
// locks by which a run shows it met their episodes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "regeln/kredite.h"
#include "regeln/spielstand.h"
#include "welt/klickflaeche.h"
#include "welt/welt.h"
#include "quest/questlauf.h"
#include "welt/questzustand.h"
#include "spiellauf.h"

namespace welten {

using namespace spiellauf;

// The first run of a world: the envoy comes at once to a merchant of two
// players, who saves in slot 1 and leaves through the options (F4).
inline std::string ErsterZug() {
  return Startmenue(Kauffrau(2)) + Warte(30000) + Speichere(1) + Optionen() + OptionBeenden();
}

// The bottom row of the answer menu's first line (16-row font: lines of 18
// rows from 480 - (4 x 18 + 8)), at an x inside the menu whether the tavern
// shows its left end or its middle.
inline constexpr int MenueX = 500, MenueY = 480 - (4 * 18 + 8) + 8;

// The pointer onto an area's middle (a view that scrolls follows it).
inline std::string Zeige(const Klickflaeche& f) {
  return "move " + std::to_string(f.X + f.Breite / 2) + " " + std::to_string(f.Y + f.Hoehe / 2) + "\n";
}

// Photographs of a page of episode text as it comes, one a second.
inline std::string Serie(const std::string& name, int anzahl) {
  std::string s;
  for (int i = 0; i < anzahl; ++i) s += Warte(1000) + Foto(name + std::to_string(i) + ".png");
  return s;
}

// How many of the series show a dialogue's lines over the town's sky.
inline int MitText(const fs::path& demo, const std::string& name, int anzahl) {
  int n = 0;
  for (int i = 0; i < anzahl; ++i) n += Dialogtinte(demo / (name + std::to_string(i) + ".png")) > 500;
  return n;
}

inline constexpr int Bilder = 12;

// A world loaded from the options; its episode comes as its turn begins.
inline std::string Lade(int slot, const std::string& name) {
  return Optionen() + OptionLaden(slot) + Serie(name, Bilder) + Warte(15000);
}

// The world in the slot, and its line in the slot table after those
// before it, so that the menus offer it.
inline void Schreibe(const fs::path& demo, int slot) {
  const std::vector<uint8_t> bytes = SpielstandBytes();
  std::ofstream(demo / Spielstand(slot), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(demo / "SAVE/DEU/save.dat", std::ios::binary | std::ios::app)
      << ">" << slot << " ,#" << Spielstandbeschreibung() << "#,\r\n";
}

// The world of the first run's save moved on to the date, its day count
// and weekday following.
inline void Datum(int jahr, int monat, int tag) {
  const int32_t tage = TageZwischen(SpielDatum.Tag, SpielDatum.Monat, SpielDatum.Jahr, tag, monat - 1, jahr);
  SpielDatum.Datumszahl += tage;
  SpielDatum.Wochentag = static_cast<int8_t>((SpielDatum.Wochentag + tage % 7) % 7);
  SpielDatum.Jahr = jahr;
  SpielDatum.Monat = static_cast<int8_t>(monat - 1);
  SpielDatum.Tag = static_cast<int8_t>(tag);
}

// A world from the save in slot 1 written to the slot: the date moved on and
// the merchant changed; the message when the save cannot be read.
template <typename Aenderung>
std::string Welt(const fs::path& demo, int slot, int jahr, int monat, int tag, Aenderung aendere) {
  const std::string fehler = LadeWelt(demo / Spielstand(1));
  if (!fehler.empty()) return fehler;
  Datum(jahr, monat, tag);
  aendere(Spieler[0]);
  Schreibe(demo, slot);
  return "";
}

// The lock in column n: set for every player, or for the merchant alone.
inline ::testing::AssertionResult Gesperrt(int n, bool alle) {
  for (int p = 0; p < 4; ++p) {
    const bool erwartet = p == 0 || alle;
    if ((QuestZustand.Questsperren[p][n] == 1) != erwartet) {
      return ::testing::AssertionFailure() << "lock " << n << " of player " << p << " is "
                                           << +QuestZustand.Questsperren[p][n];
    }
  }
  return ::testing::AssertionSuccess();
}

// A suite's two runs on a demo installation of its own: `Art` names it
// (Name), the first day of its new game (Jahr, Monat, Tag), the script of
// the first run that saves in slot 1 (Vorlauf()), the worlds it makes from
// that save (BereiteWeltenVor(demo), the message when it cannot) and the
// script of the run that meets them (Skript()); `lauf` is the second run.
template <typename Art>
class Weltenlauf : public Tourlauf<Art> {
 protected:
  static void SetUpTestSuite() {
    auto& demo = Tourlauf<Art>::demo;
    auto& lauf = Tourlauf<Art>::lauf;
    demo = NeueInstallation(Art::Name);
    if (demo.empty()) return;
    Startdatum(demo, Art::Jahr, Art::Monat, Art::Tag);
    vorlauf = Spiele(demo, "game/game", Art::Vorlauf(), "", false, 3, 300000);
    lauf = vorlauf;
    if (lauf.Code != 0) return;
    ASSERT_EQ(Art::BereiteWeltenVor(demo), "");
    lauf = Spiele(demo, "game/game", Art::Skript(), "", false, 3, 1200000);
    demolauf::BewahreBilder(demo, "quest");
  }
  static inline Ergebnis vorlauf;
};

}  // namespace welten
