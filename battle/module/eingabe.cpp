// Player input: player 1 steers his flagship and commands his fleet with
// the mouse, player 2 with the keyboard; both charge and fire their
// flagship's broadsides, open the order menu for their other ships and pick
// targets and go-to points. Some keys act without a player 2 (slow motion,
// pause, zoom).
#include <algorithm>

#include "battle/module/seeschlacht.h"
#include "battle/objects/kugel.h"
#include "battle/uebergabe.h"
#include "battle/objects/schlachttastatur.h"
#include "engine/platform/maus.h"
#include "engine/platform/tastatur.h"

namespace {

constexpr int kVoll = 24;
constexpr int kMenueBreite = 180, kZeilenhoehe = 17, kMenueOben = 31;

// A screen point of the current view as a map point.
int Kartenpunkt(int bildschirm, int scroll, int ansicht) {
  return ansicht >= kUebersichtZoom ? bildschirm : BildschirmZuKarte(bildschirm, scroll, ansicht);
}

bool InSegelfeld() { return MausImRechteck(40, 450, 100, 20); }

}  // namespace

// The frames stand until 'p' again; the battle clock runs on.
void SchlachtPause() {
  while (HoleTaste() != 'p') {
    LeereTastaturpuffer();
    MausAbfrage();
  }
  LeereTastaturpuffer();
}

// ---------------------------------------------------------------- broadsides

void Seeschlacht::FeuereLadung(Breitseitenladung& b, Schiff& flaggschiff, const Steuerung& s, int seite) {
  Kugel* kugel = seite == kLinks ? flaggschiff.FireBreitseiteLinks(s.zielwert, b.ladung, s.feuermodus)
                                 : flaggschiff.FireBreitseiteRechts(s.zielwert, b.ladung, s.feuermodus);
  if (kugel) AddSchiff(kugel, -1, 0);
  b.laedt = 0;
}

// The charge grows by 2 a frame and fires by itself when full.
void Seeschlacht::LadeBreitseite(Breitseitenladung& b, Schiff& flaggschiff, const Steuerung& s, int seite) {
  if (!b.laedt) return;
  if (b.ladung < kVoll) {
    b.ladung += 2;
  } else {
    FeuereLadung(b, flaggschiff, s, seite);
  }
}

// ---------------------------------------------------------------- orders

// The menu opens at the ship's place on the screen with its order chosen;
// a go-to still pending for the last ship is dropped.
void Seeschlacht::OeffneMenue(Steuerung& s, Schiff& schiff) {
  const int zoom = std::min(Ansicht, 3);
  s.menueOffen = 1;
  // Departs: a go-to still pending is dropped, as with it the mouse menu never closes and the key cursor would move the new ship.
  s.fahrtziel = 0;
  s.menueSchiff = &schiff;
  s.menueX = std::clamp(KarteZuBildschirm(schiff.X(), ScrollX, zoom), 5, 410);
  s.menueY = std::clamp(KarteZuBildschirm(schiff.Y(), ScrollY, zoom), 5, 285);
  s.zeile = std::clamp(schiff.GetBefehl(), 0, 8);
  schiff.DrawAuswahlrahmen(1);
}

// The chosen row becomes the ship's order and its follow-up.
void Seeschlacht::GibBefehl(Steuerung& s, const Schlachtseite& seite) {
  s.menueOffen = 0;
  Schiff* schiff = s.menueSchiff;
  if (!schiff) return;
  schiff->SetBefehl(s.zeile);
  switch (s.zeile) {
    case BefehlAngriff:
    case BefehlAngriffNah:
    case BefehlAngriff2:
      s.zielwahl = 1;
      s.kandidat = nullptr;
      break;
    case BefehlFahrtziel:
      s.fahrtziel = 1;
      if (&s == &Steuer2) SetzeFahrtzielCursor(s, *schiff);
      break;
    case BefehlBleiben:
      schiff->SetFahrtziel(schiff->X(), schiff->Y());
      break;
    case BefehlFolgen:
      if (Schiff* f = FlaggschiffVon(seite)) schiff->SetFahrtziel(f->X(), f->Y());
      break;
    case BefehlVerlassen:
      schiff->VerlasseSchlacht();
      break;
    default:
      break;
  }
}

// The keyboard's go-to cursor starts at the ship's go-to point on screen,
// or in the middle.
void Seeschlacht::SetzeFahrtzielCursor(Steuerung& s, const Schiff& schiff) {
  int fx = 0, fy = 0;
  const int zoom = std::min(Ansicht, 3);
  const bool hat = schiff.GetFahrtziel(fx, fy);
  const int x = KarteZuBildschirm(fx, ScrollX, zoom), y = KarteZuBildschirm(fy, ScrollY, zoom);
  const bool sichtbar = hat && x >= 6 && x <= 629 && y >= 16 && y <= 474;
  s.menueX = sichtbar ? x : 320;
  s.menueY = sichtbar ? y : 240;
}

// ---------------------------------------------------------------- the mouse

// The right button away from the own flagship: the buttons of the status
// display, the order menu, and the pending go-to or target pick.
int Seeschlacht::MausMenue(Schiff& flaggschiff, int mx, int my) {
  Steuerung& s = Steuer1;
  if (!s.menueOffen) {
    if (InSegelfeld()) {
      flaggschiff.ReduceSegel();
      return 0;
    }
    if (MausImRechteck(50, 380, 50, 75)) return 2;
    if (MausImRechteck(30, 405, 20, 35)) {
      if (Ansicht < 3 && Blende == 0) {
        ++Ansicht;
        ZoomeAus();
      }
      return 0;
    }
    if (MausImRechteck(105, 405, 20, 40)) {
      if (Ansicht > 0 && Blende == 0) {
        --Ansicht;
        ZoomeEin();
      }
      return 0;
    }
    for (Schiff* schiff : Flotten[Spieler1.flotte]) {
      if (schiff == &flaggschiff || !schiff->IsEinsatzbereit() || schiff->IsFreigegeben() ||
          !schiff->IsPunktImObjekt(mx, my)) {
        continue;
      }
      s.zielwahl = 0;
      OeffneMenue(s, *schiff);
      break;
    }
  }
  if (s.menueOffen) {
    const int x = MausX(), y = MausY();
    s.zeileGueltig = x > s.menueX && x < s.menueX + kMenueBreite && y > s.menueY + kMenueOben &&
                     y < s.menueY + kMenueOben + 153;
    if (s.zeileGueltig) s.zeile = (y - kMenueOben - s.menueY) / kZeilenhoehe;
  }
  if (s.fahrtziel && !s.menueOffen) {
    if (s.menueSchiff) s.menueSchiff->SetFahrtziel(mx, my);
    s.fahrtziel = 0;
  }
  if (s.zielwahl) {
    for (Schiff* schiff : SchiffListe) {
      if (schiff == &flaggschiff || schiff->GetFlotte() == Spieler1.flotte || !schiff->IsPunktImObjekt(mx, my)) {
        continue;
      }
      schiff->DrawAuswahlrahmen(5);
      if (s.menueSchiff) s.menueSchiff->SetZiel(schiff);
      s.zielwahl = 0;
      break;
    }
  }
  return 0;
}

int Seeschlacht::UpdateMausSteuerung() {
  if (Spieler1.flotte < 0) {
    MausAbfrage();
    return 0;
  }
  Schiff* f = FlaggschiffVon(Spieler1);
  if (!f) return 0;
  Steuerung& s = Steuer1;
  const int mx = Kartenpunkt(MausX(), ScrollX, Ansicht), my = Kartenpunkt(MausY(), ScrollY, Ansicht);
  if (PruefeMausWiederholung(MausLinks)) {
    if (f->IsPunktImObjekt(mx, my)) {
      MausAbfrage();
      f->DrawAuswahlrahmen(5);
      return 2;
    }
    for (Schiff* schiff : SchiffListe) {
      if (schiff == f || !schiff->IsPunktImObjekt(mx, my)) continue;
      schiff->DrawAuswahlrahmen(5);
      schiff->ShowSchiffInfo(MausX(), MausY());
      while (MausAbfrage() != 0) {
      }
      schiff->CloseSchiffInfo();
      break;
    }
    while (MausAbfrage() != 0) {
    }
    return 0;
  }
  const int knoepfe = MausAbfrage();
  const bool aufFlaggschiff = f->IsPunktImObjekt(mx, my);
  if (knoepfe == MausLinks || (knoepfe == MausRechts && aufFlaggschiff)) {
    if (!aufFlaggschiff) {
      if (InSegelfeld()) {
        f->IncreaseSegel();
      } else {
        f->SteuereZu(mx, my);
      }
      return 0;
    }
    const int seite = knoepfe == MausLinks ? kLinks : kRechts;
    Breitseitenladung& b = seite == kLinks ? s.links : s.rechts;
    const char bereit = seite == kLinks ? f->GetLadestatusLinks() : f->GetLadestatusRechts();
    // Counted after the test: the sixth held frame starts the charge.
    if (!b.laedt && bereit == 'R' && Haltezaehler++ > 4) {
      Haltezaehler = 0;
      b.laedt = 1;
      b.ladung = 0;
    }
    LadeBreitseite(b, *f, s, seite);
    return 0;
  }
  if (knoepfe == MausRechts) return MausMenue(*f, mx, my);
  Haltezaehler = 0;
  if (s.links.laedt) FeuereLadung(s.links, *f, s, kLinks);
  if (s.rechts.laedt) FeuereLadung(s.rechts, *f, s, kRechts);
  if (s.menueOffen && !s.fahrtziel) {
    s.menueOffen = 0;
    if (s.zeileGueltig) GibBefehl(s, Spieler1);
  }
  return 0;
}

// ---------------------------------------------------------------- the keyboard

// The next ship of player 2's fleet on screen, from the order cursor on.
void Seeschlacht::TastenMenue() {
  Steuerung& s = Steuer2;
  const Schiffliste& flotte = Flotten[Spieler2.flotte];
  Schiff* flaggschiff = FlaggschiffVon(Spieler2);
  for (;;) {
    if (Auftragscursor >= static_cast<int>(flotte.size())) {
      Auftragscursor = 0;
      s.menueOffen = 0;
      return;
    }
    Schiff* schiff = flotte[static_cast<size_t>(Auftragscursor++)];
    if (schiff != flaggschiff && schiff->IsWaehlbarSichtbar()) {
      OeffneMenue(s, *schiff);
      return;
    }
  }
}

// The next target candidate: not player 2's, on screen; at most once round
// the list.
int Seeschlacht::WaehleKandidat(int weiter) {
  Steuerung& s = Steuer2;
  if (weiter && !SchiffListe.empty()) {
    const int n = static_cast<int>(SchiffListe.size());
    for (int i = 0; i < n; ++i) {
      Auftragscursor = (Auftragscursor + 1) % n;
      Schiff* schiff = SchiffListe[static_cast<size_t>(Auftragscursor)];
      if (schiff != FlaggschiffVon(Spieler2) && schiff->GetFlotte() != Spieler2.flotte &&
          schiff->IsWaehlbarSichtbar()) {
        s.kandidat = schiff;
        break;
      }
    }
  }
  if (s.kandidat) s.kandidat->DrawAuswahlrahmen(5);
  return 0;
}

// The info window of the next ship on screen until a key is pressed.
void Seeschlacht::Tasteninfo() {
  if (SchiffListe.empty()) return;
  Steuerung& s = Steuer2;
  Schiff* eigenes = FlaggschiffVon(Spieler2);
  const auto weiter = [&] {
    s.infoCursor = (s.infoCursor + 1) % static_cast<int>(SchiffListe.size());
    return SchiffListe[static_cast<size_t>(s.infoCursor)];
  };
  Schiff* schiff = weiter();
  if (!schiff->IsWaehlbarSichtbar() || schiff == eigenes) schiff = weiter();
  if (!schiff->IsWaehlbarSichtbar() || schiff == eigenes) return;
  schiff->DrawAuswahlrahmen(5);
  int x = 0, y = 0;
  schiff->GetBildschirmPunkt(x, y);
  schiff->ShowSchiffInfo(x, y);
  for (int taste = 0; taste == 0 || taste == ' ';) {
    MausAbfrage();
    taste = HoleTaste();
  }
  schiff->CloseSchiffInfo();
}

// Enter: the menu's order, the candidate as target, or the go-to point
// under the cursor.
void Seeschlacht::TastenEnter() {
  Steuerung& s = Steuer2;
  if (s.menueOffen) {
    GibBefehl(s, Spieler2);
  } else if (s.zielwahl) {
    if (s.kandidat) {
      s.kandidat->DrawAuswahlrahmen(5);
      if (s.menueSchiff) s.menueSchiff->SetZiel(s.kandidat);
    }
    s.zielwahl = 0;
    Auftragscursor = 0;
  } else if (s.fahrtziel) {
    int x = s.menueX, y = s.menueY;
    if (Ansicht < 4) {
      x = ScrollX + (s.menueX + 2) * 256000 / (2560 - 640 * Ansicht) / 100;
      y = ScrollY + (s.menueY + 2) * 256000 / (2560 - 640 * Ansicht) / 100;
    }
    if (s.menueSchiff) s.menueSchiff->SetFahrtziel(x, y);
    s.fahrtziel = 0;
  }
}

// '7' and '9': a charging side fires at once, else a loaded side starts
// charging while neither side charges.
void Seeschlacht::TastenBreitseite(Schiff& f, int seite) {
  Steuerung& s = Steuer2;
  Breitseitenladung& b = seite == kLinks ? s.links : s.rechts;
  if (b.laedt) {
    FeuereLadung(b, f, s, seite);
    return;
  }
  const char bereit = seite == kLinks ? f.GetLadestatusLinks() : f.GetLadestatusRechts();
  if (!s.links.laedt && !s.rechts.laedt && bereit == 'R') {
    b.laedt = 1;
    b.ladung = 0;
  }
}

// The keys of player 2's table (the first case that applies); true when
// '8' or '2' asked for the next target candidate.
bool Seeschlacht::Spielertaste(int taste, Schiff& f) {
  Steuerung& s = Steuer2;
  const auto cursor = [&s](int dx, int dy) {
    if (!s.fahrtziel) return false;
    s.menueX = std::clamp(s.menueX + dx, 5, 630);
    s.menueY = std::clamp(s.menueY + dy, 15, 475);
    return true;
  };
  switch (taste) {
    case '6':
      if (!cursor(12, 0)) f.DreheRechts();
      break;
    case '4':
      if (!cursor(-12, 0)) f.DreheLinks();
      break;
    case '5':
      if (!s.zielwahl) TastenMenue();
      break;
    case '8':
    case '2':
      if (s.menueOffen) {
        s.zeile = (s.zeile + (taste == '8' ? 8 : 1)) % 9;
      } else if (!cursor(0, taste == '8' ? -12 : 12)) {
        return s.zielwahl != 0;
      }
      break;
    case kEnter:
      TastenEnter();
      break;
    case '1':
      cursor(-12, 12);
      break;
    case '3':
      cursor(12, 12);
      break;
    case '7':
      if (!cursor(-12, -12)) TastenBreitseite(f, kLinks);
      break;
    case '9':
      if (!cursor(12, -12)) TastenBreitseite(f, kRechts);
      break;
    case '-':
      f.ReduceSegel();
      break;
    case '+':
      f.IncreaseSegel();
      break;
    case ',':
      Tasteninfo();
      break;
    default:
      break;
  }
  return false;
}

int Seeschlacht::UpdateTastaturSteuerung() {
  Steuerung& s = Steuer2;
  Schiff* f = FlaggschiffVon(Spieler2);
  if (f) {
    LadeBreitseite(s.links, *f, s, kLinks);
    LadeBreitseite(s.rechts, *f, s, kRechts);
  }
  const int taste = HoleTaste();
  LeereTastaturpuffer();
  bool naechsterKandidat = false;
  switch (taste) {
    case 'y':
    case 'x':
      for (SchlachtObjekt* o : Objekte) o->SetZeitfaktor(taste == 'y' ? 2 : 1);
      break;
    case '/':
      if (Ansicht < 3 && Blende == 0) {
        ++Ansicht;
        ZoomeAus();
      }
      break;
    case '*':
      if (Ansicht > 0 && Blende == 0) {
        --Ansicht;
        ZoomeEin();
      }
      break;
    case 'p':
      SchlachtPause();
      break;
    default:
      if (f) naechsterKandidat = Spielertaste(taste, *f);
      break;
  }
  if (s.zielwahl) WaehleKandidat(naechsterKandidat);
  return f && taste == '0' ? 2 : -1;
}
