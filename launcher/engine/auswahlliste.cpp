#include "launcher/engine/auswahlliste.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/graphics/auswahlzeilen.h"
#include "engine/graphics/font.h"
#include "launcher/engine/text.h"

Auswahlliste AuswahllisteAlt;

namespace {

void Baue(Auswahlliste& l) {
  l.textX = l.x + (l.nummeriert ? l.nummernBreite : 0);
  l.textBreite = l.breite - (l.nummeriert ? l.nummernBreite : 0);
  if (l.textBreite > 10) l.textBreite -= 6;
  std::fill(std::begin(l.zeileText), std::end(l.zeileText), nullptr);
  std::fill(std::begin(l.zeileEintrag), std::end(l.zeileEintrag), 0);
  l.zeilen = BrichAuswahlUm(l.texte, kAuswahlTexte, l.textBreite, l.zeileText, l.zeileEintrag, kAuswahlZeilen);
  int h = FontHoehe();
  for (int z = 0; z < kAuswahlZeilen; ++z) l.zeileY[z] = l.y + h + 1 + z * (h + 2);
}

void ZeichneZeile(const Auswahlliste& l, int z, int farbe) {
  // A line below the list's text only has its background restored.
  if (!l.zeileText[z]) {
    if (!l.wiederherstellen) return;
    if (l.nummeriert) SchreibeZeileAlt(l.zeileY[z], l.x, l.nummernBreite, "", 0, 1);
    SchreibeZeileAlt(l.zeileY[z], l.textX, l.textBreite, "", l.ausrichtung, 1);
    return;
  }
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
  // Departs: lines outside the table's 100 are not drawn, as they would be read from past it.
  for (int z = std::max(l.ersteSichtbare, 0); z < kAuswahlZeilen && z < l.ersteSichtbare + l.sichtbar; ++z)
    ZeichneZeile(l, z, farbe);
  SetzeFarbe(farbe);
}
