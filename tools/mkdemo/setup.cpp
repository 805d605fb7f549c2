// The setup program's part of the demo installation: its background
// pictures "install.piz" (320x200, behind the Video Setup dialog) and
// "setup.piz" (640x480) in the picture directory, and its dialog
// fonts "instfont" and "element" in the font directory.
#include <cstdio>
#include <string>

#include "tools/mkdemo/leinwand.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

// Sky over a sea with a framed band for the title.
Leinwand Hintergrund(int breite, int hoehe, const std::string& titel) {
  Leinwand l(breite, hoehe, kBlau);
  const int horizont = hoehe * 3 / 5;
  l.Verlauf(0, 0, breite, horizont, kBlau + 4, 24);
  l.Verlauf(0, horizont, breite, hoehe - horizont, kWasser, 16);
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

}  // namespace

void ErzeugeSetup(Demo& demo) {
  if (!LadeLeinwandSchrift()) return;
  Schreibe(demo, "INSTALL.PIZ", Hintergrund(320, 200, "Tarq Setup"));
  Schreibe(demo, "SETUP.PIZ", Hintergrund(640, 480, "Tarq Setup"));
  // The Video Setup dialog's rows and help panel are laid out for a font
  // only a few rows high in 320x200; the dialogs in 640x480 take a larger one.
  const struct {
    const char* name;
    const char* source;
    bool fixed;
  } fonts[] = {{"instfont", "misc/5x7-ISO8859-1.pcf.gz", true}, {"element", "75dpi/helvB12-ISO8859-1.pcf.gz", false}};
  for (const auto& f : fonts) {
    FontQuelle font;
    std::string fehler;
    if (!LiesPcfFont(std::string("/usr/share/fonts/X11/") + f.source, f.fixed, font, fehler)) {
      std::fprintf(stderr, "mkdemo: %s\n", fehler.c_str());
      continue;
    }
    demo.Schreibe(std::string(kDemoFont) + "\\" + f.name, FontdateiBytes(font));
  }
}
