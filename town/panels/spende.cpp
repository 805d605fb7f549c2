#include "town/panels/spende.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/dialog.h"
#include "regeln/matrosen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/klickflaechen.h"
#include "oberflaeche/seitenschrift.h"
#include "town/panels/schieberegler.h"

namespace {

constexpr Klickflaeche Spenden = {370, 160, 60, 60, 1};
constexpr Klickflaeche Ablehnen = {370, 280, 60, 60, 1};

void Hinweis(int y, const char* text) {
  SetzeFarbe(1);
  SeitenTextUmrandet(y, 300, 200, text);
}

void SpieleAnimation(const char* name) {
  Brushsatz* bilder = LoadBrush(name);
  for (int n = 0; n < 12 && bilder != nullptr; ++n) {
    MausAus();
    ZeichneAmOrt(bilder, n);
    MausAn();
    WarteBild(8);
  }
  FreeBrush(bilder);
}

// The slider of the gift; the gift taken, or -1 for the right button; the
// last value shown goes out through zuletzt.
int32_t WaehleSpende(int32_t geld, int32_t& zuletzt) {
  WarteMausLos();
  char text[80];
  zuletzt = 0;
  const int tasten = FolgeMausX([&](int x) {
    zuletzt = SpendeBeiMaus(geld, x);
    std::snprintf(text, sizeof text, "%d %s", zuletzt, Texttabelle.Lauf.Pfund);
    Hinweis(160, text);
  });
  return tasten == 1 ? zuletzt : -1;
}

}  // namespace

int HoleAnteilsindex(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return 0;
  const int8_t* k = Stadt[stadt].Konfession;
  return (k[0] < k[1] ? 1 : 0) + (k[1] < k[2] ? 1 : 0);
}

int32_t SpendeBeiMaus(int32_t geld, int mausX) {
  // Departs: a debt gives 0, as the whole cash at the right edge would be a negative gift that pays the player.
  const int32_t c = std::max(geld, 0);
  // Departs: the pointer's last column gives the whole cash, as the pointer never reaches x 640 and nobody could give all he has (nor anything with less than 640).
  if (mausX >= LetzteMausspalte) return c;
  return std::max<int32_t>(0, c / 640 * mausX / 100 * 100);
}

void Spende(int stadt, int spieler, int32_t betrag) {
  if (betrag <= 0) return;
  int32_t einheiten = betrag < 1000 ? 1 : std::min(betrag / 1000, 500);
  Spieler[spieler].Geld = Spieler[spieler].Geld - betrag;
  const int art = HoleAnteilsindex(stadt);
  for (int t = 0; t < AnzahlStaedte; ++t) {
    if (HoleAnteilsindex(t) == art) Stadt[t].AnsehenStadt[spieler] = Stadt[t].AnsehenStadt[spieler] + 2 * einheiten;
  }
}

void ZeigeSpendenDialog(int stadt, int spieler) {
  if (stadt < 0 || stadt >= AnzahlStaedte || spieler < 0 || spieler >= AnzahlSpieler) return;
  const int32_t geld = Spieler[spieler].Geld;
  Brushsatz* schmuck[3] = {LoadBrush("spendbr1.bru"), LoadBrush("spendbr2.bru"), LoadBrush("spendbr3.bru")};
  AnzeigeVomAufrufer = 1;
  BildschirmAus();
  LadeSzene(OrtTafel);
  for (Brushsatz* s : schmuck) ZeichneAmOrt(s, 0);
  const int f = FontHoehe();
  SetzeFarbe(1);
  SchreibeZeileUmrandet(2 * f + 3 * (f + 2), 240, 360, WG(183), 1, 1, 0);
  AnzeigeVomAufrufer = 0;
  BildschirmAn();
  bool ueberSpende = false, ueberAblehnen = false, fertig = false;
  while (!fertig) {
    ZeigeMauskoordinaten(0);
    ZeigeStatusLeiste();
    if (MausUeber(Spenden) != ueberSpende) {
      ueberSpende = !ueberSpende;
      Hinweis(160 - f - 2, ueberSpende ? WG(184) : " ");
    }
    if (MausUeber(Ablehnen) != ueberAblehnen) {
      ueberAblehnen = !ueberAblehnen;
      Hinweis(280, ueberAblehnen ? WG(213) : " ");
    }
    const int tasten = MausAbfrage();
    if (tasten == 1 && ueberSpende) {
      int32_t zuletzt = 0;
      Spende(stadt, spieler, WaehleSpende(geld, zuletzt));
      if (zuletzt > 0) SpieleAnimation("spendenj.aan");
      fertig = true;
    } else if (tasten == 1 && ueberAblehnen) {
      SpieleAnimation("spendenn.aan");
      fertig = true;
    }
    if ((tasten & 2) != 0) fertig = true;
  }
  for (Brushsatz* s : schmuck) FreeBrush(s);
  // Departs: the page returns once the buttons are up, as the click that left it would act in the church (the right one leaves it too).
  WarteMausLos();
  LadeKirchenbild(stadt);
}
