#include "town/haendler.h"

#include <algorithm>

#include "game/welt.h"

Klickflaeche HaendlerKlickflaechen[4][HaendlerFlaechen] = {
    {{160, 415, 220, 60, 1}, {425, 170, 105, 310, 1}, {205, 190, 75, 145, 1},
     {0, 295, 100, 105, 1}, {426, 244, 88, 86, 1}, {464, 144, 46, 62, 1}},
    {{190, 305, 80, 35, 1}, {330, 235, 75, 235, 1}, {445, 190, 65, 145, 1},
     {0, 345, 110, 130, 1}, {142, 232, 66, 91, 1}, {464, 144, 46, 62, 1}},
    {{190, 230, 40, 35, 1}, {130, 135, 90, 90, 1}, {420, 360, 220, 120, 1},
     {250, 80, 95, 150, 1}, {142, 232, 66, 91, 0}, {464, 144, 46, 62, 0}},
    {{300, 250, 50, 60, 1}, {280, 170, 100, 80, 1}, {540, 170, 90, 160, 1},
     {20, 400, 330, 80, 1}, {142, 232, 66, 91, 0}, {464, 144, 46, 62, 0}},
};

int RechneWarenkreditAb(int spieler, int stadt, int32_t geldVorher, int32_t kredit) {
  if (spieler < 0 || spieler >= AnzahlMenschensitze || stadt < 0 || stadt >= AnzahlStaedte) return 0;
  WarenkreditSatz& k = Stadt[stadt].Warenkredit[spieler];
  SpielerSatz& p = Spieler[spieler];
  // What the book left of the credit goes back; a profit beyond it stays
  // the player's and never becomes a debt.
  const int32_t ungenutzt = p.Geld - geldVorher;
  if (ungenutzt > 0) {
    const int32_t zurueck = std::min(ungenutzt, kredit);
    k.Kreditrahmen = k.Kreditrahmen - zurueck;
    p.Geld = p.Geld - zurueck;
  }
  const int64_t zins = int64_t{k.Kreditrahmen} * k.Zinssatz / 100 * k.Kreditdauer / 360;
  k.Kreditrahmen = static_cast<int32_t>(k.Kreditrahmen + zins);
  if (k.Kreditrahmen > 0) return 133;
  if (k.Kreditrahmen == 0) {
    k.Aktiv = 0;
    k.Kreditrahmen = kredit;
    return 124;
  }
  return 0;
}
