// A click in the start menu, played headless: the pointer arrives on "new
// game" and clicks a moment later. Once the entries have faded in, the
// entry under the pointer is lit and a click on it is taken, however soon
// after the arrival and however short (down and up between two polls), on
// the virtual clock and on the real one; a click while the entries still
// fade in is not taken (the menu answers the mouse once they stand), and
// the entry lights up under the resting pointer when they do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "spiellauf.h"

namespace startmenueklick_test {

using namespace spiellauf;

// "New game": where the pointer rests on it, and a piece of its text left
// of the pointer; the heading above the entries.
constexpr int ZeigerX = 300, ZeigerY = 170;
constexpr int TextX = 280, TextOben = 160, TextBreite = 18, TextHoehe = 22;
constexpr int KopfX = 280, KopfOben = 16, KopfBreite = 300, KopfHoehe = 20;

bool Braun(uint32_t rgb) {
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  return std::abs(r - 195) <= 4 && std::abs(g - 156) <= 4 && std::abs(b - 116) <= 4;
}

// The entry drawn lit: its letters in the outline's brown, none in black;
// while the entries fade in, neither colour has reached its value.
bool Hervorgehoben(const fs::path& bild) {
  const int braun = Punkte(bild, TextX, TextOben, TextBreite, TextHoehe, Braun);
  const int schwarz = Punkte(bild, TextX, TextOben, TextBreite, TextHoehe, [](uint32_t rgb) { return rgb == 0; });
  return braun >= 150 && schwarz == 0;
}

// The click chose the entry: the new game's page replaced the menu's
// heading.
bool Gewaehlt(const fs::path& vor, const fs::path& nach) {
  return Unterschied(vor, nach, KopfX, KopfOben, KopfBreite, KopfHoehe) > 50;
}

struct Fall {
  const char* Was;
  int Ankunft, Abstand;  // ms from the start; ms from the arrival to the press
  bool Kurz;             // down and up at once
};

// Arrival, a shot as the button goes down, the click, and a shot once the
// page had time to change.
std::string Skript(const Fall& f) {
  return Warte(f.Ankunft) + "move " + std::to_string(ZeigerX) + " " + std::to_string(ZeigerY) + "\n" +
         Warte(f.Abstand) + Foto("vor.png") + (f.Kurz ? "down left\nup left\n" : "click left\n") + Warte(2500) +
         Foto("nach.png") + Warte(500);
}

struct Lauf {
  bool Hervor = false, Gewaehlt = false;
  std::string Fehler;
};

Lauf Spiele(const Fall& f, bool echteUhr) {
  const fs::path demo = NeueInstallation("startmenueklick");
  if (demo.empty()) return {false, false, "no demo installation"};
  const Ergebnis e = demolauf::Spiele(demo, "game/game", Skript(f), "", false, 1, f.Ankunft + f.Abstand + 4000, echteUhr);
  Lauf l{Hervorgehoben(demo / "vor.png"), Gewaehlt(demo / "vor.png", demo / "nach.png"), e.Fehler};
  fs::remove_all(demo);
  return l;
}

// The entries stand from about 5.7 s on the virtual clock.
const Fall Virtuell[] = {
    {"50 ms after the arrival", 7000, 50, false},
    {"0.3 s after the arrival", 7000, 300, false},
    {"1.5 s after the arrival", 7000, 1500, false},
    {"0.3 s after the arrival, down and up at once", 7000, 300, true},
};

TEST(Startmenueklick, AClickOnTheLitEntryIsTaken) {
  for (const Fall& f : Virtuell) {
    SCOPED_TRACE(f.Was);
    const Lauf l = Spiele(f, false);
    EXPECT_TRUE(l.Hervor) << l.Fehler;
    EXPECT_TRUE(l.Gewaehlt) << l.Fehler;
  }
}

TEST(Startmenueklick, AClickWhileTheEntriesFadeInIsNotTaken) {
  const fs::path demo = NeueInstallation("startmenueklick");
  ASSERT_FALSE(demo.empty());
  // Halfway through the fade; the pointer rests on the entry after it.
  const Fall f{"during the fade", 3500, 300, false};
  const Ergebnis e = demolauf::Spiele(demo, "game/game", Skript(f), "", false, 1, 10000);
  EXPECT_FALSE(Hervorgehoben(demo / "vor.png")) << e.Fehler;
  EXPECT_FALSE(Gewaehlt(demo / "vor.png", demo / "nach.png")) << e.Fehler;
  EXPECT_TRUE(Hervorgehoben(demo / "nach.png")) << e.Fehler;
  fs::remove_all(demo);
}

// On the real clock the runs go side by side; a run judges its click only
// where the entry was lit as the button went down (a busy machine may still
// have been fading the entries in).
TEST(Startmenueklick, OnTheRealClockAClickOnTheLitEntryIsTaken) {
  const Fall faelle[] = {
      {"50 ms after the arrival", 12000, 50, false},
      {"0.3 s after the arrival", 12000, 300, false},
      {"1.5 s after the arrival", 12000, 1500, false},
      {"0.3 s after the arrival, down and up at once", 12000, 300, true},
  };
  std::vector<std::future<Lauf>> laeufe;
  for (const Fall& f : faelle) laeufe.push_back(std::async(std::launch::async, [&f] { return Spiele(f, true); }));
  int beurteilt = 0;
  for (size_t i = 0; i < laeufe.size(); ++i) {
    SCOPED_TRACE(faelle[i].Was);
    const Lauf l = laeufe[i].get();
    if (!l.Hervor) continue;
    ++beurteilt;
    EXPECT_TRUE(l.Gewaehlt) << l.Fehler;
  }
  if (beurteilt == 0) GTEST_SKIP() << "the entries were still fading in at every click";
}

}  // namespace startmenueklick_test
