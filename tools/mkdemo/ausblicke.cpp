// What the places draw over their rooms: the towns' coasts seen through the
// cabin's window, each with the palette the cabin loads beside it, and the
// tavern's captain looking for a ship and guild master offering a workshop,
// one frame for each tavern picture.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "oberflaeche/raumflaechen.h"
#include "tools/mkdemo/leinwand.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

// The cabin window's panes (KAJUETE.PIZ): the view stands on the horizon
// and leaves the mullion between the panes free.
constexpr int kFensterX = 60, kFensterB = 270, kSprosseX = 193 - kFensterX, kSprosseB = 4;
constexpr int kBlickY = 118, kBlickH = 44;

// A coast on the horizon: houses with roofs, a church tower in some towns,
// a mole with a light; the pirates' nest is a palisade under a black flag.
Leinwand Kuestenblick(int stadt) {
  Leinwand l(kFensterB, kBlickH, 0);
  const bool piraten = stadt == 12;
  l.Rechteck(0, kBlickH - 8, kFensterB, 8, piraten ? kHolz + 4 : kGruen + 6 + stadt % 4);
  uint32_t zufall = 7919u * uint32_t(stadt + 1);
  for (int x = 6; x < kFensterB - 16;) {
    zufall = zufall * 1103515245u + 12345u;
    const int breite = 10 + int(zufall >> 16) % 12, hoehe = 8 + int(zufall >> 20) % 10;
    if (piraten) {
      l.Rechteck(x, kBlickH - 8 - hoehe, 3, hoehe, kHolz + 2);
      x += 4;
      continue;
    }
    l.Rechteck(x, kBlickH - 8 - hoehe, breite, hoehe, kSand + 10 + int(zufall >> 24) % 12);
    l.Dreieck(x - 1, kBlickH - 8 - hoehe - 6, breite + 2, 6, kFeuer + 6 + stadt % 5);
    l.Rechteck(x + 3, kBlickH - 8 - hoehe / 2, 2, 3, kHolz + 2);
    x += breite + 2 + int(zufall >> 28);
  }
  if (piraten) {
    l.Rechteck(150, 2, 2, 30, kHolz + 2);
    l.Rechteck(152, 2, 20, 12, kGrau + 2);
  } else if (stadt % 3 != 1) {
    const int turm = 40 + stadt * 17 % 180;
    l.Rechteck(turm, 4, 10, kBlickH - 12, kGrau + 14);
    l.Dreieck(turm - 2, 0, 14, 8, kBlau + 6);
  }
  l.Rechteck(kFensterB - 40, kBlickH - 4, 40, 4, kGrau + 10);
  l.Rechteck(kFensterB - 6, kBlickH - 14, 4, 10, kGold + 20);
  l.Rechteck(kSprosseX, 0, kSprosseB, kBlickH, 0);
  return l;
}

// A figure at a table of a tavern picture, drawn in the hot spot given.
Leinwand Figur(const Klickflaeche& f, int rock, int hut) {
  Leinwand l(f.Breite, f.Hoehe, 0);
  const int mx = f.Breite / 2, kopf = std::max(6, f.Breite / 6);
  l.Dreieck(mx - kopf * 2, kopf * 2, kopf * 4, f.Hoehe - kopf * 2, rock);
  l.Rechteck(mx - kopf, kopf, kopf * 2, kopf + kopf / 2, kSand + 22);
  l.Rechteck(mx - kopf / 2, kopf + kopf / 2, 2, 2, 0x01);
  l.Rechteck(mx + kopf / 2 - 1, kopf + kopf / 2, 2, 2, 0x01);
  l.Rechteck(mx - kopf * 3 / 2, kopf - 2, kopf * 3, 3, hut);
  l.Rechteck(mx - kopf, 0, kopf * 2, kopf - 2, hut);
  return l;
}

// Frame 0 for TAVERNE.PIZ, 1 for TAVERNE2.PIZ, 2 for ALGITVRN.PIZ, each at
// the table's hot spot for it.
std::vector<uint8_t> Tavernenfigur(int eintrag, int rock, int hut) {
  std::vector<PlainBrush> bilder;
  for (int tabelle : {0, 2, 1}) {
    const Klickflaeche& f = TavernenKlickflaechen[tabelle][eintrag];
    bilder.push_back(AlsBrush(Figur(f, rock, hut), f.X, f.Y));
  }
  return PlainBrushsatzBytes(bilder);
}

// The guild master's frames by guild, at the hot spot of a tavern picture.
std::vector<uint8_t> Zunftmeister(int tabelle) {
  const Klickflaeche& f = TavernenKlickflaechen[tabelle][0];
  std::vector<PlainBrush> bilder;
  for (int zunft = 0; zunft < 5; ++zunft) bilder.push_back(AlsBrush(Figur(f, kGruen + 4 + 5 * zunft, kHolz + 2), f.X, f.Y));
  return PlainBrushsatzBytes(bilder);
}

}  // namespace

void ErzeugeAusblicke(Demo& demo) {
  if (!LadeLeinwandSchrift()) return;
  constexpr const char* blicke[13] = {"KAJHAMBG", "KAJEDINB", "KAJLONDN", "KAJANTWP", "KAJLEHAV",
                                      "KAJLAROC", "KAJBAYON", "KAJLACOR", "KAJLISSA", "KAJCADIC",
                                      "KAJBARCL", "KAJALGIR", "KAJPIRAT"};
  const std::array<uint8_t, 768> palette = DemoPalette();
  for (int stadt = 0; stadt < 13; ++stadt) {
    const std::string stamm = blicke[stadt];
    SchreibeBrush(demo, (stamm + ".BRU").c_str(), PlainBrushsatzBytes({AlsBrush(Kuestenblick(stadt), kFensterX, kBlickY)}));
    demo.Schreibe(std::string(kDemoBilder) + "\\" + stamm + ".PAL", std::vector<uint8_t>(palette.begin(), palette.end()));
  }
  SchreibeBrush(demo, "AEN_1FRE.BRU", Tavernenfigur(7, kBlau + 8, kHolz + 2));
  SchreibeBrush(demo, "AEP_1PIR.BRU", Tavernenfigur(6, kFeuer + 2, kGrau + 2));
  SchreibeBrush(demo, "ZMEISTTG.BRU", Zunftmeister(0));
  SchreibeBrush(demo, "ZMEISTTK.BRU", Zunftmeister(2));
}
