#include "launcher/engine/auswahlliste.h"

#include <cstdio>

#include "engine/graphics/font.h"
#include "launcher/engine/text.h"

Auswahlliste AuswahllisteAlt;

namespace {

void Baue(Auswahlliste& l) {
  l.zeilen = 0;
  l.textX = l.x + (l.nummeriert ? l.nummernBreite : 0);
  l.textBreite = l.breite - (l.nummeriert ? l.nummernBreite : 0);
  if (l.textBreite > 10) l.textBreite -= 6;
  int h = FontHoehe();
  for (int i = 0; i < kAuswahlTexte && l.texte[i]; ++i) {
    const char* rest = l.texte[i];
    while (*rest && l.zeilen < kAuswahlZeilen) {
      const int n = TextPasst(rest, l.textBreite);
      l.zeileText[l.zeilen] = rest;
      l.zeileEintrag[l.zeilen] = i;
      l.zeileY[l.zeilen] = l.y + h + 1 + l.zeilen * (h + 2);
      ++l.zeilen;
      // A word wider than the list ends its item with a line of its own,
      // which the text routine leaves empty.
      if (n == 0) break;
      rest += n;
      if (*rest == ' ') ++rest;
    }
  }
}

void ZeichneZeile(const Auswahlliste& l, int z, int farbe) {
  SetzeFarbe(l.zeileEintrag[z] == l.gewaehlt ? l.hervorhebung : farbe);
  bool ersteZeile = z == 0 || l.zeileEintrag[z - 1] != l.zeileEintrag[z];
  if (l.nummeriert && ersteZeile) {
    char nummer[16];
    std::snprintf(nummer, sizeof nummer, "%d.", l.zeileEintrag[z] + 1);
    SchreibeZeileAlt(l.zeileY[z], l.x, l.nummernBreite, nummer, 0, l.wiederherstellen);
  }
  if (l.umrandet)
    SchreibeZeileUmrandetAlt(l.zeileY[z], l.textX, l.textBreite, l.zeileText[z], l.ausrichtung, l.wiederherstellen,
                             l.umrandung);
  else
    SchreibeZeileAlt(l.zeileY[z], l.textX, l.textBreite, l.zeileText[z], l.ausrichtung, l.wiederherstellen);
}

}  // namespace

void ZeichneAuswahllisteAlt(int neuAufbauen) {
  Auswahlliste& l = AuswahllisteAlt;
  if (neuAufbauen) Baue(l);
  int farbe = HoleFarbe();
  for (int z = l.ersteSichtbare; z < l.zeilen && z < l.ersteSichtbare + l.sichtbar; ++z) {
    if (z >= 0) ZeichneZeile(l, z, farbe);
  }
  SetzeFarbe(farbe);
}
