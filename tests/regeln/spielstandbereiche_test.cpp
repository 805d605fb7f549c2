// The range table of the save file: it covers every byte of the file once,
// and every number of a real save set to the ends of its type is either
// refused by the loader or played on for days at sea with the world's
// invariants intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "attrappen.h"
#include "game/lauf/demolauf.h"
#include "regeln/lager.h"
#include "regeln/schiffe.h"
#include "regeln/spielstand.h"
#include "regeln/spielstandbereiche.h"
#include "regelwelt.h"
#include "tools/weltlauf/weltlauf.h"
#include "welt/datendateien.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "welt/welt.h"
#include "host/host.h"

namespace {

namespace fs = std::filesystem;

bool Zahlenfeld(const Feldbereich& f) { return f.Art != Feldart::Text && f.Art != Feldart::Roh; }

int Elemente(const Feldbereich& f) { return f.Anzahl[0] * f.Anzahl[1] * f.Anzahl[2]; }

// The indices of the n-th element.
void Index(const Feldbereich& f, int n, int i[3]) {
  i[2] = n % f.Anzahl[2];
  i[1] = n / f.Anzahl[2] % f.Anzahl[1];
  i[0] = n / f.Anzahl[2] / f.Anzahl[1];
}

size_t Formatstellen(const char* name) {
  size_t n = 0;
  for (const char* p = name; (p = std::strstr(p, "%d")) != nullptr; p += 2) ++n;
  return n;
}

// The save point's check compares the world where it lies: a byte changed
// in the first, a middle or the last field of the file is seen, and bytes
// one too long or too short are not the world.
TEST(SpielstandWieImSpeicher, SeesAByteChangedInAnyFieldAndBytesOfAnotherLength) {
  std::vector<uint8_t> bytes;
  SpielstandImSpeicher(bytes);
  EXPECT_TRUE(SpielstandWieImSpeicher(bytes));
  const std::span<const Feldbereich> felder = Spielstandfelder();
  for (const Feldbereich* f : {&felder.front(), &felder[felder.size() / 2], &felder.back()}) {
    SCOPED_TRACE(f->Name);
    const int i[3] = {};
    auto* byte = const_cast<uint8_t*>(Feldstelle(*f, i));
    *byte = uint8_t(*byte ^ 1);
    EXPECT_FALSE(SpielstandWieImSpeicher(bytes));
    *byte = uint8_t(*byte ^ 1);
    EXPECT_TRUE(SpielstandWieImSpeicher(bytes));
  }
  bytes.push_back(0);
  EXPECT_FALSE(SpielstandWieImSpeicher(bytes));
  bytes.resize(bytes.size() - 2);
  EXPECT_FALSE(SpielstandWieImSpeicher(bytes));
}

TEST(Spielstandfelder, CoverEveryByteOfTheFileOnceInFileOrder) {
  std::vector<int> belegt(Spielstandgroesse, 0);
  size_t zuletzt = 0;
  for (const Feldbereich& f : Spielstandfelder()) {
    EXPECT_EQ(Formatstellen(f.Name), static_cast<size_t>(f.Indizes)) << f.Name;
    int i[3] = {};
    const size_t erste = Spielstandstelle(Feldstelle(f, i));
    ASSERT_NE(erste, SIZE_MAX) << f.Name;
    EXPECT_GT(erste + 1, zuletzt) << f.Name << " stands before the field listed ahead of it";
    zuletzt = erste;
    for (int n = 0; n < Elemente(f); ++n) {
      Index(f, n, i);
      const size_t stelle = Spielstandstelle(Feldstelle(f, i));
      ASSERT_LE(stelle + f.Breite, Spielstandgroesse) << Feldname(f, i);
      for (size_t b = 0; b < f.Breite; ++b) ++belegt[stelle + b];
    }
  }
  for (size_t b = 100; b < Spielstandgroesse; ++b) {
    ASSERT_EQ(belegt[b], 1) << "byte " << b << " of the file";
  }
}

struct Grenzfall {
  const char* Name;
  std::function<void()> Aendere;
  const char* Meldung;  // empty: the save loads
};

// Each case's world saved and loaded: refused by the message named, or
// loaded where it names none.
template <size_t N>
void PruefeNachLaden(const Grenzfall (&faelle)[N]) {
  for (const Grenzfall& f : faelle) {
    const std::string antwort = NachLaden(f.Aendere);
    if (*f.Meldung == 0) {
      EXPECT_EQ(antwort, "") << f.Name;
    } else {
      EXPECT_NE(antwort.find(f.Meldung), std::string::npos) << f.Name << ": " << antwort;
    }
  }
}

class Feldbereiche : public Regeltest {};

// The values the rules overflowed or looped on, and what the game cannot
// produce, each refused by name; the ends of their ranges load.
TEST_F(Feldbereiche, TheLoaderRefusesWhatTheGameCannotHold) {
  const Grenzfall faelle[] = {
      {"days under the pirate flag", [] { Spieler[1].Seetage = INT32_MAX; }, "Spieler[1].Seetage = 2147483647"},
      {"voyage day counter", [] { Spieler[4].Fahrtzaehler = INT32_MAX; }, "Spieler[4].Fahrtzaehler = 2147483647"},
      {"no voyage day count", [] { Spieler[4].Fahrtzaehler = -1; }, ""},
      {"contract's day", [] { Stadt[3].Lieferauftrag[2].Termin[0] = INT32_MIN; },
       "Stadt[3].Lieferauftrag[2].Termin[0] = -2147483648"},
      {"contract's last day", [] { Stadt[3].Lieferauftrag[2].Termin[0] = 31; }, ""},
      {"contract's month", [] { Stadt[3].Lieferauftrag[2].Termin[1] = 12; }, "Stadt[3].Lieferauftrag[2].Termin[1] = 12"},
      {"captains", [] { Spieler[0].Kapitaene = INT32_MAX; }, "Spieler[0].Kapitaene = 2147483647"},
      {"captains below none", [] { Spieler[0].Kapitaene = -1; }, "Spieler[0].Kapitaene = -1"},
      {"crew below none",
       [] {
         GibSchiff(0, 0, 1);
         Spieler[0].Schiffe[0].Matrosen = INT32_MIN;
       },
       "Spieler[0].Schiffe[0].Matrosen = -2147483648"},
      {"docked crew", [] { Werftdock[4][2].Mannschaft = -1; }, "Werftdock[4][2].Mannschaft = -1"},
      {"warehouse condition", [] { Lagerhaus[7].Zustand = INT32_MAX; }, "Lagerhaus[7].Zustand = 2147483647"},
      {"warehouse capacity", [] { Lagerhaus[7].Kapazitaet = -1; }, "Lagerhaus[7].Kapazitaet = -1"},
      {"warehouse room", [] { Lagerhaus[7].Nutzraum = INT32_MAX; }, "Lagerhaus[7].Nutzraum = 2147483647"},
      {"largest warehouse", [] { Lagerhaus[7].Kapazitaet = Lagerhaus[7].Nutzraum = 300000; }, ""},
      {"workers", [] { Manufaktur[3].Knechte = INT32_MAX; }, "Manufaktur[3].Knechte = 2147483647"},
      {"population", [] { Stadt[5].Einwohner = INT32_MAX; }, "Stadt[5].Einwohner = 2147483647"},
      {"town's wealth", [] { Stadt[5].Wohlstand = 91; }, "Stadt[5].Wohlstand = 91"},
      {"task kind's grace", [] { Aufgabenart[3].Belassenszeitraum = INT32_MIN; },
       "Aufgabenart[3].Belassenszeitraum = -2147483648"},
      {"cargo", [] { Spieler[0].Ladung[6] = INT32_MAX; }, "Spieler[0].Ladung[6] = 2147483647"},
      {"negative cargo", [] { Spieler[9].Ladung[29] = -1; }, "Spieler[9].Ladung[29] = -1"},
      {"negative stock", [] { Stadt[12].Bestand[0] = -1; }, "Stadt[12].Bestand[0] = -1"},
      {"negative store", [] { Spieler[2].Lagerbestand[12][29] = -1; }, "Spieler[2].Lagerbestand[12][29] = -1"},
      {"free price", [] { Stadt[0].Kaufpreis[4] = 0; }, "Stadt[0].Kaufpreis[4] = 0"},
      {"price paid past its end", [] { Einkaufspreise[3][29] = std::numeric_limits<float>::infinity(); },
       "Einkaufspreise[3][29] = inf"},
      {"price paid that is no number", [] { Einkaufspreise[0][0] = std::nanf(""); }, "Einkaufspreise[0][0] = nan"},
      {"bound for the open sea", [] { Spieler[2].Ziel = OffeneSee; }, "Spieler[2].Ziel = 15"},
      {"a fleet larger than its ships",
       [] {
         GibSchiff(3, 2, 4);
         Spieler[3].Gkap += 1;
       },
       "Spieler[3].Gkap"},
      {"a fleet's volume apart from its ships",
       [] {
         GibSchiff(3, 2, 4);
         Spieler[3].GRaum = 0;
       },
       "Spieler[3].GRaum = 0"},
      {"a ship too many", [] { Spieler[7].AktiveSchiffe = 1; }, "Spieler[7].AktiveSchiffe = 1"},
      {"a docked ship outside the fleet",
       [] {
         GibSchiff(0, 1, 2);
         Spieler[0].Schiffe[1].Verw = 3;
         Spieler[0].AktiveSchiffe = 0;
         Spieler[0].Gkap = Spieler[0].GRaum = 0;
       },
       ""},
      {"a store past what any store holds",
       [] {
         for (int g = 0; g < AnzahlWaren; ++g) Spieler[3].Lagerbestand[3][g] = 0x10101010;
       },
       "Spieler[3].Lagerbestand[3] = 8084644320"},
      {"a store apart from its room",
       [] {
         GibLagerhaus(1, 12, 0, 20000);
         Spieler[1].Lagerbestand[12][4] = 900000;
       },
       "Spieler[1].FreieGesLagerkapazitaet[12] = 20000"},
      {"a store less a manufactory's room",
       [] {
         GibLagerhaus(1, 12, 0, 20000);
         Spieler[1].Lagerbestand[12][4] = 159;
         Spieler[1].FreieGesLagerkapazitaet[12] = 20000 - 159 - 50;
       },
       ""},
      // Workers hired take the free room down to none, never below.
      {"a store whose free room the workers took",
       [] {
         GibLagerhaus(1, 12, 0, 20000);
         Spieler[1].Lagerbestand[12][4] = 159;
         Spieler[1].FreieGesLagerkapazitaet[12] = 341;
       },
       ""},
      {"a store's free room below none",
       [] {
         GibLagerhaus(1, 12, 0, 20000);
         Spieler[1].Lagerbestand[12][4] = 159;
         Spieler[1].FreieGesLagerkapazitaet[12] = -1;
       },
       "Spieler[1].FreieGesLagerkapazitaet[12] = -1"},
      {"quest file name without its end", [] { std::memset(Questtabelle[199].Textdatei, 'x', 13); },
       "Questtabelle[199].Textdatei has no end"},
      {"first quest file name", [] { std::memset(Questtabelle[0].Logikdatei, 'x', 13); },
       "Questtabelle[0].Logikdatei has no end"},
      {"longest quest file name", [] { std::memset(Questtabelle[199].Logikdatei, 'x', 12); }, ""},
  };
  PruefeNachLaden(faelle);
}

// A manufactory's price is the offer's, and its wages and motivation what
// the page moves within it; past them a save is refused by name, at them it
// loads.
class Manufakturfelder : public Regeltest {};

TEST_F(Manufakturfelder, TheOffersPriceAndThePagesWagesLoadAndNothingPast) {
  const Grenzfall faelle[] = {
      {"the offer and the page at their highest",
       [] {
         ManufakturSatz& m = Manufaktur[3];
         m.Preis = 15000;
         m.LohnMfm = 150;
         m.LohnKnechte = 75;
         m.Produktivitaet = 200;
         m.Lagerbedarf = 50;
       },
       ""},
      {"a price past the offer's", [] { Manufaktur[3].Preis = 15001; }, "Manufaktur[3].Preis = 15001"},
      {"a price below none", [] { Manufaktur[3].Preis = -1; }, "Manufaktur[3].Preis = -1"},
      {"a master's wage past the price's hundredth", [] { Manufaktur[3].LohnMfm = 151; }, "Manufaktur[3].LohnMfm = 151"},
      {"a master's wage below none", [] { Manufaktur[3].LohnMfm = INT32_MIN; },
       "Manufaktur[3].LohnMfm = -2147483648"},
      {"a worker's wage past the price's two-hundredth", [] { Manufaktur[3].LohnKnechte = 76; },
       "Manufaktur[3].LohnKnechte = 76"},
      {"a motivation past the page's", [] { Manufaktur[3].Produktivitaet = 201; }, "Manufaktur[3].Produktivitaet = 201"},
      {"room past the largest manufactory's", [] { Manufaktur[3].Lagerbedarf = 51; }, "Manufaktur[3].Lagerbedarf = 51"},
  };
  PruefeNachLaden(faelle);
  // Every offer the market rolls lies within.
  LeereWelt();
  for (int k = 0; k < 200; ++k) {
    WuerfleManufakturangebot(Manufaktur[k % AnzahlManufakturen]);
    EXPECT_EQ(PruefeSpielstandfelder(false), "") << k;
  }
}

// A save a short run writes on the demo installation: four merchants half
// a year into a game, all at sea at the end of the year.
std::vector<uint8_t> Seefahrtsstand() {
  StarteWeltlauf(4, 3);
  Verstoesse v;
  SegleInsJahresende(v);
  attrappe::Zuruecksetzen();
  EXPECT_TRUE(v.empty()) << v.front();
  return SpielstandBytes();
}

// Five days at sea; what broke the world's invariants, or empty.
std::string Seetage() {
  host::srand(7);
  InitZunftpause();
  Verstoesse v;
  SpieleSeetage(5, v);
  attrappe::Zuruecksetzen();
  return v.empty() ? "" : v.front();
}

// The ends of the field's type, and for floats what is no number.
std::vector<double> Enden(const Feldbereich& f) {
  switch (f.Art) {
    case Feldart::Ganz8: return {-128, 127};
    case Feldart::Byte: return {0, 255};
    case Feldart::Ganz32: return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    default: {
      const double inf = std::numeric_limits<float>::infinity();
      return {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(), -inf, inf, std::nan("")};
    }
  }
}

void Setze(std::vector<uint8_t>& datei, size_t stelle, const Feldbereich& f, double wert) {
  if (f.Art == Feldart::Gleitkomma) {
    const auto w = static_cast<float>(wert);
    std::memcpy(&datei[stelle], &w, 4);
  } else if (f.Art == Feldart::Ganz32) {
    const auto w = static_cast<int32_t>(wert);
    std::memcpy(&datei[stelle], &w, 4);
  } else {
    datei[stelle] = static_cast<uint8_t>(static_cast<int32_t>(wert));
  }
}

class Feldgrenzen : public Regeltest {
 protected:
  void SetUp() override {
    Regeltest::SetUp();
    wurzel = fs::temp_directory_path() / ("tarq-feldgrenzen-" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(demolauf::KopiereDemo(wurzel));
    host::set_root(wurzel.string());
  }
  void TearDown() override {
    std::error_code fehler;
    fs::remove_all(wurzel, fehler);
  }
  fs::path wurzel;
};

// Every number of the file at the lowest and the highest value of its type
// (first and last element of an array, every element of a short one): the
// loader refuses the save, or the world plays five days at sea and keeps
// its invariants (the sanitizers' build stops at any overflow).
TEST_F(Feldgrenzen, EveryNumberAtTheEndsOfItsTypeIsRefusedOrPlaysOn) {
  const std::vector<uint8_t> vorlage = Seefahrtsstand();
  ASSERT_EQ(SpielstandAnwenden(vorlage.data(), vorlage.size()), "");
  ASSERT_EQ(Seetage(), "");
  std::vector<uint8_t> datei;
  int abgelehnt = 0, gespielt = 0;
  for (const Feldbereich& f : Spielstandfelder()) {
    if (!Zahlenfeld(f)) continue;
    const int n = Elemente(f);
    const std::vector<int> elemente = n <= 16 ? [n] {
      std::vector<int> alle;
      for (int k = 0; k < n; ++k) alle.push_back(k);
      return alle;
    }() : std::vector<int>{0, n - 1};
    for (const int k : elemente) {
      int i[3];
      Index(f, k, i);
      const size_t stelle = Spielstandstelle(Feldstelle(f, i));
      for (const double wert : Enden(f)) {
        datei = vorlage;
        Setze(datei, stelle, f, wert);
        if (!SpielstandAnwenden(datei.data(), datei.size()).empty()) {
          ++abgelehnt;
          continue;
        }
        ++gespielt;
        const std::string verstoss = Seetage();
        EXPECT_EQ(verstoss, "") << Feldname(f, i) << " = " << wert;
      }
    }
  }
  std::printf("%d saves refused, %d played\n", abgelehnt, gespielt);
}

// A merchant's investment totals where an installation's highest prices
// take them within a turn: three orders for the largest ship in London in
// 1618 at the top price of a base price of a million pass 10^9, and a warehouse
// bought on a total at the end of 32 bits leaves it there; the saves load.
TEST_F(Feldbereiche, InvestmentsAtTheHighestPricesLoad) {
  int32_t investiert = 0;
  EXPECT_EQ(NachLaden([&] {
              SpielDatum.Jahr = 1618;
              for (int g : {5, 6, 7, 9, 10}) Stadt[London].Kaufpreis[g] = 1'350'000;
              Spieler[1].Geld = INT32_MAX;
              for (int k = 0; k < 3; ++k) ErteileBauauftrag(1, London, 6);
              investiert = QuestZustand.Investitionen[1][London];
            }),
            "");
  EXPECT_GT(investiert, 1'000'000'000);
  EXPECT_EQ(NachLaden([&] {
              Spieler[1].Geld = 1000000;
              QuestZustand.Investitionen[1][London] = INT32_MAX - 10;
              ASSERT_EQ(KaufeLagerhaus(ErstesLagerhaus(London), 1), 1);
              investiert = QuestZustand.Investitionen[1][London];
            }),
            "");
  EXPECT_EQ(investiert, INT32_MAX);
}

// The demo installation with editor.txt and waren.txt at their extremes:
// every town of a million inhabitants (and more), every good demanded a
// million a thousand (and more), produced the most and consumed not at all
// each month, at the base price whose stock grows to four times its demand.
class Installationsgrenzen : public Feldgrenzen {
 protected:
  void SetUp() override {
    Feldgrenzen::SetUp();
    std::string editor = ">JAHR = 1558;\r\n>MONAT = 6;\r\n>MONATSTAG = 1;\r\n>GELD = 99999999999;\r\n";
    for (const char* stadt : {"HAMBURG", "EDINBURGH", "LONDON", "ANTWERPEN", "LEHAVRE", "LAROCHELLE", "BAYONNE",
                              "LACORUNA", "LISSABON", "CADIZ", "BARCELONA", "ALGIER"}) {
      editor += ">EINWOHNER " + std::string(stadt) + " = 99999999999;\r\n";
    }
    std::string waren;
    for (int e = 0; e < AnzahlStaedte * 2 * AnzahlWaren; ++e) {
      waren += e / AnzahlWaren % 2 == 0 ? ">0,0,0,0,0,0,0,0,0,0,0,0;\r\n"
                                        : ">99999999999,99999999999,99999999999,99999999999,99999999999,"
                                          "99999999999,99999999999,99999999999,99999999999,99999999999,"
                                          "99999999999,99999999999;\r\n";
    }
    for (int g = 0; g < AnzahlWaren; ++g) waren += ">99999999999;\r\n";
    for (int g = 0; g < AnzahlWaren; ++g) waren += ">5;\r\n";
    Schreibe("editor.txt", editor);
    Schreibe("waren.txt", waren);
  }
  void Schreibe(const char* name, std::string text) {
    for (char& c : text) c = static_cast<char>(c ^ DatendateiXor);
    std::ofstream(wurzel / name, std::ios::binary) << text;
  }
};

// The first days of such a game, through its first weekly step (which
// brings the towns back to their own size): the world each leaves saves and
// loads as it is, though the stocks grew far.
TEST_F(Installationsgrenzen, TheFirstAutosavesLoad) {
  StarteWeltlauf(4, 2);
  EXPECT_EQ(+Stadt[London].Einwohner, Einwohnergrenze);
  int32_t hoechster = 0;
  for (int tag = 1; tag <= 10; ++tag) {
    Verstoesse v;
    Welttag(v);
    attrappe::Zuruecksetzen();
    hoechster = std::max(hoechster, +Stadt[London].Bestand[3]);
    const std::vector<uint8_t> datei = SpielstandBytes();
    ASSERT_EQ(SpielstandAnwenden(datei.data(), datei.size()), "") << "day " << tag;
    EXPECT_EQ(SpielstandBytes(), datei) << "day " << tag;
  }
  EXPECT_GT(hoechster, 300'000'000);
}

}  // namespace
