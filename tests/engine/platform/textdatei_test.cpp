// The text readers: configuration lines, ini sections and paths, paragraphs
// and section lists, each through the file callbacks.
#include "engine/platform/textdatei.h"

#include <cstring>

#include "plattform.h"

namespace {

using Textdatei = Plattform;

// Collects lines until the reader returns null. max is the limit handed to the reader and must not
// exceed the 200 bytes of puffer.
std::vector<std::string> AlleZeilen(Datei* d, int max) {
  std::vector<std::string> aus;
  char puffer[200];
  while (LiesCfgZeile(puffer, max, d)) aus.push_back(puffer);
  return aus;
}

// With max 20 a piece holds 19 characters and the terminator, so the 31 digits come back as 19 +
// 12 and the last line as 19 + 3. Empty and comment-only lines are skipped, blanks and control
// characters at the ends are trimmed, but bytes above 127 stay. The file is also found under a
// name in other case.
TEST_F(Textdatei, CfgZeilen) {
  Schreibe("a.cfg",
           "  Erste ; Kommentar\r\n\r\n;nur Kommentar\n\t\x01Zweite\xE4\xFC  \n"
           "0123456789012345678901234567890\nletzte ohne Zeilenende");
  Datei* d = Dateizugriff.oeffnen("A.CFG", "rt");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(AlleZeilen(d, 20), (std::vector<std::string>{"Erste", "Zweite\xE4\xFC", "0123456789012345678",
                                                         "901234567890", "letzte ohne Zeilene", "nde"}));
  Dateizugriff.schliessen(d);
}

// A size of 1 leaves room for the terminator only. The call still succeeds and consumes nothing,
// so the next one gets all of abc; null is kept for the end of the file.
TEST_F(Textdatei, ZeileMitMaxEinsLiestNichts) {
  Schreibe("a.txt", "abc");
  Datei* d = Dateizugriff.oeffnen("a.txt", "rb");
  char puffer[4] = "xyz";
  EXPECT_EQ(Dateizugriff.zeileLesen(puffer, 1, d), puffer);
  EXPECT_STREQ(puffer, "");
  EXPECT_STREQ(Dateizugriff.zeileLesen(puffer, 4, d), "abc");
  EXPECT_EQ(Dateizugriff.zeileLesen(puffer, 4, d), nullptr);
  Dateizugriff.schliessen(d);
}

// An ini text as InitModul holds it.
std::vector<char> IniText(const std::vector<std::string>& zeilen) {
  std::vector<char> aus;
  for (const auto& z : zeilen) {
    aus.insert(aus.end(), z.begin(), z.end());
    aus.push_back(0);
  }
  // Every line has its own zero; this further one forms an empty string that closes the list.
  aus.push_back(0);
  return aus;
}

// A section is found in any case, and its first line is the path, with a backslash added if it
// lacks one. A section without lines empties the path and still counts as found (0), whereas a
// missing section returns 1 and leaves the path as it was.
TEST_F(Textdatei, IniSektionUndPfade) {
  std::vector<char> text = IniText({"[Higru.cfg]", "BILDER", "[brush.CFG]", "[Font.cfg]", "SCHRIFT\\",
                                    "x", "[Lang]", std::string(300, 'L')});
  char sektion[64];
  // The section buffer is shared by the calls below, so each one overwrites what the last one
  // read.
  IniPuffer ini{text.data(), sektion, sizeof sektion};
  std::string pfad = "alt";
  EXPECT_EQ(LiesIniPfad(pfad, ini, "[HIGRU.CFG]", "HigruPfad"), 0);
  EXPECT_EQ(pfad, "BILDER\\");
  EXPECT_EQ(LiesIniPfad(pfad, ini, "[Brush.cfg]", "BrushPfad"), 0);
  EXPECT_EQ(pfad, "");
  EXPECT_EQ(LiesIniPfad(pfad, ini, "[Font.cfg]", "FontPfad"), 0);
  EXPECT_EQ(pfad, "SCHRIFT\\");
  pfad = "alt";
  EXPECT_EQ(LiesIniPfad(pfad, ini, "[Pal.cfg]", "PalPfad"), 1);
  EXPECT_EQ(pfad, "alt");
  // A section longer than the buffer is cut, never overrun.
  EXPECT_EQ(LiesIniSektion(sektion, sizeof sektion, text.data(), "[lang]"), 0);
  // The heading comes back as the text spells it, not as the caller asked for it.
  EXPECT_STREQ(sektion, "[Lang]");
  std::vector<char> gross(400);
  EXPECT_EQ(LiesIniSektion(gross.data(), gross.size(), text.data(), "[Font.cfg]"), 0);
  EXPECT_STREQ(gross.data(), "[Font.cfg]");
  // The section is a row of zero-terminated strings: the heading takes 10 + 1 bytes, so the path
  // starts at 11; that takes 8 + 1, so x starts at 20; its own zero is at 21 and the empty string
  // that ends the list at 22.
  EXPECT_STREQ(gross.data() + 11, "SCHRIFT\\");
  EXPECT_STREQ(gross.data() + 20, "x");
  EXPECT_EQ(gross[22], 0);
}

// A missing bracket is a mismatch, so a heading must agree over its full length. 0xC4 and 0xE4,
// the two cases of one umlaut in Latin-1, stay different because only ASCII letters are folded.
TEST_F(Textdatei, KopfzeileVergleichtNurAsciiOhneGrossKlein) {
  EXPECT_TRUE(GleicheKopfzeile("[vesa.CFG]", "[Vesa.cfg]"));
  EXPECT_FALSE(GleicheKopfzeile("[Vesa.cfg", "[Vesa.cfg]"));
  EXPECT_FALSE(GleicheKopfzeile("[\xC4]", "[\xE4]"));
}

// Leading empty and comment lines are skipped, then lines are joined without a separator. The
// comment line ends the paragraph, but the two blanks before its semicolon are still appended,
// hence the blanks at the end of the result.
TEST_F(Textdatei, Absatz) {
  Schreibe("s.txt", "\n  \n;x\nErste\r\nZweite\n  ; weg\nDritte\nVierte");
  Datei* d = Dateizugriff.oeffnen("s.txt", "rt");
  char puffer[1000];
  ASSERT_NE(LiesCfgAbsatz(puffer, sizeof puffer, d), nullptr);
  EXPECT_STREQ(puffer, "ErsteZweite  ");
  // The last paragraph ends at the end of the file: null.
  EXPECT_EQ(LiesCfgAbsatz(puffer, sizeof puffer, d), nullptr);
  Dateizugriff.schliessen(d);
  // Opened again to read the same paragraph that fitted into 1000 bytes. Null therefore has two
  // meanings for a caller: the end of the file was reached, or the buffer was too small.
  d = Dateizugriff.oeffnen("s.txt", "rt");
  EXPECT_EQ(LiesCfgAbsatz(puffer, 400, d), nullptr);  // 150 bytes a line: the capacity runs out
  Dateizugriff.schliessen(d);
}

// Separators and control characters become one blank each, so the text keeps its length and can be
// changed in place. The byte 0xE4 must survive, although it is negative where char is signed.
TEST_F(Textdatei, NormiereTrenner) {
  char zeile[] = "a:b,c;d\te\x01\xE4";
  NormiereTrenner(zeile);
  EXPECT_STREQ(zeile, "a b c d e \xE4");
}

TEST_F(Textdatei, TextListe) {
  Schreibe("t.ini", "[A]\nx\n[video.cfg]\n eins = 1 ; k\n\nzwei\n[B]\ny\n");
  Schreibe("u.ini", "[Ende]\nletzte\nZeile");
  std::vector<char> puffer(kTextListePuffer);
  // The list starts with the heading as the caller wrote it, unlike LiesIniSektion. Offsets follow
  // from the lengths: 11 + 1 = 12, then 8 + 1 more gives 21, then 4 + 1 gives 26 for the closing
  // empty string. Comments, outer blanks and the empty line are gone.
  EXPECT_EQ(LadeTextListe(puffer.data(), "t.ini", "[VIDEO.CFG]"), 0);
  EXPECT_STREQ(puffer.data(), "[VIDEO.CFG]");
  EXPECT_STREQ(puffer.data() + 12, "eins = 1");
  EXPECT_STREQ(puffer.data() + 21, "zwei");
  EXPECT_EQ(puffer[26], 0);
  EXPECT_EQ(LadeTextListe(puffer.data(), "u.ini", "[ende]"), 0);
  EXPECT_STREQ(puffer.data() + 7, "letzte");
  EXPECT_STREQ(puffer.data() + 14, "Zeile");
  EXPECT_EQ(puffer[20], 0);
  // A missing section (-2) and a missing file (-1) have separate codes.
  EXPECT_EQ(LadeTextListe(puffer.data(), "t.ini", "[C]"), -2);
  EXPECT_EQ(LadeTextListe(puffer.data(), "fehlt.ini", "[A]"), -1);
}

// The section has 400 lines of 140 characters, and the buffer is one byte longer than the reader
// may use. That last byte must keep its mark, and the call still returns 0.
TEST_F(Textdatei, TextListeBleibtImPuffer) {
  std::string datei = "[Viel]\n";
  for (int i = 0; i < 400; ++i) datei += std::string(140, 'a' + i % 26) + "\n";
  Schreibe("v.ini", datei);
  std::vector<char> puffer(kTextListePuffer + 1, '#');
  EXPECT_EQ(LadeTextListe(puffer.data(), "v.ini", "[Viel]"), 0);
  EXPECT_EQ(puffer[kTextListePuffer], '#');
}

// The films' directory and subtitle font, which the game and the setup
// program read alike.
using Filmpfade = Plattform;

// The first file that has the section decides, in the order velkoran.ini, tarq.ini, slide.ini,
// even if the section has no lines and a later file offers a path. The line is taken as it stands;
// no backslash is added, unlike in LiesIniPfad. Without any section the caller's string stays
// untouched.
TEST_F(Filmpfade, ErsteZeileVonAnimCfgWieSieSteht) {
  struct Fall {
    const char* name;
    const char* velkoran;  // the [ANIM.CFG] section's lines, or null for none
    const char* tarq;
    const char* slide;
    bool gefunden;
    const char* pfad;
  };
  const Fall faelle[] = {
      {"velkoran.ini zuerst", "VIDS\\\r\n", "ANDERE\\\r\n", nullptr, true, "VIDS\\"},
      {"dann tarq.ini", nullptr, "ANDERE\\\r\n", "DIAS\\\r\n", true, "ANDERE\\"},
      {"dann slide.ini", nullptr, nullptr, "DIAS\\\r\n", true, "DIAS\\"},
      {"ohne Backslash", "ANIM\r\n", nullptr, nullptr, true, "ANIM"},
      {"Sektion ohne Zeilen", "", "ANDERE\\\r\n", nullptr, true, ""},
      {"keine", nullptr, nullptr, nullptr, false, "unberuehrt"},
  };
  for (const Fall& f : faelle) {
    // Null writes a file without the section, while an empty string writes its heading directly
    // followed by [Y]. All three files are written anew for every case, so nothing carries over
    // from the one before.
    const auto datei = [&](const char* name, const char* zeilen) {
      Schreibe(name, std::string("[X]\r\na\r\n") + (zeilen ? std::string("[Anim.cfg]\r\n") + zeilen : "") + "[Y]\r\nb\r\n");
    };
    datei("velkoran.ini", f.velkoran);
    datei("tarq.ini", f.tarq);
    datei("slide.ini", f.slide);
    std::string pfad = "unberuehrt";
    EXPECT_EQ(FindeAnimPfad(pfad), f.gefunden) << f.name;
    EXPECT_EQ(pfad, f.pfad) << f.name;
  }
  // The tarq.ini left by the last case has no [FONT.CFG], so the bare font name comes back; with
  // the section, its path is put in front.
  EXPECT_EQ(AnimFontPfad(), "fonttarq");
  Schreibe("tarq.ini", "[FONT.CFG]\r\nFONTS\\\r\n");
  EXPECT_EQ(AnimFontPfad(), "FONTS\\fonttarq");
}

}  // namespace
