// The setup program's part of the demo installation: its background
// pictures "install.piz" (320x200, behind the Video Setup dialog) and
// "setup.piz" (640x480) in the picture directory, its dialog fonts
// "instfont" and "element" in the font directory, the test video
// "animtarq.z10" with sound and, for the setup's older player, "segler.ani"
// packed part by part with its index table, in the animation directory.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "tools/formats/altanimation.h"
#include "tools/formats/animation.h"
#include "tools/formats/demofilm.h"
#include "tools/mkdemo/leinwand.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

// Sky over a sea, with a framed band for the title when there is one.
Leinwand Hintergrund(int breite, int hoehe, const std::string& titel) {
  Leinwand l(breite, hoehe, kBlau);
  const int horizont = hoehe * 3 / 5;
  l.Verlauf(0, 0, breite, horizont, kBlau + 4, 24);
  l.Verlauf(0, horizont, breite, hoehe - horizont, kWasser, 16);
  if (titel.empty()) return l;
  const int band = LeinwandSchrifthoehe() + 8;
  l.Rechteck(0, hoehe - band, breite, band, kHolz + 8);
  l.Rahmen(0, hoehe - band, breite, band, kGold + 20);
  l.Text((breite - l.TextBreite(titel)) / 2, hoehe - band + 4, titel, kWeiss);
  return l;
}

void Schreibe(Demo& demo, const char* name, const Leinwand& l) {
  Bild bild;
  bild.breite = l.Breite();
  bild.hoehe = l.Hoehe();
  bild.palette = DemoPalette();
  bild.pixel = l.Pixel();
  demo.Schreibe(std::string(kDemoBilder) + "\\" + name, KomprimierteBilddateiBytes(bild));
}

// The Video Setup dialog's nine rows and its help panel share 170 rows of
// 320x200 only with a font five rows high. Capitals and digits stand on four
// rows, small letters on the lower three with their descenders in the fifth,
// so that m, g and q do not read as H, 9 and Q; m, w, M, N and W are wider.
// The letters beyond ASCII come from the 4x6 font without its descender row.
constexpr int kInstfontRows = 5;

// Codes 20h-7Eh, the rows top to bottom separated by blanks, '#' ink.
constexpr const char* kInstfontAscii[] = {
    ".. .. .. .. ..",
    "# # . # .",
    "#.# #.# ... ... ...",
    "#.# ### #.# ### ...",
    ".## ##. .## ##. ...",
    "#.# ..# #.. #.# ...",
    ".#. #.. .## ##. ...",
    "# # . . .",
    ".# #. #. .# ..",
    "#. .# .# #. ..",
    "... #.# .#. #.# ...",
    "... .#. ### .#. ...",
    ". . . # #",
    "... ... ### ... ...",
    ". . . # .",
    "..# ..# .#. #.. ...",
    "### #.# #.# ### ...",
    ".#. ##. .#. ### ...",
    "##. ..# .#. ### ...",
    "##. .## ..# ##. ...",
    "#.# #.# ### ..# ...",
    "### ##. ..# ##. ...",
    "#.. ### #.# ### ...",
    "### ..# .#. .#. ...",
    "### .#. #.# ### ...",
    "### #.# ### ..# ...",
    ". # . # .",
    ". # . # #",
    "... ..# .#. ..# ...",
    "... ### ... ### ...",
    "... #.. .#. #.. ...",
    "##. .## ... .#. ...",
    ".#. ### #.. .## ...",
    ".#. #.# ### #.# ...",
    "##. ### #.# ##. ...",
    ".## #.. #.. .## ...",
    "##. #.# #.# ##. ...",
    "### ##. #.. ### ...",
    "### #.. ##. #.. ...",
    ".## #.. #.# .## ...",
    "#.# ### #.# #.# ...",
    "### .#. .#. ### ...",
    "..# ..# #.# .#. ...",
    "#.# ##. #.# #.# ...",
    "#.. #.. #.. ### ...",
    "#...# ##.## #.#.# #...# .....",
    "#..# ##.# #.## #..# ....",
    ".#. #.# #.# .#. ...",
    "##. #.# ##. #.. ...",
    ".#. #.# #.# .#. ..#",
    "##. #.# ##. #.# ...",
    ".## #.. ..# ##. ...",
    "### .#. .#. .#. ...",
    "#.# #.# #.# ### ...",
    "#.# #.# #.# .#. ...",
    "#...# #...# #.#.# .#.#. .....",
    "#.# .#. .#. #.# ...",
    "#.# #.# .#. .#. ...",
    "### ..# #.. ### ...",
    "## #. #. ## ..",
    "#.. #.. .#. ..# ...",
    "## .# .# ## ..",
    ".#. #.# ... ... ...",
    "... ... ... ... ###",
    "#. .# .. .. ..",
    "... .## #.# .## ...",
    "#.. ##. #.# ##. ...",
    "... .## #.. .## ...",
    "..# .## #.# .## ...",
    "... .#. ### .## ...",
    "..# .#. ### .#. ...",
    "... .## #.# .## ##.",
    "#.. ##. #.# #.# ...",
    "# . # # .",
    ".# .. .# .# #.",
    "#.. #.# ##. #.# ...",
    "#. #. #. .# ..",
    "..... ####. #.#.# #.#.# .....",
    "... ##. #.# #.# ...",
    "... .#. #.# .#. ...",
    "... ##. #.# ##. #..",
    "... .## #.# .## ..#",
    "... #.# ##. #.. ...",
    "... .## .#. ##. ...",
    ".#. ### .#. .## ...",
    "... #.# #.# .## ...",
    "... #.# #.# .#. ...",
    "..... #...# #.#.# .#.#. .....",
    "... #.# .#. #.# ...",
    "... #.# #.# .#. #..",
    "... ##. .#. .## ...",
    ".## ##. .#. .## ...",
    "# # # # #",
    "##. .## .#. ##. ...",
    ".... .#.# #.#. .... ....",
};

bool LeereZeile(const Glyphe& g, int zeile) {
  const size_t von = size_t(zeile) * size_t(g.breite);
  return std::all_of(g.pixel.begin() + long(von), g.pixel.begin() + long(von + size_t(g.breite)),
                     [](uint8_t p) { return p == 0; });
}

void FuenfZeilen(FontQuelle& font) {
  if (font.hoehe <= kInstfontRows) return;
  for (Glyphe& g : font.glyphen) {
    const bool hoch = !LeereZeile(g, kInstfontRows) && LeereZeile(g, 0);
    if (hoch) g.pixel.erase(g.pixel.begin(), g.pixel.begin() + g.breite);
    g.pixel.resize(size_t(g.breite) * kInstfontRows, 0);
  }
  font.hoehe = kInstfontRows;
}

// A drawn glyph, advancing one column past its ink.
Glyphe Gezeichnet(const char* zeilen) {
  Glyphe g;
  g.breite = int(std::strcspn(zeilen, " "));
  g.vorschub = g.breite + 1;
  for (const char* c = zeilen; *c != 0; ++c) {
    if (*c != ' ') g.pixel.push_back(*c == '#' ? 1 : 0);
  }
  g.pixel.resize(size_t(g.breite) * kInstfontRows, 0);
  return g;
}

void InstfontAscii(FontQuelle& font) {
  FuenfZeilen(font);
  for (Glyphe& g : font.glyphen) g.vorschub = font.vorschub;
  font.festerVorschub = false;
  for (size_t i = 0; i < std::size(kInstfontAscii); ++i) {
    const size_t code = 0x20 + i;
    if (code >= font.erstes && code <= font.letztes) font.glyphen[code - font.erstes] = Gezeichnet(kInstfontAscii[i]);
  }
}

// A ship sailing across the sea in 320x200, twelve frames at ten a second,
// the palette with the first.
std::vector<uint8_t> Segler() {
  constexpr int kSeglerBilder = 12;
  AltAnimation a;
  a.art = AltArt::Ani;
  a.proBild = 10;
  a.index = true;
  for (int k = 0; k < kSeglerBilder; ++k) {
    Leinwand l = Hintergrund(320, 200, "");
    const int x = 20 + k * 22;
    l.Rechteck(x, 120, 48, 10, kHolz + 6);
    l.Rechteck(x + 22, 76, 3, 44, kHolz + 2);
    l.Dreieck(x + 6, 80, 36, 36, kWeiss);
    AltBild bild;
    bild.pixel = l.Pixel();
    bild.mitPalette = k == 0;
    bild.palette = DemoPalette();
    a.bilder.push_back(std::move(bild));
  }
  return AltAnimationBytes(a, true);
}

}  // namespace

void ErzeugeSetup(Demo& demo) {
  if (!LadeLeinwandSchrift()) return;
  // In 320x200 the Video Setup dialog covers all but a strip too low for a
  // title; its own title bar names the screen.
  Schreibe(demo, "INSTALL.PIZ", Hintergrund(320, 200, ""));
  Schreibe(demo, "SETUP.PIZ", Hintergrund(640, 480, "Tarq Setup"));
  // The Video Setup dialog's rows and help panel are laid out for a font
  // only a few rows high in 320x200; the dialogs in 640x480 take a larger one.
  const struct {
    const char* name;
    const char* source;
    bool fixed;
  } fonts[] = {{"instfont", "misc/4x6-ISO8859-1.pcf.gz", true}, {"element", "75dpi/helvB12-ISO8859-1.pcf.gz", false}};
  for (const auto& f : fonts) {
    FontQuelle font;
    std::string fehler;
    if (!LiesPcfFont(std::string("/usr/share/fonts/X11/") + f.source, f.fixed, font, fehler)) {
      std::fprintf(stderr, "mkdemo: %s\n", fehler.c_str());
      continue;
    }
    if (f.fixed) InstfontAscii(font);
    demo.Schreibe(std::string(kDemoFont) + "\\" + f.name, FontdateiBytes(font));
  }
  // The test video in the storm film's colours of evening.
  demo.Schreibe(std::string(kDemoAnim) + "\\animtarq.z10", FilmBytes(30, FarbLookup(FilmPalette())));
  demo.Schreibe(std::string(kDemoAnim) + "\\segler.ani", Segler());
}
