#include "town/piratenlog.h"

#include <cstdio>

#include "welt/kampfberichte.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/questzustand.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/ortstabelle.h"

void ZeigePiratenlogbuch(int spieler) {
  const int farbe = HoleFarbe();
  SetzeFarbe(0);
  // Loaded while the opening click is still held.
  LadeSzene(OrtPiratenlog);
  MausAus();
  char text[120];
  std::snprintf(text, sizeof text, "- %s -", WG(171));
  SchreibeZeile(10 + FontHoehe() + 3, 250, 200, text, 0, 1);
  std::snprintf(text, sizeof text, "- %s -", Texttabelle.Lauf.Karte);
  SetzeFarbe(1);
  SchreibeZeileUmrandet(440, 60, 160, text, 1, 1, 0);
  SetzeFarbe(0);
  SetzeFont(Zweitschrift);
  const int l = FontHoehe() + 3;
  if (spieler >= 0 && spieler < 4) {
    for (int z = 0; z < Kampfberichtszeilen; ++z) {
      char zeile[101];
      std::snprintf(zeile, sizeof zeile, "%.*s", 99, Kampfbuch[spieler][z]);
      SchreibeZeile(10 + (12 + z) * l, 90, 500, zeile[0] != '\0' ? zeile : " ", 0, 1);
    }
  }
  MausAn();
  // Departs: the opening click is let go first, as the page would close at once while it is held.
  while (MausAbfrage() != 0) ZeigeStatusLeiste();
  while (MausAbfrage() == 0) ZeigeStatusLeiste();
  if (MausImRechteck(0, 390, 460, 90) == 1) {
    QuestZustand.Ortscode = OrtSeekarte;
    QuestZustand.Ortswechsel = 1;
  }
  SetzeFarbe(farbe);
  SetzeFont(Hauptschrift);
}
