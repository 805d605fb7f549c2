#include "battle/rechenschlacht.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schlachtwelt.h"

namespace {

Flottenwerte Werte(int64_t p, int64_t m, int64_t g, int64_t k, int64_t s1 = 0, int64_t s2 = 0, int64_t s3 = 0) {
  return Flottenwerte{1, p, m, g, k, {s1, s2, s3}};
}

TEST(Rechenschlacht, LossChanceByCrewGunsAndShot) {
  struct Fall {
    Flottenwerte w;
    int32_t chance;
  };
  const Fall faelle[] = {
      {Werte(30, 20, 4, 10), 30},            // more crew, guns and more shot
      {Werte(30, 20, 0, 10), 5},             // more crew, no guns
      {Werte(30, 20, 10, 10), 5},            // shot no more than the guns
      {Werte(20, 20, 4, 10), 40},            // crew at the minimum
      {Werte(20, 20, 0, 10, 1), 60},         // no guns, side arms
      {Werte(20, 20, 0, 0), 80},             // no guns, no side arms
      {Werte(20, 20, 0, 0, 0, 0, 3), 60},
      {Werte(10, 20, 0, 0), 5},              // below the minimum keeps the starting chance
      {Werte(10, 20, 4, 10), 5},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Verlustchance(f.w), f.chance) << f.w.Mannschaft << " " << f.w.Kanonen << " " << f.w.Kugeln;
  }
}

TEST(Rechenschlacht, CapturesNeedMoreCrewAndMoreThanFourGunsWithShot) {
  EXPECT_TRUE(KannErbeuten(Werte(21, 20, 5, 6)));
  EXPECT_FALSE(KannErbeuten(Werte(21, 20, 4, 6)));
  EXPECT_FALSE(KannErbeuten(Werte(20, 20, 5, 6)));
  EXPECT_FALSE(KannErbeuten(Werte(21, 20, 6, 6)));
}

void KaempfendeFlotte(unsigned saat, int schiffe, int32_t matrosen, int32_t kanonen, int32_t kugeln) {
  LeereSchlachtwelt(saat);
  for (int k = 0; k < schiffe; ++k) GibSchiff(0, k, 1, matrosen, kanonen, 0, kugeln).Fla = k == 0 ? 1 : 0;
  UebertrageFlotte(0);
  LeereFreieSchlachtEintraege();
}

int Verloren(const std::vector<Schiffsmeldung>& m) {
  int n = 0;
  for (const Schiffsmeldung& s : m) n += s.Erbeutet ? 0 : 1;
  return n;
}

TEST(Rechenschlacht, HelplessFleetLosesAtMostTwoShips) {
  int verlusteGesamt = 0;
  for (unsigned saat = 1; saat <= 200; ++saat) {
    KaempfendeFlotte(saat, 5, 20, 0, 0);  // exactly the minimum crew of a Holk
    const auto meldungen = RechneSeeschlacht();
    const int verloren = Verloren(meldungen);
    EXPECT_LE(verloren, 2);
    EXPECT_EQ(meldungen.size(), static_cast<size_t>(verloren)) << "no captures without guns";
    int leer = 0;
    for (int i = 0; i < 5; ++i) leer += Schlachttabelle[i].Typ == KeinSchiff ? 1 : 0;
    EXPECT_EQ(leer, verloren);
    verlusteGesamt += verloren;
  }
  EXPECT_GT(verlusteGesamt, 300) << "80 % a ship: nearly always two";
}

TEST(Rechenschlacht, CaptureAttemptsOnlyForTheFirstEntriesPerShip) {
  int gefangen[10] = {};
  for (unsigned saat = 1; saat <= 300; ++saat) {
    KaempfendeFlotte(saat, 2, 60, 5, 50);
    const auto meldungen = RechneSeeschlacht();
    for (int i = 5; i < 10; ++i) gefangen[i] += Schlachttabelle[i].Typ != KeinSchiff ? 1 : 0;
    for (const Schiffsmeldung& m : meldungen) {
      if (m.Erbeutet) {
        EXPECT_EQ(std::string(m.Name).rfind("Piratenschiff", 0), 0u);
      }
    }
  }
  EXPECT_GT(gefangen[5], 30);
  EXPECT_GT(gefangen[6], 30);
  EXPECT_EQ(gefangen[7] + gefangen[8] + gefangen[9], 0);
}

TEST(Rechenschlacht, CapturedShipsHaveRandomFiguresInRange) {
  for (unsigned saat = 1; saat <= 300; ++saat) {
    KaempfendeFlotte(saat, 5, 60, 5, 50);
    SchlachtVorgaben.Feindland = 3;
    RechneSeeschlacht();
    for (int i = 5; i < 10; ++i) {
      const SchlachtEintrag& e = Schlachttabelle[i];
      if (e.Typ == KeinSchiff) continue;
      ASSERT_LE(e.Typ, 6);
      EXPECT_GE(e.Rumpf, 60);
      EXPECT_LE(e.Rumpf, 100);
      EXPECT_EQ(e.Heimatland, 3);
      EXPECT_EQ(e.Mannschaft, Schiffstyp[e.Typ].Mindestmannschaft);
      EXPECT_EQ(e.Ersatzkapitaene, 1);
      EXPECT_LE(e.Kugeln, 40);
    }
  }
}

TEST(Rechenschlacht, LostFlagshipIsADefeatEvenWithCaptures) {
  int faelle = 0;
  for (unsigned saat = 1; saat <= 2000; ++saat) {
    KaempfendeFlotte(saat, 5, 60, 5, 50);
    const auto meldungen = RechneSeeschlacht();
    const bool flaggschiffWeg = Schlachttabelle[0].Typ == KeinSchiff;
    bool erbeutet = false;
    for (const Schiffsmeldung& m : meldungen) erbeutet = erbeutet || m.Erbeutet;
    if (flaggschiffWeg) {
      EXPECT_EQ(SchlachtAusgang.Ausgang, 3);
      EXPECT_EQ(SchlachtAusgang.Zweitausgang, 0);
      if (erbeutet) ++faelle;
    } else {
      EXPECT_LE(SchlachtAusgang.Ausgang, 3) << "Zufall(3), 3 once in 32768 draws";
      if (erbeutet) {
        EXPECT_EQ(SchlachtAusgang.Ausgang, 1);
      }
    }
  }
  EXPECT_GT(faelle, 0);
}

TEST(Rechenschlacht, TheFightUsesUpPartOfTheShot) {
  bool weniger = false;
  for (unsigned saat = 1; saat <= 50; ++saat) {
    KaempfendeFlotte(saat, 1, 8, 0, 10);
    RechneSeeschlacht();
    if (Schlachttabelle[0].Typ == KeinSchiff) continue;
    EXPECT_GE(Schlachttabelle[0].Kugeln, 0);
    EXPECT_LE(Schlachttabelle[0].Kugeln, 10);
    weniger = weniger || Schlachttabelle[0].Kugeln < 10;
  }
  EXPECT_TRUE(weniger);
}

// What the table held at each screen: the ships in the player's entries
// and in the free ones, and the units of captured goods.
struct Bildstand {
  bool kajuete;
  std::string name;
  int spieler, beute;
  int64_t waren;
};
std::vector<Bildstand> bildstaende;

Bildstand Stand(bool kajuete, const char* name) {
  Bildstand b{kajuete, name, 0, 0, 0};
  for (int i = 0; i < 10; ++i) (i < 5 ? b.spieler : b.beute) += Schlachttabelle[i].Typ != KeinSchiff;
  for (int g = 0; g < AnzahlWaren; ++g) b.waren += SpielerSeite.Beute[g];
  return b;
}
void MerkeKajuete() { bildstaende.push_back(Stand(true, "")); }
void MerkeMeldung(const Schiffsmeldung& m) { bildstaende.push_back(Stand(false, m.Name)); }

// The cabin and the message of a ship lost come before its entry is
// emptied; those of a ship captured come around the drawing of its
// figures, before its cargo is drawn. So each screen sees the table as far
// as the draws before it went.
TEST(Zwischenbilder, EachShipsScreensComeBetweenItsDraws) {
  Rechenschlachtbilder bilder;
  bilder.Kajuete = MerkeKajuete;
  bilder.Meldung = MerkeMeldung;
  int geprueft = 0, nachLetzterMeldung = 0;
  for (unsigned saat = 1; saat <= 60; ++saat) {
    KaempfendeFlotte(saat, 5, 60, 5, 50);
    bildstaende.clear();
    const auto meldungen = RechneSeeschlacht(bilder);
    ASSERT_EQ(bildstaende.size(), 2 * meldungen.size());
    int spieler = 5, beute = 0;
    int64_t waren = 0;
    for (size_t k = 0; k < meldungen.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "seed " << saat << ", ship " << k);
      const Bildstand& kajuete = bildstaende[2 * k];
      const Bildstand& meldung = bildstaende[2 * k + 1];
      ASSERT_TRUE(kajuete.kajuete);
      ASSERT_FALSE(meldung.kajuete);
      EXPECT_EQ(meldung.name, meldungen[k].Name);
      EXPECT_EQ(kajuete.spieler, spieler);
      EXPECT_EQ(kajuete.beute, beute);
      EXPECT_GE(kajuete.waren, waren);
      EXPECT_EQ(meldung.spieler, spieler) << "a ship lost is emptied after its message";
      EXPECT_EQ(meldung.beute, beute + (meldungen[k].Erbeutet ? 1 : 0)) << "a ship captured is drawn before it";
      EXPECT_EQ(meldung.waren, kajuete.waren) << "the cargo is drawn after the message";
      spieler -= meldungen[k].Erbeutet ? 0 : 1;
      beute += meldungen[k].Erbeutet ? 1 : 0;
      waren = kajuete.waren;
      int64_t danach = 0;
      for (int g = 0; g < AnzahlWaren; ++g) danach += SpielerSeite.Beute[g];
      if (k + 1 == meldungen.size()) nachLetzterMeldung += danach > meldung.waren;
    }
    geprueft += meldungen.size() > 1 ? 1 : 0;
  }
  EXPECT_GT(geprueft, 10) << "seeds with more than one ship lost or captured";
  EXPECT_GT(nachLetzterMeldung, 0) << "seeds whose last capture brought cargo after its message";
}

// The outcome is drawn as Zufall(3): its rare 3 reads as a defeat, which
// the fight report shows as one.
TEST(Rechenausgang, TheRareThreeOfTheDrawIsKept) {
  // A Holk with more than its crew and no guns or shot: the loss draw and
  // then the outcome's are the first two of the seed.
  unsigned saat = 1;
  for (;; ++saat) {
    host::srand(saat);
    const int verlust = host::rand();
    const int ausgang = host::rand();
    if (ausgang == 32767 && verlust * 100 / 32767 >= 5) break;
  }
  KaempfendeFlotte(saat, 1, 30, 0, 0);
  const auto meldungen = RechneSeeschlacht();
  EXPECT_TRUE(meldungen.empty()) << "no ship lost";
  EXPECT_EQ(SchlachtAusgang.Ausgang, 3);
}

}  // namespace
