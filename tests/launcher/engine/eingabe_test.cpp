// The launcher's input variants: the mouse start and event handler, the
// poll and its one hook, the pointer from a brush, the configuration-line
// readers, the text entry and the choice list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/graphics/mauszeiger.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "launcher/engine/anzeige.h"
#include "launcher/engine/auswahlliste.h"
#include "launcher/engine/bild.h"
#include "launcher/engine/cfgzeile.h"
#include "launcher/engine/eingabe.h"
#include "launcher/engine/maus.h"
#include "launcher/engine/text.h"
#include "launcher/engine/zeichnen.h"
#include "launcher_engine.h"
#include "tools/formats/grafik.h"

namespace {

// ---------------------------------------------------------------- mouse

struct MausFall {
  // Fault name handed to Fehler before the driver is started.
  const char* fehler;
  // Expected return of InitMausAlt; 0 alone goes with a set gestartet.
  int ergebnis;
};

class MausStart : public LauncherEngine, public ::testing::WithParamInterface<MausFall> {};

TEST_P(MausStart, Treiber) {
  Fehler(GetParam().fehler);
  EXPECT_EQ(InitMausAlt(), GetParam().ergebnis);
  EXPECT_EQ(Mauszustand.gestartet, GetParam().ergebnis == 0);
  // Called after the failed starts as well, so ExitMaus also runs where gestartet is not set.
  ExitMaus();
}

INSTANTIATE_TEST_SUITE_P(Launcher, MausStart,
                         ::testing::Values(MausFall{"", 0}, MausFall{"no-mouse", -1}, MausFall{"mouse-iret", -2},
                                           MausFall{"mouse-absent", -3}));

class Maus : public LauncherEngine {};

TEST_F(Maus, TreiberbereichAufDenBildschirm) {
  ASSERT_EQ(InitMausAlt(), 0);
  host::RealRegs r;
  // Function 3 of interrupt 33h returns the driver's position in CX and DX. The driver counts over
  // 2560 by 2048 steps, so its middle, 1279, becomes 1279 / 4 = 319 on the screen.
  r.eax = 3;
  host::int86(0x33, r);
  EXPECT_EQ(r.ecx & 0xFFFF, 1279u);
  EXPECT_EQ(r.edx & 0xFFFF, 1023u);
  EXPECT_EQ(Mauszustand.x, 319);
  Zeitslot.uhr = 500;
  // The first argument is the driver's event mask: bit 0 movement, bit 1 left pressed. 2559 * 640
  // / 2560 gives column 639 and 2047 * 480 / 2048 gives row 479, both rounded down.
  MausEreignisAlt(0x03, 1, 2559, 2047);
  EXPECT_EQ(Mauszustand.x, 639);
  EXPECT_EQ(Mauszustand.y, 479);
  EXPECT_EQ(Mauszustand.knoepfe, 1);
  Zeitslot.uhr = 700;
  // 0x15 is movement (1), left released (4) and right released (16), hence the two release times
  // of 700. Of the button state 6 the lowest two bits are kept, which leaves 2.
  MausEreignisAlt(0x15, 6, 1279, 1023);
  EXPECT_EQ(Mauszustand.x, 319);
  EXPECT_EQ(Mauszustand.y, 239);
  EXPECT_EQ(Mauszustand.knoepfe, 2);
  EXPECT_EQ(Mauszustand.letzterDruck[0], 500u);
  EXPECT_EQ(Mauszustand.letztesLoslassen[0], 700u);
  EXPECT_EQ(Mauszustand.letztesLoslassen[1], 700u);
  EXPECT_EQ(Mauszustand.letzteBewegung, 700u);
  // A new movement first passes the old time on: 500 moves here when 700 is entered as the latest.
  EXPECT_EQ(Mauszustand.vorherigeBewegung, 500u);
  ExitMaus();
  EXPECT_EQ(host::open_locks(), 0);
}

// HookA adds 1 and HookB adds 10, so the sum tells which of them ran and how often.
int hookLaeufe = 0;
void HookA() { ++hookLaeufe; }
void HookB() { hookLaeufe += 10; }

class Abfrage : public Gestartet {};

// Switching edge scrolling on takes the position and the edge value that
// are given and keeps the others.
TEST_F(Abfrage, RandScrollNimmtLageUndRandwert) {
  // The steps build on one another, so their order matters: -1 keeps what the step before left.
  // The given 101 is lowered to 100, which the third step then still finds; 40 is taken as it is.
  const struct {
    int x, rand;
    int32_t lage, randwert;
  } schritte[] = {{-1, 12, 0, 12}, {101, -1, 100, 12}, {-1, -1, 100, 12}, {40, 6, 40, 6}};
  for (const auto& s : schritte) {
    // Cleared before each step, so that the 1 checked below comes from this call.
    Seitenzustand.randScroll = 0;
    ScrollAnAlt(s.x, s.rand);
    EXPECT_EQ(Seitenzustand.scrollX, s.lage) << s.x << "," << s.rand;
    EXPECT_EQ(ScrollRandAlt, s.randwert) << s.x << "," << s.rand;
    EXPECT_EQ(Seitenzustand.randScroll, 1);
  }
}

TEST_F(Abfrage, EinHookUndDieKnoepfe) {
  // There is a single place for a hook. The exchange hands back the one it displaces, null at
  // first, and a sum of 10 after one poll shows that HookB alone was called.
  EXPECT_EQ(TauscheMausHook(HookA), nullptr);
  EXPECT_EQ(TauscheMausHook(HookB), HookA);
  hookLaeufe = 0;
  MausAbfrageAlt();
  EXPECT_EQ(hookLaeufe, 10);
  EXPECT_EQ(TauscheMausHook(nullptr), HookB);
  std::string fehler;
  ASSERT_TRUE(host::load_script("scale 1\nmove 2559 1023\ndown right\nwait 50\n", fehler)) << fehler;
  int knoepfe = 0;
  // Only the last of the twenty readings is kept, so the scripted press may arrive during any of
  // the polls.
  for (int i = 0; i < 20; ++i) knoepfe = MausKnoepfe();
  EXPECT_EQ(knoepfe, 2);
  EXPECT_EQ(MausX(), 639);
  // The poll also has to redraw the pointer: the drawn column must follow the read one, 2559 / 4 =
  // 639.
  EXPECT_EQ(Mauszustand.gezeichnetX, 639);
}

TEST_F(Abfrage, AltXBeendet) {
  // The block runs in a child process, since the poll ends the program. The message is matched
  // against that process's stderr, which is why the host's stdout is turned there first.
  EXPECT_EXIT(
      {
        host::stdout_to_stderr(true);
        Modulzustand.abbruch = 1;
        MausAbfrageAlt();
      },
      testing::ExitedWithCode(1), "\n ERROR: ProgrammAbbruch !\n");
}

TEST_F(Abfrage, ZeigerAusEinemBrush) {
  PlainBrush b;
  b.x = 3;
  b.y = 4;
  b.breite = 5;
  b.hoehe = 6;
  b.schluessel = 9;
  // One byte for each of the 5 x 6 pixels. Colour 1 differs from the key 9, so no pixel of the
  // pointer is transparent.
  b.pixel.assign(30, 1);
  std::vector<uint8_t> satz = PlainBrushsatzBytes({b});
  // Room for the 30 screen pixels under the pointer. The mouse state keeps this address, not a
  // copy.
  uint8_t hintergrund[30];
  SetzeMausBrushAlt(reinterpret_cast<Brushsatz*>(satz.data()), hintergrund);
  EXPECT_EQ(Mauszustand.hotX, 3);
  EXPECT_EQ(Mauszustand.hotY, 4);
  EXPECT_EQ(Mauszustand.breite, 5);
  EXPECT_EQ(Mauszustand.schluessel, 9);
  EXPECT_EQ(Mauszustand.retten, hintergrund);
  // Drawn at the position plus the hot-spot offsets (read past the pointer rule).
  EXPECT_EQ(host::vram()[size_t(239 + 4) * 640 + 319 + 3], 1);
  // The pointer is taken off and the standard one set before the test ends, because the brush set
  // and the background buffer are locals that vanish with it.
  MausAusAlt();
  SetzeStandardMaus();
}

// ---------------------------------------------------------------- configuration lines

class CfgZeilen : public LauncherEngine {
 protected:
  // The caller closes the returned file.
  FILE* Datei(const std::string& text) {
    Schreibe("zeilen.txt", text);
    return host::dos_fopen("zeilen.txt", "rt");
  }
};

TEST_F(CfgZeilen, ZeileOhneKommentar) {
  // The comment line and the blank line are skipped, the third line loses its comment and the
  // blanks on both sides, and the last one counts although no line feed ends it.
  FILE* f = Datei("  ; nur Kommentar\n\n  wert 1 ; Rest\t \nzwei");
  char puffer[80];
  EXPECT_STREQ(LiesCfgZeileAlt(puffer, sizeof puffer, f), "wert 1");
  EXPECT_STREQ(LiesCfgZeileAlt(puffer, sizeof puffer, f), "zwei");
  EXPECT_EQ(LiesCfgZeileAlt(puffer, sizeof puffer, f), nullptr);
  std::fclose(f);
}

TEST_F(CfgZeilen, AbsatzBisZurLeerzeile) {
  // The first paragraph joins two lines with one blank between them. After the 6 the comment line
  // ends the paragraph just as a blank line would, so 7 8 is a paragraph of its own.
  FILE* f = Datei("\n; vorher\n1 2 3\n 4 5\n\n6\n;Ende\n7 8\n");
  char puffer[400];
  EXPECT_STREQ(LiesCfgZeile80(puffer, sizeof puffer, f), "1 2 3 4 5");
  EXPECT_STREQ(LiesCfgZeile80(puffer, sizeof puffer, f), "6");
  // A list that ends with the file has no blank line after it.
  EXPECT_EQ(LiesCfgZeile80(puffer, sizeof puffer, f), nullptr);
  std::fclose(f);
}

TEST_F(CfgZeilen, AbsatzLaengerAlsDieGrenze) {
  // The limit counts lines, not characters: a buffer of 160 has room for 160 / 80 = 2 lines, and
  // this paragraph has three, short as they are.
  FILE* f = Datei("1\n2\n3\n\n");
  char puffer[160];
  EXPECT_EQ(LiesCfgZeile80(puffer, sizeof puffer, f), nullptr);  // two lines of 80 at most
  std::fclose(f);
}

// ---------------------------------------------------------------- text entry

class Eingabe : public Gestartet {
 protected:
  void Installation() override { Schreibe("font", Testfont(12)); }
  void SetUp() override {
    // The base start comes first, as the font is read from the installation it sets up.
    Gestartet::SetUp();
    ASSERT_NE(LadeFontAlt("font"), nullptr);
  }
  // Runs one text entry on scripted keys and returns its text. The script is loaded before the
  // entry begins and has to end with Enter, which closes the entry.
  std::string Tippe(const std::string& skript, const char* anfang = nullptr, int maximum = 40, int ziffern = 0,
                    int breite = 600) {
    std::string fehler;
    EXPECT_TRUE(host::load_script(skript, fehler)) << fehler;
    return EingabeZeileAlt(anfang, 10, 100, breite, maximum, 1, ziffern, -1);
  }
};

TEST_F(Eingabe, NurZiffern) { EXPECT_EQ(Tippe("type 1a2b3\nkey Enter\n", nullptr, 40, 1), "123"); }

// Maximum and width are both set out of the way, so that the fixed limit shows: at 3 pixels each
// 254 sevens take 762 pixels, more than the default width of 600.
TEST_F(Eingabe, HoechstensZeichen254) {
  EXPECT_EQ(Tippe("type " + std::string(300, '7') + "\nkey Enter\n", nullptr, 300, 1, 30000), std::string(254, '7'));
}

// Three ones need 3 * 7 + 3 = 24 pixels and just fit; a fourth would need 31.
TEST_F(Eingabe, NurWasInDieBreitePasst) {
  // Each '1' takes 7 pixels, the cursor 3 more.
  EXPECT_EQ(Tippe("type 11111111\nkey Enter\n", nullptr, 40, 0, 24), "111");
}

// Step by step: xabc after Home and x, xab after End and Backspace, then Left puts the cursor
// before the b and Del removes it.
TEST_F(Eingabe, CursortastenUndLoeschen) {
  EXPECT_EQ(Tippe("key Home\ntype x\nkey End\nkey Backspace\nkey Left\nkey Del\nkey Enter\n", "abc"), "xa");
}

// Esc neither ends nor empties the entry, and the 5 typed while Ctrl is held is dropped, so only
// the 9 joins the 12.
TEST_F(Eingabe, EscUndStrgWirkenNicht) {
  EXPECT_EQ(Tippe("key Esc\nkeydown Ctrl\ntype 5\nkeyup Ctrl\ntype 9\nkey Enter\n", "12"), "129");
}

// Neither the maximum of 40 nor the width cuts a given text; it is cut at 255 characters, one more
// than typing can reach.
TEST_F(Eingabe, LangerAnfangstextWirdGekuerzt) {
  std::string lang(300, 'a');
  EXPECT_EQ(Tippe("key Enter\n", lang.c_str()).size(), 255u);
}

// ---------------------------------------------------------------- choice list

class Auswahl : public Gestartet {
 protected:
  void Installation() override { Schreibe("font", Testfont(12)); }
};

TEST_F(Auswahl, ZeilenUndHervorhebung) {
  ASSERT_NE(LadeFontAlt("font"), nullptr);
  MausAusAlt();
  Auswahlliste& l = AuswahllisteAlt;
  // The list is a global, so it is emptied of what an earlier test left in it.
  l = Auswahlliste{};
  l.x = 20;
  l.y = 100;
  // Room for two words beside the number column of 20, so the third word wraps and item 0 takes
  // two lines.
  l.breite = TextBreite("AAA AAA") + 20 + 6;
  l.nummeriert = 1;
  l.nummernBreite = 20;
  l.gewaehlt = 1;
  l.hervorhebung = 200;
  l.texte[0] = "AAA AAA AAA";
  l.texte[1] = "BBB";
  SetzeFarbe(100);
  ZeichneAuswahllisteAlt(1);
  ASSERT_EQ(l.zeilen, 3);
  EXPECT_STREQ(l.zeileText[1], "AAA");
  EXPECT_EQ(l.zeileEintrag[1], 0);
  EXPECT_EQ(l.zeileEintrag[2], 1);
  EXPECT_EQ(l.zeileY[0], 100 + 13);
  EXPECT_EQ(l.zeileY[1], 100 + 13 + 14);
  // The highlight colour is used for the chosen item only and the caller's colour is put back.
  EXPECT_EQ(HoleFarbe(), 100);
  // The text of item 2 in the highlight colour; its number too.
  EXPECT_EQ(HolePunktAlt(l.textX, l.zeileY[2]), 200);
  EXPECT_EQ(HolePunktAlt(l.textX, l.zeileY[0]), 100);
  EXPECT_EQ(HolePunktAlt(20, l.zeileY[2]), 200);
}

// Every visible line is drawn, the ones below a shorter list too: with the
// background restored they show the picture again.
class AuswahlWieGeschrieben : public Auswahl {
 protected:
  void Installation() override {
    // Keeps the font of the base class, which the test loads before the picture.
    Auswahl::Installation();
    Schreibe("bild.piz", Testbild(false));
  }
};

TEST_F(AuswahlWieGeschrieben, ZeilenUnterEinerKuerzerenListe) {
  ASSERT_NE(LadeFontAlt("font"), nullptr);
  ASSERT_EQ(LadeBildAlt("bild.piz"), 0);
  MausAusAlt();
  Auswahlliste& l = AuswahllisteAlt;
  l = Auswahlliste{};
  l.x = 20;
  l.y = 100;
  l.breite = 200;
  l.nummeriert = 1;
  l.nummernBreite = 20;
  l.sichtbar = 4;
  l.wiederherstellen = 1;
  l.texte[0] = "AAA";
  l.texte[1] = "BBB";
  l.texte[2] = "CCC";
  SetzeFarbe(100);
  ZeichneAuswahllisteAlt(1);
  // Remembered before the list gets shorter, as the next drawing lays out its lines anew.
  const int y = l.zeileY[2];
  int tinte = 0;
  for (int x = 0; x < 640; ++x) tinte += HolePunktAlt(x, y) == 100;
  ASSERT_GT(tinte, 0);
  // The first null ends the list: item 2 still has its text but is no longer reached.
  l.texte[1] = nullptr;
  ZeichneAuswahllisteAlt(1);
  ASSERT_EQ(l.zeilen, 1);
  for (int x = 20; x < 214; ++x) EXPECT_EQ(HolePunktAlt(x, y), (x + y) % 256) << x;  // number and text columns
}

struct Umbruch {
  const char* Text;
  std::vector<std::string> Zeilen;  // the starts of item 0's lines
  bool LetzteLeer;                  // its last line stays empty
};

// A word wider than the list ends its item with one line of its own that
// stays empty; the next item follows on the next line.
TEST_F(Auswahl, EinWortBreiterAlsDieListeBeendetSeinenEintrag) {
  ASSERT_NE(LadeFontAlt("font"), nullptr);
  MausAusAlt();
  // In the second case AB fills the first line, the long word opens the second and leaves it
  // empty, and the AB after it is dropped. In the third two words fit and the last one wraps.
  const Umbruch faelle[] = {
      {"ABCDEFGHIJKL", {"ABCDEFGHIJKL"}, true},
      {"AB ABCDEFGHIJKL AB", {"AB ABCDEFGHIJKL AB", "ABCDEFGHIJKL AB"}, true},
      {"AB AB AB", {"AB AB AB", "AB"}, false},
  };
  // Each case is drawn 100 rows lower, so that the ink of the one before is not counted.
  int oben = 20;
  for (const Umbruch& f : faelle) {
    Auswahlliste& l = AuswahllisteAlt;
    l = Auswahlliste{};
    l.x = 20;
    l.y = oben;
    oben += 100;
    l.breite = TextBreite("AB AB") + 6;
    l.texte[0] = f.Text;
    l.texte[1] = "B";
    SetzeFarbe(100);
    ZeichneAuswahllisteAlt(1);
    const int n = int(f.Zeilen.size());
    ASSERT_EQ(l.zeilen, n + 1) << f.Text;
    for (int z = 0; z < n; ++z) {
      // A line's text points into its item and runs to the item's end, not to the end of the line.
      EXPECT_EQ(l.zeileText[z], f.Zeilen[size_t(z)]) << f.Text;
      EXPECT_EQ(l.zeileEintrag[z], 0) << f.Text;
    }
    EXPECT_STREQ(l.zeileText[n], "B") << f.Text;
    EXPECT_EQ(l.zeileEintrag[n], 1) << f.Text;
    int tinte = 0;
    for (int x = 0; x < 640; ++x) tinte += HolePunktAlt(x, l.zeileY[n - 1]) == 100;
    EXPECT_EQ(tinte == 0, f.LetzteLeer) << f.Text;
  }
}

}  // namespace
