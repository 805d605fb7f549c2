// The menus follow a pointer that a mouse moves by small steps, the
// window's relative motion (the input script's "moveby" takes its path,
// fractions of a mickey and all):
// the start mode's menu, the goal's (two players) and the quit question
// asked in prison. The entry under the pointer lights up, the others stay
// as they are, and a click chooses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "oberflaeche/dialog.h"
#include "regeln/spielstand.h"
#include "spiellauf.h"
#include "welt/einstellungen.h"
#include "welt/welt.h"

namespace {

using namespace spiellauf;

struct Zeigerpunkt {
  int X, Y;
};

// A quarter pixel, as a window at scale 4 passes the desktop's motion.
std::string Viertel(int v) {
  static const char* const rest[] = {"", ".25", ".5", ".75"};
  return (v < 0 ? "-" : "") + std::to_string(std::abs(v) / 4) + rest[std::abs(v) % 4];
}

// Steps of half a mickey to three (a quarter pixel to one and a half in the
// game's ranges), a poll of the screen apart, as a mouse moves the pointer.
std::string Schiebe(Zeigerpunkt& zeiger, Zeigerpunkt ziel) {
  std::string s;
  int x = zeiger.X * 4, y = zeiger.Y * 4;
  for (int k = 0; x != ziel.X * 4 || y != ziel.Y * 4; ++k) {
    const int weite = k % 6 + 1;
    const int dx = std::clamp(ziel.X * 4 - x, -weite, weite), dy = std::clamp(ziel.Y * 4 - y, -weite, weite);
    s += "moveby " + Viertel(dx) + " " + Viertel(dy) + "\n" + Warte(10);
    x += dx;
    y += dy;
  }
  zeiger = ziel;
  return s;
}

// An entry: where the pointer goes, and its text's first column; the text
// from there to the pointer lights up.
struct Zeigereintrag {
  int Links;
  Zeigerpunkt Zeiger;
};

// A menu: its entries, their text's rows above the pointer, the one
// clicked, and where a long push up and left takes the pointer (a question
// box holds it inside).
struct Zeigermenue {
  const char* Name;
  std::vector<Zeigereintrag> Eintraege;
  int Hoehe;
  size_t Wahl;
  Zeigerpunkt Ecke{0, 0};
};

std::string Eintragsfoto(const Zeigermenue& m, size_t k) { return std::string(m.Name) + std::to_string(k) + ".png"; }

// From the corner, where a long push takes the pointer, onto each entry in
// turn, a screenshot there, then back onto the chosen one and a click.
std::string UeberDieEintraege(const Zeigermenue& m) {
  Zeigerpunkt zeiger = m.Ecke;
  std::string s = "moveby -1000 -1000\n" + Warte(100);
  for (size_t k = 0; k < m.Eintraege.size(); ++k)
    s += Schiebe(zeiger, m.Eintraege[k].Zeiger) + Warte(200) + Foto(Eintragsfoto(m, k));
  return s + Schiebe(zeiger, m.Eintraege[m.Wahl].Zeiger) + Warte(200) + "click left\n" + Warte(1500);
}

// Entry k's text changes from the screenshot at another entry to the one
// at k; no other entry's text changes between two screenshots where the
// pointer is elsewhere.
void ErwarteDenZeigerAufJedemEintrag(const fs::path& demo, const Zeigermenue& m) {
  const size_t n = m.Eintraege.size();
  for (size_t k = 0; k < n; ++k) {
    const Zeigereintrag& e = m.Eintraege[k];
    const auto text = [&](size_t a, size_t b) {
      return Unterschied(demo / Eintragsfoto(m, a), demo / Eintragsfoto(m, b), e.Links, e.Zeiger.Y - m.Hoehe, e.Zeiger.X - 4 - e.Links,
                         m.Hoehe + 2);
    };
    for (size_t j = 0; j < n; ++j) {
      if (j == k) continue;
      EXPECT_GT(text(k, j), 20) << m.Name << ": entry " << k << " does not light up against the pointer on " << j;
      for (size_t i = j + 1; i < n; ++i) {
        if (i == k) continue;
        EXPECT_EQ(text(i, j), 0) << m.Name << ": entry " << k << " changes with the pointer on " << i << ", " << j;
      }
    }
  }
}

const Zeigermenue MenueStartmodus{
    "startmodus", {{200, {330, StartmodusZeile(0)}}, {200, {330, StartmodusZeile(1)}}, {200, {330, StartmodusZeile(2)}}},
    10, 2};
const Zeigermenue MenueZiel{"ziel",
                            {{30, {120, ZielZeile(0)}}, {30, {120, ZielZeile(1)}}, {30, {120, ZielZeile(2)}},
                             {30, {120, ZielZeile(3)}}},
                            10, 1};
const Zeigermenue MenueKerkerfrage{
    "kerkerfrage", {{168, {185, 398}}, {436, {462, 398}}}, 10, 0, {320 - BoxBreite / 2, BoxOben}};

// Quit, the start mode's last entry, ends the program with code 1.
void StartmodusBeendet(const fs::path& demo) {
  NeuesSpiel n = EineKauffrau(1);
  n.StartmodusWahl = UeberDieEintraege(MenueStartmodus);
  const Ergebnis e = Spiele(demo, "game/game", Startmenue(n) + Warte(3000));
  EXPECT_EQ(e.Code, 1) << e.Fehler;
}

// The goal chosen is the world's after the first turn.
void ZielGewaehlt(const fs::path& demo) {
  NeuesSpiel n = ZweiSpieler();
  n.Ziel = int(MenueZiel.Wahl) + 1;
  n.ZielWahl = UeberDieEintraege(MenueZiel);
  const Ergebnis e = Spiele(demo, "game/game", ErsterZugBeendet(n));
  EXPECT_EQ(e.Code, 0) << e.Fehler;
  EXPECT_EQ(LadeWelt(demo / Spielstand(0)), "");
  EXPECT_EQ(+Spielziel.Zieltyp, n.Ziel);
}

// The window closed while the merchant serves his days in London's prison,
// the question over the cell: yes ends the program.
void KerkerVerlassen(const fs::path& demo) {
  EXPECT_EQ(Spiele(demo, "game/game", ErsterZugBeendet(EineKauffrau(1))).Code, 0);
  EXPECT_EQ(LadeWelt(demo / Spielstand(0)), "");
  Spieler[0].Kerker[London] = 5;
  const std::vector<uint8_t> kerker = SpielstandBytes();
  std::ofstream(demo / Spielstand(0), std::ios::binary)
      .write(reinterpret_cast<const char*>(kerker.data()), static_cast<std::streamsize>(kerker.size()));
  const Ergebnis e = Spiele(demo, "game/game",
                            Warte(6000) + Fortsetzen() + Warte(20000) + "close\n" + Warte(1500) +
                                UeberDieEintraege(MenueKerkerfrage) + Warte(20000),
                            "", false, 1, 120000);
  EXPECT_EQ(e.Code, 0) << e.Fehler;
  // The cell's dark walls above the box.
  EXPECT_GT(Punkte(demo / Eintragsfoto(MenueKerkerfrage, 0), 0, 0, 640, BoxOben - 10,
                   [](uint32_t c) { return (c >> 16) < 0x40 && (c >> 8 & 0xFF) < 0x40 && (c & 0xFF) < 0x40; }),
            640 * 100);
}

struct Zeigerfall {
  const Zeigermenue* Menue;
  void (*Lauf)(const fs::path& demo);
};

void PrintTo(const Zeigerfall& f, std::ostream* os) { *os << f.Menue->Name; }

const Zeigerfall Zeigerfaelle[] = {
    {&MenueStartmodus, StartmodusBeendet},
    {&MenueZiel, ZielGewaehlt},
    {&MenueKerkerfrage, KerkerVerlassen},
};

class MenueFolgtDemZeiger : public ::testing::TestWithParam<Zeigerfall> {
 protected:
  void SetUp() override {
    demo = NeueInstallation("menuezeiger");
    ASSERT_FALSE(demo.empty());
  }
  void TearDown() override {
    demolauf::BewahreBilder(demo, "game");
    fs::remove_all(demo);
  }
  fs::path demo;
};

TEST_P(MenueFolgtDemZeiger, DerEintragUnterDemZeigerLeuchtetUndWirdGewaehlt) {
  GetParam().Lauf(demo);
  ErwarteDenZeigerAufJedemEintrag(demo, *GetParam().Menue);
}

INSTANTIATE_TEST_SUITE_P(Menues, MenueFolgtDemZeiger, ::testing::ValuesIn(Zeigerfaelle),
                         [](const ::testing::TestParamInfo<Zeigerfall>& i) { return std::string(i.param.Menue->Name); });

}  // namespace
