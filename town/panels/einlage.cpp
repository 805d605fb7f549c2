#include "town/panels/einlage.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/knopf.h"
#include "regeln/matrosen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/seitenschrift.h"
#include "town/panels/schieberegler.h"

namespace {

constexpr int KnopfY = 370;

void Zeichne(const Knopf& k) {
  SetzeFarbe(k.Hell ? 2 : 1);
  SeitenTextUmrandet(k.Y, k.X, k.Breite, k.Text);
}

void ZeichneTafel(int stadt, int spieler, int q) {
  const StadtSatz& s = Stadt[stadt];
  const auto& t = Texttabelle.Lauf;
  const int f = FontHoehe(), l = f + 2;
  char text[200];
  SetzeFarbe(1);
  SeitenTextUmrandet(2 * f + 2 * l, 30, 580, WG(175));
  std::snprintf(text, sizeof text, "%d. %s %d", q + 1, WG(176), SpielDatum.Jahr);
  SeitenTextUmrandet(2 * f + 4 * l, 30, 580, text);
  SetzeFont(Zweitschrift);
  std::snprintf(text, sizeof text, "%s : %d %s", WG(177), FreieAnleihe(stadt, q), t.Pfund);
  SeitenTextUmrandet(2 * f + 6 * l, 30, 580, text);
  std::snprintf(text, sizeof text, "%d %% %s", s.AnleiheZins[q], WG(178));
  SeitenTextUmrandet(2 * f + 7 * l, 30, 580, text);
  std::snprintf(text, sizeof text, "%s :", WG(179));
  SeitenTextUmrandet(2 * f + 10 * l, 20, 300, text);
  std::snprintf(text, sizeof text, "%d %s", s.AnleiheEinlage[q][spieler], t.Pfund);
  SeitenTextUmrandet(2 * f + 11 * l, 20, 300, text);
  std::snprintf(text, sizeof text, "%s :", WG(180));
  SeitenTextUmrandet(2 * f + 10 * l, 320, 300, text);
  std::snprintf(text, sizeof text, "%d %s", s.AnleiheGuthaben[spieler], t.Pfund);
  SeitenTextUmrandet(2 * f + 11 * l, 320, 300, text);
  SetzeFont(Grundschrift);
}

// The deposit slider: the amount taken, or -1 for the right button.
int32_t WaehleEinlage(int32_t angebot) {
  WarteMausLos();
  int32_t wert = 0;
  char text[40];
  const int tasten = FolgeMausX([&](int x) {
    wert = EinlageBeiMausX(angebot, x);
    std::snprintf(text, sizeof text, "%d", wert);
    SetzeFarbe(1);
    SeitenTextUmrandet(320, 170, 300, text);
  });
  return tasten == 1 ? wert : -1;
}

}  // namespace

int Quartal(int monat) { return std::clamp(monat, 0, 11) / 3; }

int32_t FreieAnleihe(int stadt, int q) {
  const StadtSatz& s = Stadt[stadt];
  int64_t frei = s.AnleiheBedarf[q];
  for (int p = 0; p < AnzahlMenschensitze; ++p) frei -= s.AnleiheEinlage[q][p];
  return Begrenzt(frei);
}

int32_t Anleiheangebot(int stadt, int spieler, int q) {
  // Departs: a debt offers 0, as the whole cash at the right edge would be a negative deposit that pays the player (and a quarter over its limit, left open, offers 0 too).
  return std::max(std::min(FreieAnleihe(stadt, q), +Spieler[spieler].Geld), 0);
}

int32_t EinlageBeiMausX(int32_t angebot, int mausX) {
  // Departs: the pointer's last column gives the whole offer, as the pointer never reaches x 640 and the whole offer could never be deposited.
  if (mausX >= LetzteMausspalte) return angebot;
  return std::max(Schieberwert(angebot, mausX, 0, 640) / 1000 * 1000, 0);
}

void ZahleEin(int stadt, int spieler, int q, int32_t betrag) {
  if (betrag <= 0) return;
  StadtSatz& s = Stadt[stadt];
  const int32_t einheiten = betrag < 1000 ? 1 : betrag / 1000;
  // Departs: the cap is at least 0, as a quarter's deposits past 500,000 would make a deposit lower the standing.
  const int32_t hoechstens = std::max(2 * (500 - s.AnleiheEinlage[q][spieler] / 1000), 0);
  s.AnsehenStadt[spieler] = s.AnsehenStadt[spieler] + std::min(2 * einheiten, hoechstens);
  Spieler[spieler].Geld = Spieler[spieler].Geld - betrag;
  // Departs: the quarter's deposits are held at the top of 32 bits, as a save's total near it would overflow and turn negative.
  s.AnleiheEinlage[q][spieler] = Begrenzt(int64_t{s.AnleiheEinlage[q][spieler]} + betrag);
}

void HebeAb(int stadt, int spieler) {
  StadtSatz& s = Stadt[stadt];
  const int32_t guthaben = s.AnleiheGuthaben[spieler];
  s.AnsehenStadt[spieler] = s.AnsehenStadt[spieler] - 2 * (guthaben / 1000) + 2 * Zufall(10);
  Spieler[spieler].Geld = Begrenzt(int64_t{Spieler[spieler].Geld} + guthaben);
  s.AnleiheGuthaben[spieler] = 0;
}

void ZeigeRathausPanel(int stadt, int spieler) {
  if (stadt < 0 || stadt >= AnzahlStaedte || spieler < 0 || spieler >= AnzahlMenschensitze) return;
  const int q = Quartal(SpielDatum.Monat);
  WarteMausLos();
  LadeSzene(OrtTafel);
  ZeichneTafel(stadt, spieler, q);
  Knopf einzahlen{.Text = WG(181), .X = 20, .Y = KnopfY, .Breite = 300};
  Knopf abheben{.Text = WG(182), .X = 320, .Y = KnopfY, .Breite = 250};
  Zeichne(einzahlen);
  Zeichne(abheben);
  bool fertig = false;
  while (!fertig) {
    ZeigeStatusLeiste();
    ZeigeMauskoordinaten(0);
    SetzeFont(Grundschrift);
    for (Knopf* k : {&einzahlen, &abheben}) PruefeKnopf(*k, Zeichne);
    const int tasten = MausAbfrage();
    if ((tasten & 2) != 0) break;
    if (tasten != 1) continue;
    if (einzahlen.Hell) {
      const int32_t betrag = WaehleEinlage(Anleiheangebot(stadt, spieler, q));
      if (betrag >= 0) ZahleEin(stadt, spieler, q, betrag);
      fertig = true;
    } else if (abheben.Hell && Stadt[stadt].AnleiheGuthaben[spieler] > 0) {
      uint8_t antwort = 0;
      FrageJaNein(WG(306), &antwort);
      SetzeFarbe(0);
      if (antwort == 1) {
        HebeAb(stadt, spieler);
        fertig = true;
      }
    }
  }
  WarteMausLos();
  LadeRathausSzene(stadt);
}
