// Computer ship navigation: the steering of every ship that no player
// steers directly. Per call a ship may steer round land or ships ahead,
// swerve from another ship that comes close (to port or to starboard by a
// fixed rule over the two headings), take a small random detour, or steer
// for the steering point its course keeping chose. Every chosen point is
// first checked against land and other ships.
#include <algorithm>
#include <cstdlib>

#include "battle/landmaske.h"
#include "battle/ships/schiff.h"
#include "host/host.h"

namespace {

constexpr int kUmwegVersuche = 50, kAusweichVersuche = 10, kAusweichTakt = 10;
constexpr int kKiel = 150;

// The sector (octant of the heading) as a signed byte: none is -1.
int Sektor(const SchlachtObjekt& s) { return static_cast<int8_t>(s.GetOktant()); }

bool Wasser(int x, int y) { return IstWasser(x * 25 / 100, y * 25 / 100) != 0; }

int Streuung(int breite) { return host::rand() % breite - breite / 2; }

}  // namespace

// Land within 250 units along the line towards the point (also past it);
// the own position alone when the point is the own position.
int Schiff::IsLandAufKurs(int zx, int zy) const {
  const int dx = zx - x_, dy = zy - y_;
  const int m = std::max(std::abs(dx), std::abs(dy));
  if (m == 0) return !Wasser(x_, y_);
  const int sx = static_cast<int>(static_cast<double>(dx) / m * 10000.0);
  const int sy = static_cast<int>(static_cast<double>(dy) / m * 10000.0);
  int ax = sx, ay = sy, wx = x_, wy = y_;
  const auto schritt = [](int& akku, int& pos) {
    if (std::abs(akku) <= kKursEins) return;
    const int r = akku > 0 ? 1 : -1;
    pos += 2 * r;
    akku -= r * kKursEins;
  };
  for (int i = 0; i < KampfTabelle[schwierigkeit_].landblick; ++i) {
    for (int j = 0; j < 5; ++j) {
      ax += sx;
      schritt(ax, wx);
      ay += sy;
      schritt(ay, wy);
    }
    if (!Wasser(wx, wy)) return 1;
  }
  return 0;
}

// Beyond the map's edge lies open sea, not land: a ship sailing out of the
// battle (leaving, or a flagship running away) does not strand there.
int Schiff::IsLandNahe(int groesse) const {
  const int halb = groesse / 2;
  for (int y = y_ - halb; y < y_ + halb; y += 10) {
    for (int x = x_ - halb; x < x_ + halb; x += 10) {
      // Departs: the area beyond the map counts as sea, as ships leaving the map would strand on its edge.
      const bool aufKarte = x >= 0 && x < kKarteBreite && y >= 0 && y < kKarteHoehe;
      if (aufKarte && !Wasser(x, y)) return 1;
    }
  }
  return 0;
}

// Another ship near enough lies across the way when the segment to the
// point crosses its keel line.
int Schiff::IsSchiffImWeg(int zx, int zy, const Schiffliste& schiffe) {
  const int reichweite = KampfTabelle[schwierigkeit_].ausweichen * 19 / 10;
  for (auto it = schiffe.rbegin(); it != schiffe.rend(); ++it) {
    Schiff* o = *it;
    if (o == this || !IsPunktVoraus(o->X(), o->Y(), reichweite)) continue;
    Punkt heck, bug;
    o->GetHeckpunkt(heck.x, heck.y, kKiel);
    o->GetBugpunkt(bug.x, bug.y, kKiel + host::rand() % 50);
    if (SchneidenSich({x_, y_}, {zx, zy}, heck, bug)) return 1;
  }
  return 0;
}

int Schiff::IsFrei(int px, int py, const Schiffliste& schiffe) {
  return !IsSchiffImWeg(px, py, schiffe) && !IsLandAufKurs(px, py);
}

// A turn point ahead to starboard or port, scattered.
void Schiff::Kurvenziel(int& px, int& py, int streuung, bool rechts) const {
  if (rechts) {
    GetPunktVorausRechts(px, py);
  } else {
    GetPunktVorausLinks(px, py);
  }
  px += Streuung(streuung);
  py += Streuung(streuung);
}

// A detour over the turning circle of a random side: the first of 50
// points that is free (of land only, or of land and ships).
int Schiff::Umweg(const Schiffliste& schiffe, bool mitSchiffen) {
  const bool rechts = host::rand() % 2 == 1;
  int n = host::rand() % 360;
  for (int i = 0; i < kUmwegVersuche; ++i, n += 2) {
    int px = 0, py = 0;
    if (rechts) {
      GetKurvenpunktRechts(px, py, n);
    } else {
      GetKurvenpunktLinks(px, py, n);
    }
    px += Streuung(200);
    py += Streuung(200);
    const bool frei = mitSchiffen ? IsFrei(px, py, schiffe) : !IsLandAufKurs(px, py);
    if (frei) {
      SteuereZu(px, py);
      return 1;
    }
  }
  return 0;
}

// Whether the swerve rule applies to the point P, and to which side: 1
// starboard, -1 port, 0 the rule does not apply.
int Schiff::Drehregel(Schiff& anderes, int r, int k, int px, int py) const {
  const int ax = std::abs(x_ - px), ay = std::abs(y_ - py);
  const bool steil = ax < ay;
  bool gilt = false;
  if (px >= x_ && py <= y_) {
    gilt = steil ? k == 2 : k == 3;
  } else if (px < x_ && py < y_) {
    gilt = steil ? k == 1 : k == 0;
  } else if (px > x_ && py > y_) {
    gilt = steil ? k == 5 : k == 4;
  } else if (px < x_ && py > y_) {
    gilt = steil ? k == 6 : k == 7;
  }
  if (!gilt) return 0;
  if (r < 0) return 1;
  if (r > 0) return -1;
  const int o = Sektor(anderes);
  if (o == (k + 4) % 8) {
    // Head on: to port only when the other ship heads east of this one's
    // heading, in the pairs of the rule.
    const int co = anderes.GetRichtung(), cs = GetRichtung();
    const bool paar = co == (k + 2) % 8 && (cs == (k + 6) % 8 || cs == (k + 7) % 8);
    return paar ? -1 : 1;
  }
  for (int d = 1; d <= 3; ++d) {
    if (o == (k - d + 8) % 8) return 1;
  }
  return -1;
}

// A swerve acts on every eleventh decision only.
int Schiff::Abwenden(Schiff& anderes, int r, int k, int px, int py, const Schiffliste& schiffe) {
  const int seite = Drehregel(anderes, r, k, px, py);
  if (seite == 0) return -1;
  int zx = 0, zy = 0;
  if (seite > 0) {
    GetPunktVorausRechts(zx, zy);
  } else {
    GetPunktVorausLinks(zx, zy);
  }
  zx = std::clamp(zx + Streuung(100), 0, kKarteBreite - 1);
  zy = std::clamp(zy + Streuung(100), 0, kKarteHoehe - 1);
  if (ausweichZaehler_ < kAusweichTakt) {
    ++ausweichZaehler_;
    return 1;
  }
  ausweichZaehler_ = 0;
  if (IsFrei(zx, zy, schiffe)) {
    SteuereZu(zx, zy);
    IncreaseSegel();
    return 1;
  }
  for (int i = 0; i < kAusweichVersuche; ++i) {
    Kurvenziel(zx, zy, 200, host::rand() % 2 == 0);
    if (IsFrei(zx, zy, schiffe)) {
      SteuereZu(zx, zy);
      return 1;
    }
  }
  return 0;
}

int Schiff::UpdateComputerSchiff(const Schiffliste& schiffe) {
  const KampfTabellenZeile& t = KampfTabelle[schwierigkeit_];
  imKampf_ = 0;
  int lx = 0, ly = 0;
  GetBugpunkt(lx, ly, 50 * segel_);
  if (schiffe.empty()) {
    if (host::rand() % 2 == 0 && IsLandAufKurs(lx, ly)) return Umweg(schiffe, false);
    return 0;
  }
  if (host::rand() % 30 == 0 && !IsFrei(lx, ly, schiffe) && Umweg(schiffe, true)) return 1;
  for (auto it = schiffe.rbegin(); it != schiffe.rend(); ++it) {
    Schiff& o = **it;
    if (&o == this) continue;
    Punkt p1, p2;
    o.GetBugpunkt(p1.x, p1.y, 50 * o.segel_);
    o.GetHeckpunkt(p2.x, p2.y, 25 * o.segel_);
    const int r = host::rand() % 6 == 0 ? host::rand() % 3 - 1 : 0;
    const int k = (Sektor(*this) + r) % 8;
    if (IsObjektVoraus(&o, t.nah)) {
      ReduceSegel();
    } else if (IsObjektVoraus(&o, t.naeher)) {
      IncreaseSegel();
    }
    const Punkt* p = nullptr;
    if (IsPunktVoraus(p1.x, p1.y, t.ausweichen)) {
      p = &p1;
    } else if (IsPunktVoraus(p2.x, p2.y, t.ausweichen)) {
      p = &p2;
    }
    if (p) {
      imKampf_ = 1;
      if (const int e = Abwenden(o, r, k, p->x, p->y, schiffe); e >= 0) return e;
    }
    if (host::rand() % 30 == 1 && !verlaesst_) {
      int zx = 0, zy = 0;
      Kurvenziel(zx, zy, 400, host::rand() % 2 == 0);
      if (IsFrei(zx, zy, schiffe)) {
        IncreaseSegel();
        SteuereZu(zx, zy);
        return 1;
      }
    }
    if (!imKampf_ && kurshalten_) {
      if (planZaehler_ != planIntervall_) {
        ++planZaehler_;
        continue;
      }
      const bool zielNah = ziel_ && IsPunktVoraus(ziel_->X(), ziel_->Y(), t.ausweichen * 15 / 10);
      if (!zielNah) {
        steuerX_ += Streuung(100);
        steuerY_ += Streuung(100);
        if (IsFrei(steuerX_, steuerY_, schiffe)) {
          SteuereZu(steuerX_, steuerY_);
          kurshalten_ = 0;
          return 1;
        }
        for (int i = 0; i < kAusweichVersuche; ++i) {
          int zx = 0, zy = 0;
          Kurvenziel(zx, zy, 400, host::rand() % 2 == 0);
          if (IsFrei(zx, zy, schiffe)) {
            SteuereZu(zx, zy);
            break;
          }
        }
      }
      planZaehler_ = 0;
    }
  }
  return 0;
}
