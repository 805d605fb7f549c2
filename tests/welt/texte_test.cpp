/*
 * Checks the parser that fetches a quoted value by name from a text file, and the table that says
 * which entry goes into which buffer. The parser is fed short literals with awkward endings. For
 * the table, AlleEintraege expands its rows into single entries, and the tests then compare names,
 * addresses and capacities with the layout of the global records, because a wrong step or offset
 * would make one text overwrite another.
 */
#include "welt/texte.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "welt/welt.h"

namespace {

struct Fall {
  const char* Text;
  const char* Name;
  // Includes the closing zero: 5 leaves room for "0123".
  size_t Kapazitaet;
  int Gefunden;
  // The buffer's content after the call, also when nothing was found; the parser then writes
  // DUMMY, cut to the capacity.
  const char* Wert;
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.Name << " in " << f.Text; }

class TextEintrag : public testing::TestWithParam<Fall> {};

TEST_P(TextEintrag, FindsTheValueBehindTheName) {
  const Fall& f = GetParam();
  char puffer[64];
  // Filled with a marker so that the byte just behind the capacity reveals an overrun; capacities
  // must therefore stay below 64.
  std::memset(puffer, '#', sizeof puffer);
  EXPECT_EQ(HoleTextEintrag(f.Text, std::strlen(f.Text), f.Name, puffer, f.Kapazitaet),
            f.Gefunden);
  EXPECT_STREQ(puffer, f.Wert);
  EXPECT_EQ(puffer[f.Kapazitaet], '#') << "wrote past the capacity";
}

// Names ignore case and the first of two equal ones wins. A quote straight after the name gives no
// match, while a space or = does. A > inside a value also counts as the start of an entry: ">im
// Wert" matches "im", and its value then runs from the next quote to the one after, giving " >im =
// ". A value without a closing quote ends with the text.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TextEintrag,
    testing::Values(
        Fall{">Meldung004 = \"Kein Geld\"\r\n", "Meldung004", 40, 1, "Kein Geld"},
        Fall{">meldung004 = \"klein\"", "Meldung004", 40, 1, "klein"},
        Fall{">Ja = \"erstes\"\r\n>Ja = \"zweites\"", "Ja", 40, 1, "erstes"},
        Fall{">Ja\"ohne\"", "Ja", 40, 0, "DUMMY"},
        Fall{">Ja=\"gleich\"", "Ja", 40, 1, "gleich"},
        Fall{">A = \"zwei\r\nZeilen\"", "A", 40, 1, "zwei\r\nZeilen"},
        Fall{">Leer = \"\" >B = \"x\"", "Leer", 40, 1, ""},
        Fall{">B = \"ein >im Wert\" >im = \"falsch\"", "im", 40, 1, " >im = "},
        Fall{">Lang = \"0123456789\"", "Lang", 5, 1, "0123"},
        Fall{">Offen = \"bis zum Ende", "Offen", 40, 1, "bis zum Ende"},
        Fall{">Ohne = ", "Ohne", 40, 0, "DUMMY"},
        Fall{">Nam", "Name", 40, 0, "DUMMY"},
        Fall{"kein Eintrag", "X", 3, 0, "DU"}));

TEST(TextEintrag, NamesLongerThan79AreComparedByTheirStart) {
  // The parser keeps 79 characters of the name in the text but does not shorten the name asked
  // for, so 79 letters match and 85 do not.
  const std::string lang(85, 'A');
  const std::string text = ">" + lang + " = \"wert\"";
  char puffer[16];
  EXPECT_EQ(HoleTextEintrag(text.data(), text.size(), std::string(79, 'A').c_str(), puffer,
                            sizeof puffer),
            1);
  EXPECT_STREQ(puffer, "wert");
  EXPECT_EQ(HoleTextEintrag(text.data(), text.size(), lang.c_str(), puffer, sizeof puffer), 0);
}

// Every buffer with its entry name, file and place.
struct Eintrag {
  std::string Name;
  int Datei;
  const char* Puffer;
  int Kapazitaet;
};

std::vector<Eintrag> AlleEintraege() {
  size_t anzahl = 0;
  const TexteintragZeile* zeilen = Texteintraege(anzahl);
  std::vector<Eintrag> alle;
  for (size_t i = 0; i < anzahl; ++i) {
    const TexteintragZeile& z = zeilen[i];
    for (int k = 0; k < z.Anzahl; ++k) {
      char name[96];
      // The row's name is a printf format for the running number; a name without a placeholder
      // ignores the extra argument.
      std::snprintf(name, sizeof name, z.Name, z.Erste + k);
      // Buffers of a row lie Abstand bytes apart, counted from the first.
      alle.push_back({name, z.Datei, z.Puffer + static_cast<ptrdiff_t>(k) * z.Abstand,
                      z.Kapazitaet});
    }
  }
  return alle;
}

std::string Gross(std::string s) {
  for (char& c : s) {
    // toupper is undefined for negative values, which a plain char above 127 can be.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return s;
}

TEST(Texttabelle, HasEveryBufferOnceUnderADistinctName) {
  const std::vector<Eintrag> alle = AlleEintraege();
  EXPECT_EQ(alle.size(), 843u);
  std::set<std::string> namen;
  std::set<const char*> puffer;
  int text01 = 0;
  for (const Eintrag& e : alle) {
    // Compared in upper case because the parser ignores case: two names differing in case alone
    // would both get the first value.
    EXPECT_TRUE(namen.insert(Gross(e.Name)).second) << e.Name;
    EXPECT_TRUE(puffer.insert(e.Puffer).second) << e.Name;
    text01 += e.Datei == 1;
  }
  EXPECT_EQ(text01, 439);
  for (const char* n : {"WG0001", "WG0130", "WG0131", "WG0260", "WG0300", "WG0350", "WG0400",
                        "WG0410", "Nachricht011", "Nachricht036", "Masseeinheit[29]",
                        "Kerker00", "Piratenname19", "Merchant_Ziele_10", "Irland", "Algerien",
                        "Spieler12", "Spieler", "Typ_07", "Wochentag6"}) {
    EXPECT_TRUE(namen.count(Gross(n))) << n;
  }
}

TEST(Texttabelle, TheRunFillsItsAreaWithoutGaps) {
  const char* anfang = reinterpret_cast<const char*>(&Texttabelle);
  size_t belegt = 0;
  for (const Eintrag& e : AlleEintraege()) {
    const ptrdiff_t ab = e.Puffer - anfang;
    // Entries that point into the world records instead of Texttabelle do not count towards the
    // area.
    if (ab >= 0 && ab < static_cast<ptrdiff_t>(sizeof Texttabelle)) {
      EXPECT_GE(ab, 40400) << e.Name;
      EXPECT_LE(ab + e.Kapazitaet, 93880) << e.Name;
      belegt += static_cast<size_t>(e.Kapazitaet);
    }
  }
  // Capacities must add up to 53480 bytes, the whole area from 40400 to 93880.
  EXPECT_EQ(belegt, 93880u - 40400u);
  // Number 131 starts a group at 76180 in steps of 80, so 178 lies 47 steps on, at 79940. Numbers
  // outside the groups, such as 0, 261 and 411, give a null pointer.
  EXPECT_EQ(WG(178) - anfang, 76180 + 47 * 80);
  EXPECT_EQ(WG(261), nullptr);
  EXPECT_EQ(WG(0), nullptr);
  EXPECT_EQ(WG(411), nullptr);
  EXPECT_EQ(WG(410) - anfang, 93880 - 200);
}

TEST(Texttabelle, WorldRecordsTakeNamesAndUnits) {
  for (const Eintrag& e : AlleEintraege()) {
    if (e.Name == "Spieler05") {
      // Player and message numbers count from one in the names and from zero in the arrays;
      // Masseeinheit already counts from zero.
      EXPECT_EQ(e.Puffer, Spieler[4].Name);
    } else if (e.Name == "Irland") {
      EXPECT_EQ(e.Puffer, Stadt[12].Name);
    } else if (e.Name == "Masseeinheit[7]") {
      EXPECT_EQ(e.Puffer, Ware[7].Masseeinheit);
    } else if (e.Name == "Algerien") {
      EXPECT_EQ(e.Puffer, Landname[8]);
    } else if (e.Name == "Meldung004") {
      EXPECT_EQ(e.Puffer, Meldungstabelle[3]);
    }
  }
}

}  // namespace
