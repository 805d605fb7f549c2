/*
 * Settles a sea battle by chance from summed figures and leaves the result in the shared transfer
 * table and SchlachtAusgang. The player's entries are added up first, and both the chance of loss
 * and the right to capture come from that one snapshot, so ships lost on the way change neither.
 * Losses are drawn before captures, because a lost flagship decides how captures count. Screens
 * are reached through the two hooks, which lets the same calculation run with other displays.
 */
#include "battle/rechenschlacht.h"

#include <algorithm>
#include <cstdio>

#include "battle/uebergabe.h"
#include "engine/platform/vesa.h"
#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/szenenwechsel.h"

namespace {

// Anything that is no ship type counts as 0, which also keeps the index inside the table.
int32_t Mindestmannschaft(int typ) { return IstSchiffstyp(typ) ? Schiffstyp[typ].Mindestmannschaft : 0; }

// Sums the player's entries; the fight uses up part of each ship's shot.
Flottenwerte SummiereFlotte() {
  Flottenwerte w{};
  for (int i = 0; i < AnzahlSchiffsplaetze; ++i) {
    SchlachtEintrag& e = Schlachttabelle[i];
    if (e.Typ == KeinSchiff) continue;
    ++w.Schiffe;
    w.Mannschaft += e.Mannschaft;
    w.Mindestmannschaft += Mindestmannschaft(e.Typ);
    w.Kanonen += static_cast<int64_t>(e.KanonenA) + e.KanonenB;
    w.Kugeln += e.Kugeln;
    w.Handwaffen[0] += e.Handwaffen1;
    w.Handwaffen[1] += e.Handwaffen2;
    w.Handwaffen[2] += e.Handwaffen3;
    // The shot is summed above before this draw replaces it, so the odds rest on the stock before
    // the fight.
    if (e.Kugeln > 0) e.Kugeln = Zufall(e.Kugeln);
  }
  return w;
}

// A random enemy ship in a free entry.
void FuelleErbeutetesSchiff(SchlachtEintrag& e) {
  e.Reisezustand = static_cast<int8_t>(Zufall(40) + 60);
  const int t = Zufall(6);
  e.Typ = static_cast<int8_t>(t);
  e.Zustand = 0;
  e.Tonnage = Schiffstyp[t].Tonnage1558 + 1000 * Zufall(5);
  e.Flaggschiff = 0;
  e.Rumpf = Zufall(40) + 60;
  e.Takelage = Zufall(40) + 60;
  e.Seemeilen = 0;
  e.Kampfmarke = 0;
  e.Heimatland = static_cast<int8_t>(SchlachtVorgaben.Feindland);
  e.Ersatzkapitaene = 1;
  e.Mannschaftswert = 80;
  e.Moral = 80;
  e.Mannschaft = Schiffstyp[t].Mindestmannschaft;
  e.KanonenA = Zufall(2);
  e.KanonenB = Zufall(2);
  e.Kugeln = Zufall(40);
  e.Handwaffen1 = Zufall(40);
  e.Handwaffen2 = Zufall(40);
  e.Handwaffen3 = Zufall(40);
  SetzeText(e.Name, sizeof e.Name, Texttabelle.Lauf.Piratenschiffsname[Zufall(19)]);
}

// Copies the name, as a lost ship's entry is emptied while its message stays in the list.
Schiffsmeldung Meldung(bool erbeutet, const SchlachtEintrag& e) {
  Schiffsmeldung m{erbeutet, {}};
  SetzeText(m.Name, sizeof m.Name, e.Name);
  return m;
}

// The cabin, faded in, behind a message.
void ZeigeKajueteMitBlende() {
  AnzeigeVomAufrufer = 1;
  BlendeAus();
  BildschirmAus();
  LadeSzene(OrtKajuetenbild);
  BlendeAus();
  BildschirmAn();
  BlendeEin();
  AnzeigeVomAufrufer = 0;
}

// The text of the message, followed directly by the ship's name.
void ZeigeSchiffsmeldung(const Schiffsmeldung& m) {
  char text[300];
  std::snprintf(text, sizeof text, "%s%s", WG(m.Erbeutet ? 408 : 407), m.Name);
  ZeigeMeldung(text);
}

}  // namespace

// Later tests override earlier ones. With crew 50, minimum 40, 10 guns and 30 balls the chance is
// 30; with crew 40 it is 40, without guns 60, and without hand weapons too 80. Guns must be
// strictly fewer than balls, so 10 guns with 10 balls stay at 5.
int32_t Verlustchance(const Flottenwerte& w) {
  const bool schuss = w.Kanonen > 0 && w.Kanonen < w.Kugeln;
  const bool knapp = w.Mannschaft == w.Mindestmannschaft;
  const bool ohneHandwaffen = w.Handwaffen[0] == 0 && w.Handwaffen[1] == 0 && w.Handwaffen[2] == 0;
  int32_t l = 5;
  if (w.Mannschaft > w.Mindestmannschaft && schuss) l = 30;
  if (knapp && schuss) l = 40;
  if (knapp && w.Kanonen == 0) l = 60;
  if (knapp && w.Kanonen == 0 && ohneHandwaffen) l = 80;
  return l;
}

bool KannErbeuten(const Flottenwerte& w) {
  return w.Mannschaft > w.Mindestmannschaft && w.Kanonen > 4 && w.Kanonen < w.Kugeln;
}

std::vector<Schiffsmeldung> RechneSeeschlacht(const Rechenschlachtbilder& bilder) {
  std::vector<Schiffsmeldung> meldungen;
  const auto melde = [&](bool erbeutet, const SchlachtEintrag& e) {
    meldungen.push_back(Meldung(erbeutet, e));
    bilder.Meldung(meldungen.back());
  };
  const Flottenwerte w = SummiereFlotte();
  const int32_t chance = Verlustchance(w);
  int verloren = 0;
  bool flaggschiffVerloren = false;
  for (int i = 0; i < AnzahlSchiffsplaetze; ++i) {
    SchlachtEintrag& e = Schlachttabelle[i];
    if (e.Typ == KeinSchiff) continue;
    // The draw comes before the limit is tested, so each occupied entry uses a random number even
    // after two losses.
    if (Zufall(100) >= chance || verloren >= 2) continue;
    ++verloren;
    bilder.Kajuete();
    melde(false, e);
    if (e.Flaggschiff == 1) flaggschiffVerloren = true;
    LeereSchlachtEintrag(e, 0);
  }
  bool erbeutet = false;
  if (KannErbeuten(w)) {
    // One attempt for each ship counted before the losses, capped by the free entries' range; an
    // occupied entry uses up its attempt.
    const int versuche = std::min(w.Schiffe, AnzahlSchlachtEintraege - ErsteBeuteEintrag);
    for (int i = ErsteBeuteEintrag; i < ErsteBeuteEintrag + versuche; ++i) {
      SchlachtEintrag& e = Schlachttabelle[i];
      if (e.Typ != KeinSchiff || Zufall(100) >= 25) continue;
      bilder.Kajuete();
      FuelleErbeutetesSchiff(e);
      // After the flagship is lost a captured ship still enters the table but no longer sets the
      // outcome.
      if (!flaggschiffVerloren) erbeutet = true;
      melde(true, e);
      ZieheBeute(e, 4);
    }
  }
  // Both results are drawn first, then overruled: a capture gives 1, and a lost flagship outranks
  // it with 3 and 0.
  SchlachtAusgang.Ausgang = Zufall(3);
  if (erbeutet) SchlachtAusgang.Ausgang = 1;
  SchlachtAusgang.Zweitausgang = Zufall(3);
  if (flaggschiffVerloren) {
    SchlachtAusgang.Zweitausgang = 0;
    SchlachtAusgang.Ausgang = 3;
  }
  return meldungen;
}

void BerechneSeeschlacht() {
  Rechenschlachtbilder bilder;
  bilder.Kajuete = ZeigeKajueteMitBlende;
  bilder.Meldung = ZeigeSchiffsmeldung;
  RechneSeeschlacht(bilder);
  BlendeAus();
}
