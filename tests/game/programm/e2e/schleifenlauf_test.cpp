// The game loop's ways out of the ordinary turn, each run by the harness
// schleifenlauf on the demo installation from a new game's first turn and
// checked by the world it leaves: prison by standing (the tribunal, the
// corridor and the cell, the release notice, the return after the days
// served), the early release, and the shipwreck with its rescue to London
// and its ruin. Where a case hangs on a draw, the harness holds the
// generator at the seed on the days that lead to it: seed 1 draws 51 of
// 100 first, seed 2 draws 2, seed 4 draws 5.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "demolauf.h"
#include "welt/welt.h"

namespace {

namespace fs = std::filesystem;

// A line of zustand.txt: its kind ("S0", "S1", "Bild", "Zug", "Ende") and
// its key=value pairs.
struct Spurzeile {
  std::string Art;
  std::map<std::string, std::string> Werte;
  int Zahl(const std::string& name) const { return std::stoi(Werte.at(name)); }
};

std::vector<Spurzeile> LiesSpur(const std::string& text) {
  std::vector<Spurzeile> spur;
  std::istringstream zeilen(text);
  for (std::string zeile; std::getline(zeilen, zeile);) {
    std::istringstream woerter(zeile);
    Spurzeile z;
    woerter >> z.Art;
    for (std::string wort; woerter >> wort;) {
      const size_t gleich = wort.find('=');
      if (gleich != std::string::npos) z.Werte[wort.substr(0, gleich)] = wort.substr(gleich + 1);
    }
    spur.push_back(z);
  }
  return spur;
}

struct Ablauf {
  int Code = -1;
  std::string Fehler, Dateien;
  std::vector<Spurzeile> Spur;

  // The index of the first line from `ab` on of the kind that passes the
  // test; Spur.size() when there is none.
  template <typename Test>
  size_t Finde(const std::string& art, Test passt, size_t ab = 0) const {
    for (size_t i = ab; i < Spur.size(); ++i) {
      if (Spur[i].Art == art && passt(Spur[i])) return i;
    }
    return Spur.size();
  }
  size_t Finde(const std::string& art, size_t ab = 0) const {
    return Finde(art, [](const Spurzeile&) { return true; }, ab);
  }
  // The files the run read, in order, each name once after the one before.
  bool LasNacheinander(const std::vector<std::string>& namen) const {
    size_t stelle = 0;
    for (const std::string& name : namen) {
      stelle = Dateien.find(name, stelle);
      if (stelle == std::string::npos) return false;
      stelle += name.size();
    }
    return true;
  }
};

// Every box closed with the right button and Esc.
std::string Boxenskript() {
  std::string s = "wait 3000\n";
  for (int i = 0; i < 300; ++i) s += "click right\nwait 200\nkey Esc\nwait 200\n";
  return s;
}

class Schleifenlauf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { demo = demolauf::NeueInstallation("schleifenlauf"); }
  static void TearDownTestSuite() { fs::remove_all(demo); }

  // Each case and seed runs once for the suite.
  static const Ablauf& Spiele(const std::string& fall, int seed) {
    const auto schluessel = std::make_pair(fall, seed);
    if (const auto it = laeufe.find(schluessel); it != laeufe.end()) return it->second;
    Ablauf& l = laeufe[schluessel];
    if (demo.empty()) return l;
    const demolauf::Ergebnis e = demolauf::Spiele(demo, "tests/game/programm/schleifenlauf", Boxenskript(), fall, false, seed, 600000);
    l.Code = e.Code;
    l.Fehler = e.Fehler;
    l.Dateien = e.Dateien;
    l.Spur = LiesSpur(demolauf::Text(demo / "zustand.txt"));
    // The file trace goes on from run to run.
    fs::remove(demo / "zustand.txt");
    fs::remove(demo / "dateien.txt");
    return l;
  }

  static inline fs::path demo;
  static inline std::map<std::pair<std::string, int>, Ablauf> laeufe;
};

bool Eingesperrt(const Spurzeile& z) { return z.Zahl("kerker") > 0; }

// The picture of that name.
auto Bildname(const std::string& name) {
  return [name](const Spurzeile& b) { return b.Werte.at("name") == name; };
}

// The town's -150 gives 7 days and overwrites the 5 of the land's -101;
// both standings go to -99 and their daily recovery to 1. The tribunal's
// script runs first; then the corridor and the cell, where the town's
// standing and the renown there become 0.
TEST_F(Schleifenlauf, AStandingBelowMinus100SendsTheMerchantThroughTheTribunalToPrison) {
  const Ablauf& l = Spiele("kerker", 1);
  ASSERT_EQ(l.Code, 0) << l.Fehler;
  const size_t urteil = l.Finde("S0", Eingesperrt);
  ASSERT_LT(urteil, l.Spur.size());
  const Spurzeile& z = l.Spur[urteil];
  EXPECT_EQ(z.Zahl("kerker"), 7);
  EXPECT_EQ(z.Zahl("ansehen"), -99);
  EXPECT_EQ(z.Zahl("land"), -99);
  EXPECT_EQ(z.Zahl("landerh"), 1);
  EXPECT_EQ(z.Zahl("stadterh"), 1);
  EXPECT_EQ(z.Zahl("tribunal"), 1);
  EXPECT_EQ(z.Zahl("verurteilt"), 1);
  EXPECT_EQ(z.Zahl("reise"), 0);
  EXPECT_TRUE(l.LasNacheinander({"tribunal.lgk", "knastgan.piz", "zelle.piz", "schiff1.piz"})) << l.Dateien;

  const size_t gang = l.Finde("Bild", Bildname("KNASTGAN.PIZ"), urteil);
  const size_t zelle = l.Finde("Bild", Bildname("ZELLE.PIZ"), gang);
  ASSERT_LT(zelle, l.Spur.size());
  EXPECT_EQ(l.Spur[gang].Zahl("tag"), z.Zahl("tag"));
  const size_t danach = l.Finde("S0", zelle);
  ASSERT_LT(danach, l.Spur.size());
  EXPECT_EQ(l.Spur[danach].Zahl("ansehen"), 0);
  EXPECT_EQ(l.Spur[danach].Zahl("bekannt"), 0);
  EXPECT_EQ(l.Spur[danach].Zahl("kerker"), 7);
}

// On the day one prison day is left the release notice shows the cell;
// the next day the term is served, the sentence lifted, and the merchant's
// turn comes again in the town, with no turn in between.
TEST_F(Schleifenlauf, TheReleaseNoticeComesOnTheLastDayAndTheTurnAfterTheDaysServed) {
  const Ablauf& l = Spiele("kerker", 1);
  ASSERT_EQ(l.Code, 0) << l.Fehler;
  const size_t urteil = l.Finde("S0", Eingesperrt);
  ASSERT_LT(urteil, l.Spur.size());
  const int tag = l.Spur[urteil].Zahl("tag");
  const size_t zelle = l.Finde("Bild", Bildname("ZELLE.PIZ"), urteil);
  const size_t notiz = l.Finde("Bild", Bildname("ZELLE.PIZ"), zelle + 1);
  ASSERT_LT(notiz, l.Spur.size());
  EXPECT_EQ(l.Spur[notiz].Zahl("tag"), tag + 6);
  const size_t letzter = l.Finde("S0", [](const Spurzeile& s) { return s.Zahl("kerker") == 1; }, urteil);
  ASSERT_LT(letzter, l.Spur.size());
  EXPECT_EQ(l.Spur[letzter].Zahl("tag"), tag + 6);

  const size_t zug = l.Finde("Zug", urteil);
  ASSERT_LT(zug, l.Spur.size());
  EXPECT_EQ(l.Spur[zug].Zahl("tag"), tag + 7);
  EXPECT_EQ(l.Spur[zug].Zahl("stadt"), London);
  const Spurzeile& frei = l.Spur[zug + 1];
  EXPECT_EQ(frei.Zahl("kerker"), 0);
  EXPECT_EQ(frei.Zahl("verurteilt"), 0);
  EXPECT_EQ(frei.Zahl("ort"), London);
  EXPECT_EQ(l.Spur.back().Art, "S0") << "the game ended at the next turn";
  EXPECT_EQ(l.Spur[l.Spur.size() - 2].Art, "Ende");
}

// Sentenced, under the English flag and above 100 with England, the
// merchant is pardoned on a day in prison when the draw is below 3: he
// comes to his turn while days are left, the release episode starts and
// clears the mark. A draw of 5 pardons nobody.
TEST_F(Schleifenlauf, APardonBringsTheTurnWhileDaysAreLeftAndStartsTheReleaseEpisode) {
  const struct {
    int Seed;
    bool Begnadigt;
  } faelle[] = {{2, true}, {4, false}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Seed);
    const Ablauf& l = Spiele("gnade", f.Seed);
    ASSERT_EQ(l.Code, 0) << l.Fehler;
    const size_t urteil = l.Finde("S0", Eingesperrt);
    ASSERT_LT(urteil, l.Spur.size());
    const size_t gnade = l.Finde("S0", [](const Spurzeile& s) { return s.Zahl("gnade") == 1; });
    EXPECT_EQ(l.Dateien.find("freikerk.lgk") != std::string::npos, f.Begnadigt);
    if (!f.Begnadigt) {
      EXPECT_EQ(gnade, l.Spur.size());
      continue;
    }
    ASSERT_LT(gnade, l.Spur.size());
    EXPECT_EQ(l.Spur[gnade].Zahl("tag"), l.Spur[urteil].Zahl("tag") + 1);
    EXPECT_EQ(l.Spur[gnade].Zahl("kerker"), 6);
    const Spurzeile& gelesen = l.Spur[gnade + 1];
    EXPECT_EQ(gelesen.Art, "S0");
    EXPECT_EQ(gelesen.Zahl("gnade"), 0) << "the release episode took the mark";
    EXPECT_EQ(gelesen.Zahl("tag"), l.Spur[gnade].Zahl("tag"));
    EXPECT_EQ(gelesen.Zahl("kerker"), 6);
    EXPECT_TRUE(l.LasNacheinander({"tribunal.lgk", "freikerk.lgk"}));
  }
}

// The last day of a voyage without a ship: a draw of 30 or more rescues
// the merchant to London with no cash and at least six days, and he cannot
// be wrecked again before he arrives there.
TEST_F(Schleifenlauf, AWreckedMerchantIsRescuedToLondonWithNoCash) {
  const Ablauf& l = Spiele("schiffbruch", 1);
  ASSERT_EQ(l.Code, 0) << l.Fehler;
  const size_t gerettet = l.Finde("S0", [](const Spurzeile& s) { return s.Zahl("gerettet") == 1; });
  ASSERT_LT(gerettet, l.Spur.size());
  ASSERT_GT(gerettet, 0u);
  const Spurzeile& vorher = l.Spur[gerettet - 1];
  const Spurzeile& z = l.Spur[gerettet];
  EXPECT_LE(vorher.Zahl("reise"), 1);
  EXPECT_EQ(z.Zahl("ziel"), London);
  EXPECT_EQ(z.Zahl("geld"), 0);
  EXPECT_EQ(z.Zahl("flagge"), 0);
  EXPECT_EQ(z.Zahl("frist"), 0);
  EXPECT_EQ(z.Zahl("art"), 0);
  EXPECT_GE(z.Zahl("reise"), 6);
  EXPECT_GT(z.Zahl("reise"), vorher.Zahl("reise"));
  // Day by day to London: the voyage only shortens.
  int reise = z.Zahl("reise");
  const size_t zug = l.Finde("Zug", gerettet);
  ASSERT_LT(zug, l.Spur.size());
  for (size_t i = gerettet + 1; i < zug; ++i) {
    if (l.Spur[i].Art != "S0") continue;
    EXPECT_LE(l.Spur[i].Zahl("reise"), reise) << "line " << i;
    reise = l.Spur[i].Zahl("reise");
  }
  EXPECT_EQ(l.Spur[zug].Zahl("tag"), z.Zahl("tag") - 1 + z.Zahl("reise"));
  EXPECT_EQ(l.Spur[zug].Zahl("stadt"), London);
  const Spurzeile& angekommen = l.Spur[zug + 1];
  EXPECT_EQ(angekommen.Zahl("ort"), London);
  EXPECT_EQ(angekommen.Zahl("geld"), 0);
  EXPECT_EQ(angekommen.Zahl("gerettet"), 0);
}

// A draw below 30 ruins him: he is out of the game and his record reset;
// the other merchant plays on. With nobody left the program ends with
// code 1.
TEST_F(Schleifenlauf, AWreckBelow30RuinsTheMerchantAndWithNobodyLeftEndsTheProgram) {
  const Ablauf& zwei = Spiele("schiffbruch2", 2);
  ASSERT_EQ(zwei.Code, 0) << zwei.Fehler;
  const size_t aus = zwei.Finde("S0", [](const Spurzeile& s) { return s.Zahl("art") == 1; });
  ASSERT_LT(aus, zwei.Spur.size());
  const Spurzeile& z = zwei.Spur[aus];
  EXPECT_EQ(z.Zahl("flagge"), 0);
  EXPECT_EQ(z.Zahl("frist"), 0);
  EXPECT_EQ(z.Zahl("gerettet"), 0);
  EXPECT_EQ(z.Zahl("reise"), 0);
  EXPECT_EQ(zwei.Finde("Zug", [](const Spurzeile& s) { return s.Zahl("spieler") == 0; }, aus), zwei.Spur.size());
  EXPECT_LT(zwei.Finde("Zug", [](const Spurzeile& s) { return s.Zahl("spieler") == 1; }, aus), zwei.Spur.size());
  EXPECT_LT(zwei.Finde("Ende", aus), zwei.Spur.size());

  const Ablauf& allein = Spiele("schiffbruch", 2);
  EXPECT_EQ(allein.Code, 1);
  EXPECT_EQ(allein.Finde("Ende"), allein.Spur.size());
  EXPECT_EQ(allein.Finde("S0", [](const Spurzeile& s) { return s.Zahl("gerettet") == 1; }), allein.Spur.size());
}

}  // namespace
