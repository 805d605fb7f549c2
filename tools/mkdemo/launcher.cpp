// The launcher's part of the demo installation: the menu picture
// "menuengl.pzz" (whole-file LZSS packed) in the picture directory, the menu
// font "fonthel" in the installation directory (the launcher opens it by its
// plain name), and the sound-card table's name in Velkoran.ini.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/formats/grafik.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

// Palette: black, white and yellow for the text colours, then ramps.
enum Menuefarbe : int {
  kMenueSchwarz = 0,
  kMenueWeiss = 1,
  kMenueGelb = 2,
  kMenueHimmel = 16,  // 64 entries each
  kMenueMeer = 80,
  kMenueDunkel = 144,
  kMenueGold = 208,
};

struct Rampe {
  int erster, anzahl, von[3], nach[3];
};

std::array<uint8_t, 768> MenuePalette() {
  std::array<uint8_t, 768> p{};
  auto setze = [&](int i, int r, int g, int b) {
    p[size_t(i) * 3] = uint8_t(r);
    p[size_t(i) * 3 + 1] = uint8_t(g);
    p[size_t(i) * 3 + 2] = uint8_t(b);
  };
  setze(kMenueWeiss, 63, 63, 63);
  setze(kMenueGelb, 63, 60, 8);
  const Rampe rampen[] = {{kMenueHimmel, 64, {8, 14, 36}, {50, 44, 40}},
                          {kMenueMeer, 64, {2, 6, 16}, {10, 30, 44}},
                          {kMenueDunkel, 64, {1, 2, 6}, {10, 14, 24}},
                          {kMenueGold, 48, {28, 16, 2}, {63, 52, 20}}};
  for (const Rampe& r : rampen)
    for (int i = 0; i < r.anzahl; ++i)
      setze(r.erster + i, r.von[0] + (r.nach[0] - r.von[0]) * i / (r.anzahl - 1),
            r.von[1] + (r.nach[1] - r.von[1]) * i / (r.anzahl - 1), r.von[2] + (r.nach[2] - r.von[2]) * i / (r.anzahl - 1));
  return p;
}

struct Leinwand {
  std::vector<uint8_t> px = std::vector<uint8_t>(640 * 480, 0);
  void Punkt(int x, int y, int farbe) {
    if (x >= 0 && y >= 0 && x < 640 && y < 480) px[size_t(y) * 640 + x] = uint8_t(farbe);
  }
  int Farbe(int x, int y) const { return px[size_t(y) * 640 + x]; }
};

// Sky into a sea at the horizon, waves, a ship under sail, and a darker
// panel behind the entries so the white text stands out.
void Malen(Leinwand& l) {
  const int horizont = 210;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      int welle = int(std::lround(2.5 * std::sin(x / 17.0 + y / 3.0)));
      int farbe = y < horizont ? kMenueHimmel + y * 63 / horizont : kMenueMeer + std::clamp(63 - (y - horizont) / 4 + welle, 0, 63);
      l.Punkt(x, y, farbe);
    }
  for (int y = 120; y < 205; ++y) {
    int halb = (y - 120) * 26 / 85;
    for (int x = 470 - halb; x <= 470 + halb; ++x) l.Punkt(x, y, kMenueGold + 40 - (y - 120) / 6);
  }
  for (int y = 140; y < 205; ++y)
    for (int x = 506 - (y - 140) * 18 / 65; x <= 506 + (y - 140) * 18 / 65; ++x) l.Punkt(x, y, kMenueGold + 34);
  for (int y = 108; y < 205; ++y) l.Punkt(488, y, kMenueDunkel + 6);
  for (int y = 205; y < 222; ++y)
    for (int x = 420 + (y - 205); x < 560 - (y - 205); ++x) l.Punkt(x, y, kMenueDunkel + 4);
  for (int y = 222; y < 420; ++y)
    for (int x = 20; x < 440; ++x) l.Punkt(x, y, kMenueDunkel + (l.Farbe(x, y) - kMenueMeer) / 3);
}

// Text of an X11 font drawn in steps of `mass` pixels, with a black shadow.
void Schreibe(Leinwand& l, const FontQuelle& f, const std::string& text, int x, int y, int mass, int farbe) {
  for (int schatten = 1; schatten >= 0; --schatten) {
    int stift = x;
    for (unsigned char c : text) {
      if (c < f.erstes || c > f.letztes) continue;
      const Glyphe& g = f.glyphen[c - f.erstes];
      for (int gy = 0; gy < f.hoehe; ++gy)
        for (int gx = 0; gx < g.breite; ++gx)
          if (g.pixel[size_t(gy) * g.breite + gx])
            for (int d = 0; d < mass * mass; ++d)
              l.Punkt(stift + (g.versatz + gx) * mass + d % mass + 2 * schatten, y + gy * mass + d / mass + 2 * schatten,
                      schatten ? kMenueSchwarz : farbe);
      stift += g.vorschub * mass;
    }
  }
}

bool LiesFont(const char* datei, FontQuelle& f) {
  std::string fehler;
  if (LiesPcfFont(std::string("/usr/share/fonts/X11/75dpi/") + datei, false, f, fehler)) return true;
  std::fprintf(stderr, "mkdemo: %s\n", fehler.c_str());
  return false;
}

}  // namespace

void ErzeugeLauncher(Demo& demo) {
  FontQuelle menue, titel;
  // Helvetica bold 18: a line box of 21 rows, as high as the hot rectangles.
  if (LiesFont("helvB18-ISO8859-1.pcf.gz", menue)) demo.Schreibe("fonthel", FontdateiBytes(menue));
  Leinwand l;
  Malen(l);
  if (LiesFont("helvB24-ISO8859-1.pcf.gz", titel)) Schreibe(l, titel, "Tarq", 40, 40, 3, kMenueGold + 44);
  Bild bild;
  bild.breite = 640;
  bild.hoehe = 480;
  bild.palette = MenuePalette();
  bild.pixel = l.px;
  demo.Schreibe(std::string(kDemoBilder) + "\\MENUENGL.PZZ", KomprimierteBilddateiBytes(bild));
  demo.velkoranIni.push_back({"[Plim.cfg]", {"VelkPlim.cfg"}});
}
