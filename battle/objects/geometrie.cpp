// The battle objects' geometry: points ahead, astern and abeam, directions
// and angles of the heading, firing zones, turning-circle points, courses to
// points, and the plane primitives under the zone tests. Integer map units
// throughout; divisions truncate toward zero unless a shift is named.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "battle/objects/schlachtobjekt.h"
#include "host/host.h"

namespace {

constexpr int kBreitseite = 256;  // the beam points' distance

int64_t Quadrat(int64_t a, int64_t b) { return a * a + b * b; }

// Heading of a vector in the maximum norm; false for the zero vector.
bool NormiereKurs(int32_t dx, int32_t dy, int32_t& hx, int32_t& hy) {
  const int32_t m = std::max(std::abs(dx), std::abs(dy));
  if (m == 0) return false;
  hx = static_cast<int32_t>(static_cast<double>(dx) / m * 10000.0);
  hy = static_cast<int32_t>(static_cast<double>(dy) / m * 10000.0);
  return true;
}

// The offset of a beam point: side 1 port, -1 starboard.
Punkt Querversatz(int32_t hx, int32_t hy, int seite) {
  const int32_t u = hx * kBreitseite / kKursEins, v = hy * kBreitseite / kKursEins;
  if (hx >= kKursEins) return {seite * v, -seite * kBreitseite};
  if (hy >= kKursEins) return {seite * kBreitseite, -seite * u};
  if (hx <= -kKursEins) return {seite * v, seite * kBreitseite};
  if (hy <= -kKursEins) return {-seite * kBreitseite, -seite * u};
  return {u, v};
}

}  // namespace

Punkt SchlachtObjekt::VersetzePunkt(int x, int y, int hx, int hy, int d, int rueckwaerts) {
  if (rueckwaerts) {
    hx = -hx;
    hy = -hy;
  }
  return {x + hx * d / kKursEins, y + hy * d / kKursEins};
}

void SchlachtObjekt::GetPosition(Positionsdaten& p) const { p = {sichtX_, sichtY_, x_, y_}; }

int SchlachtObjekt::IsAufKarte() const { return x_ > 0 && x_ < kKarteBreite && y_ > 0 && y_ < kKarteHoehe; }

int SchlachtObjekt::GetRichtung() const {
  const int32_t hx = kurs_.hx, hy = kurs_.hy;
  const auto halb = [](int32_t v) { return v > -5000 && v < 5000; };
  const auto positiv = [](int32_t v) { return v >= 5000 && v <= kKursEins; };
  const auto negativ = [](int32_t v) { return v >= -kKursEins && v <= -5000; };
  if (hx == kKursEins && halb(hy)) return 2;
  if (hx == -kKursEins && halb(hy)) return 6;
  if (hy == kKursEins && halb(hx)) return 4;
  if (hy == -kKursEins && halb(hx)) return 0;
  if (positiv(hx) && positiv(hy)) return 3;
  if (negativ(hx) && positiv(hy)) return 5;
  if (negativ(hx) && negativ(hy)) return 7;
  if (positiv(hx) && negativ(hy)) return 1;
  return 16;
}

int SchlachtObjekt::GetOktant() const {
  const int32_t hx = kurs_.hx, hy = kurs_.hy;
  if (hx <= -kKursEins) return hy < 0 ? 0 : 7;
  if (hx >= kKursEins) return hy < 0 ? 3 : 4;
  if (hy <= -kKursEins) return hx < 0 ? 1 : 2;
  if (hy >= kKursEins) return hx < 0 ? 6 : 5;
  return 255;
}

// Degrees clockwise from east, 222 heading units per degree.
int SchlachtObjekt::GetWinkel() const {
  const int32_t hx = kurs_.hx, hy = kurs_.hy;
  if (hx >= kKursEins) return (hy / 222 + 360) % 360;
  if (hx <= -kKursEins) return 180 - hy / 222;
  if (hy >= kKursEins) return 90 - hx / 222;
  if (hy <= -kKursEins) return 270 + hx / 222;
  return 0;
}

// 3 near east and west, 0 near south and north.
int SchlachtObjekt::GetHoehenversatz() const {
  if (IsKugel()) return 0;
  const int f = bild_;
  int stufe = 0;
  if (f < 16) {
    stufe = 15 - f;
  } else if (f < 31) {
    stufe = f - 15;
  } else if (f < 43) {
    stufe = 45 - f;
  } else {
    stufe = f - 44;
  }
  return stufe * 45 / 10 * 5 / 100;
}

void SchlachtObjekt::GetBugpunkt(int& px, int& py, int d) const {
  const Punkt p = VersetzePunkt(x_, y_ + hoehenversatz_, kurs_.hx, kurs_.hy, d, 0);
  px = p.x;
  py = p.y;
}

void SchlachtObjekt::GetHeckpunkt(int& px, int& py, int d) const {
  const Punkt p = VersetzePunkt(x_, y_ + hoehenversatz_, kurs_.hx, kurs_.hy, d, 1);
  px = p.x;
  py = p.y;
}

void SchlachtObjekt::GetPunktBackbord(int& px, int& py) const {
  const Punkt o = Querversatz(kurs_.hx, kurs_.hy, 1);
  px = x_ + o.x;
  py = y_ + o.y;
}

void SchlachtObjekt::GetPunktSteuerbord(int& px, int& py) const {
  const Punkt o = Querversatz(kurs_.hx, kurs_.hy, -1);
  px = x_ + o.x;
  py = y_ + o.y;
}

void SchlachtObjekt::GetPunktSchraegRechts(int& px, int& py) const {
  int bx = 0, by = 0, sx = 0, sy = 0;
  GetBugpunkt(bx, by, kBreitseite);
  GetPunktSteuerbord(sx, sy);
  px = (bx + sx) / 2;
  py = (by + sy) / 2;
}

void SchlachtObjekt::GetPunktSchraegLinks(int& px, int& py) const {
  int bx = 0, by = 0, sx = 0, sy = 0;
  GetBugpunkt(bx, by, kBreitseite);
  GetPunktBackbord(sx, sy);
  px = (bx + sx) / 2;
  py = (by + sy) / 2;
}

void SchlachtObjekt::GetPunktVorausRechts(int& px, int& py) const {
  int bx = 0, by = 0, sx = 0, sy = 0;
  GetBugpunkt(bx, by, kBreitseite);
  GetPunktSchraegRechts(sx, sy);
  px = (bx + sx) >> 1;
  py = (by + sy) >> 1;
}

void SchlachtObjekt::GetPunktVorausLinks(int& px, int& py) const {
  int bx = 0, by = 0, sx = 0, sy = 0;
  GetBugpunkt(bx, by, kBreitseite);
  GetPunktSchraegLinks(sx, sy);
  px = (bx + sx) >> 1;
  py = (by + sy) >> 1;
}

namespace {

// n steps round a turning circle (seite 1 right, -1 left): each step looks
// 32 units ahead on a copy of the course and turns it by 2 units sideways.
Punkt Kurvenpunkt(Punkt mitte, Kursdaten k, int n, int seite) {
  Punkt p = mitte;
  for (int i = 0; i < n; ++i) {
    p = {mitte.x + k.hx * 32 / kKursEins, mitte.y + k.hy * 32 / kKursEins};
    if (k.hx >= kKursEins) {
      p.y += 2 * seite;
    } else if (k.hy >= kKursEins) {
      p.x -= 2 * seite;
    } else if (k.hx <= -kKursEins) {
      p.y -= 2 * seite;
    } else if (k.hy <= -kKursEins) {
      p.x += 2 * seite;
    }
    k.dx = p.x - mitte.x;
    k.dy = p.y - mitte.y;
    NormiereKurs(k.dx, k.dy, k.hx, k.hy);
  }
  return p;
}

}  // namespace

void SchlachtObjekt::GetKurvenpunktRechts(int& px, int& py, int n) const {
  const Punkt p = Kurvenpunkt(Mitte(), kurs_, n, 1);
  px = p.x;
  py = p.y;
}

void SchlachtObjekt::GetKurvenpunktLinks(int& px, int& py, int n) const {
  const Punkt p = Kurvenpunkt(Mitte(), kurs_, n, -1);
  px = p.x;
  py = p.y;
}

// Another code leaves the caller's values; the point is kept on the map.
void SchlachtObjekt::GetNachbarpunkt(int& px, int& py, int richtung) const {
  static constexpr Punkt kVersatz[8] = {{0, -64}, {64, -64}, {64, 0},  {64, 64},
                                        {0, 64},  {-64, 64}, {-64, 0}, {-64, -64}};
  if (richtung >= 0 && richtung < 8) {
    px = x_ + kVersatz[richtung].x;
    py = y_ + kVersatz[richtung].y;
  }
  px = std::clamp(px, 0, kKarteBreite - 1);
  py = std::clamp(py, 0, kKarteHoehe - 1);
}

// The zone between the centre line and the beam point, c ahead and astern.
int SchlachtObjekt::IsInZoneBackbord(int px, int py, int laenge) const {
  int bx = 0, by = 0;
  GetPunktBackbord(bx, by);
  const int c = laenge >> 1;
  const Punkt m = Mitte();
  by += hoehenversatz_;
  const int32_t hx = kurs_.hx, hy = kurs_.hy;
  return IsPunktImViereck({px, py + hoehenversatz_}, VersetzePunkt(bx, by, hx, hy, c, 0),
                          VersetzePunkt(m.x, m.y, hx, hy, c, 0), VersetzePunkt(m.x, m.y, hx, hy, c, 1),
                          VersetzePunkt(bx, by, hx, hy, c, 1));
}

int SchlachtObjekt::IsInZoneSteuerbord(int px, int py, int laenge) const {
  int sx = 0, sy = 0;
  GetPunktSteuerbord(sx, sy);
  const int c = laenge >> 1;
  const Punkt m = Mitte();
  sy += hoehenversatz_;
  const int32_t hx = kurs_.hx, hy = kurs_.hy;
  return IsPunktImViereck({px, py + hoehenversatz_}, VersetzePunkt(sx, sy, hx, hy, c, 1),
                          VersetzePunkt(m.x, m.y, hx, hy, c, 1), VersetzePunkt(m.x, m.y, hx, hy, c, 0),
                          VersetzePunkt(sx, sy, hx, hy, c, 0));
}

int SchlachtObjekt::IsAufKurs() const {
  return std::abs(kurs_.hx - zielkurs_.hx) < 500 && std::abs(kurs_.hy - zielkurs_.hy) < 500;
}

// The maximum norm around the bow point at a third of the range; the
// vertical offset counts twice.
int SchlachtObjekt::IsPunktVoraus(int px, int py, int reichweite) {
  int bx = 0, by = 0;
  GetBugpunkt(bx, by, reichweite / 3);
  const int dx = std::abs(bx - px), dy = std::abs(by + hoehenversatz_ - py);
  return std::max(dx, dy) <= reichweite;
}

int SchlachtObjekt::IsObjektVoraus(SchlachtObjekt* anderes, int reichweite) {
  if (anderes == nullptr) return 0;
  return IsPunktVoraus(anderes->x_, anderes->y_ + hoehenversatz_, reichweite);
}

// An exact diagonal is never produced: the aim is moved by up to 10 units
// on each axis until it is not one. A course to the start point keeps the
// heading the record already holds.
void SchlachtObjekt::SetKursAufPunkt(Kursdaten& kurs, int vonX, int vonY, int nachX, int nachY) {
  int zielX = nachX, zielY = nachY;
  for (;;) {
    kurs.dx = zielX - vonX;
    kurs.dy = zielY - vonY;
    if (!NormiereKurs(kurs.dx, kurs.dy, kurs.hx, kurs.hy)) break;
    if (std::abs(kurs.hx) != kKursEins || std::abs(kurs.hy) != kKursEins) break;
    const int r1 = host::rand(), r2 = host::rand();
    zielY = nachY + r1 % 20 - 10;
    zielX = nachX + r2 % 20 - 10;
  }
  kurs.ax = kurs.hx;
  kurs.ay = kurs.hy;
}

int SchlachtObjekt::Orientierung(Punkt p0, Punkt p1, Punkt p2) {
  const int64_t d1x = p1.x - p0.x, d1y = p1.y - p0.y, d2x = p2.x - p0.x, d2y = p2.y - p0.y;
  if (d1x * d2y > d1y * d2x) return 1;
  if (d1x * d2y < d1y * d2x) return -1;
  if (d1x * d2x < 0 || d1y * d2y < 0) return -1;
  if (Quadrat(d1x, d1y) < Quadrat(d2x, d2y)) return 1;
  return 0;
}

int SchlachtObjekt::SchneidenSich(Punkt a, Punkt b, Punkt c, Punkt d) {
  return Orientierung(a, b, c) * Orientierung(a, b, d) <= 0 && Orientierung(c, d, a) * Orientierung(c, d, b) <= 0;
}

int SchlachtObjekt::KreuztJenseits(Punkt a, Punkt b, Punkt c, Punkt d) {
  return Orientierung(a, b, c) * Orientierung(a, b, d) >= 0 && Orientierung(c, d, a) * Orientierung(c, d, b) <= 0;
}

// Counts the edges that cross the horizontal ray from p.
int SchlachtObjekt::IsPunktImViereck(Punkt p, Punkt q1, Punkt q2, Punkt q3, Punkt q4) {
  const Punkt r{3000, p.y};
  const int n = KreuztJenseits(q1, q2, p, r) + KreuztJenseits(q2, q3, p, r) + KreuztJenseits(q3, q4, p, r) +
                KreuztJenseits(q4, q1, p, r);
  return n % 2;
}
