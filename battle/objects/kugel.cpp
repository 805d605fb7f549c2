/*
 * Turns speed, elevation and time into a flight point, projects that onto the screen and converts
 * it back into the map position of a ball. The constructor stores the launch data; afterwards each
 * DrawObjekt call either moves the ball or, once gelandet_ is set, plays one frame of its landing.
 * FlugSchritt sets gelandet_ from the projection and advances the flight time. The conversions
 * between metres and pixels share the global Massstab, which FlugSchritt sets for the current zoom
 * before it projects.
 */
#include "battle/objects/kugel.h"

#include <cmath>
#include <cstdlib>

#include "battle/landmaske.h"
#include "battle/objects/schlachttabellen.h"
#include "battle/ships/schiff.h"
#include "host/host.h"

namespace {

constexpr double kAugabstand = 500.0;  // metres
// First frames of three runs of four: the splash uses 2 to 5, the land impacts 39 to 42 and 43 to
// 46.
constexpr int kSplash = 2, kEinschlagA = 39, kEinschlagB = 43, kEinschlagBilder = 4;

}  // namespace

// ---------------------------------------------------------------- ballistics

double GradZuBogen(double grad) { return grad * kPi / 180.0; }

// Rounds to the nearest pixel with halves going up, below zero too: at scale 0.5, 3 m gives 2 and
// -3 m gives -1.
int MeterZuPixel(double meter) { return static_cast<int>(std::floor(meter * Massstab + 0.5)); }

double PixelZuMeter(double pixel) { return pixel / Massstab; }

void SetMassstab(double s) {
  // Zero is ignored and the old scale kept, because PixelZuMeter divides by it.
  if (s != 0.0) Massstab = s;
}

// Without drag: at 100 m/s and 30 degrees, one second gives x = 86.6 m and y = 50 - 4.9 = 45.1 m.
int GetFlugpunkt(double t, double& x, double& y, double v, double elevation) {
  if (t <= 1e-5) {
    x = y = 0.0;
    return 0;
  }
  const double a = GradZuBogen(elevation);
  x = v * t * std::cos(a);
  y = v * t * std::sin(a) - kSchwerkraft * 0.5 * t * t;
  return y < 0.0 ? -1 : 0;
}

double GetHoehe(double t, double v, double elevation) {
  double x = 0.0, y = 0.0;
  GetFlugpunkt(t, x, y, v, elevation);
  return y;
}

// The throw turned to its azimuth in the plane, the height tilted into the
// screen's upward direction, and a perspective in which a throw lower on
// the screen looks larger. A depth of 0 counts as landed.
int ProjiziereFlugpunkt(int& sx, int& sy, double v, double elevation, int azimut, double neigung, double t,
                        int lx, int ly) {
  const double h = 480 - ly;
  double mx = 0.0, my = 0.0;
  GetFlugpunkt(t, mx, my, v, elevation);
  const double X = MeterZuPixel(mx), Y = MeterZuPixel(my), Z = MeterZuPixel(0.0);
  // The test uses the rounded pixel height, so at scale 1 a ball at 0.4 m is already down. The
  // launch instant is exempt, since its height is 0 too.
  int ergebnis = Y <= 0.0 && t > 0.0 ? -1 : 0;
  while (azimut >= 360) azimut -= 360;
  const double phi = GradZuBogen(azimut);
  const double x1 = X * std::cos(phi) + Z * std::sin(phi);
  const double z1 = -X * std::sin(phi) + Z * std::cos(phi);
  const double theta = GradZuBogen(360.0 - neigung);
  // With a tilt of 45 degrees, height lifts the point on the screen and also shortens this depth,
  // which enlarges the throw. At t = 0 the result is exactly (lx, ly).
  const double z2 = z1 * std::cos(theta) + Y * std::sin(theta) + MeterZuPixel(kAugabstand) + h;
  const double y2 = -z1 * std::sin(theta) + Y * std::cos(theta);
  if (z2 == 0.0) {
    sx = lx;
    sy = ly;
    return -1;
  }
  const double auge = MeterZuPixel(kAugabstand);
  sx = static_cast<int>(x1 / z2 * auge + lx);
  sy = static_cast<int>(480.0 - (y2 / z2 * auge + h));
  return ergebnis;
}

// This and the two functions below assume launch and landing at height 0: 100 m/s at 30 degrees
// gives 10.2 s, 883 m of range and a peak of 127 m.
double GetFlugzeit(double v, double elevation) { return 2.0 * v * std::sin(GradZuBogen(elevation)) / kSchwerkraft; }

double GetWurfweite(double v, double elevation) {
  return v * v * std::sin(2.0 * GradZuBogen(elevation)) / kSchwerkraft;
}

double GetGipfelhoehe(double v, double elevation) {
  const double s = std::sin(GradZuBogen(elevation));
  return v * v * s * s / (2.0 * kSchwerkraft);
}

// ---------------------------------------------------------------- the flight

void SchlachtObjekt::SetFlugdaten(double tempo, double elevation, int azimut, int startX, int startY,
                                  double neigung, double zeit) {
  flugTempo_ = tempo;
  flugElevation_ = elevation;
  flugAzimut_ = azimut;
  startX_ = startX;
  startY_ = startY;
  flugNeigung_ = neigung;
  flugzeit_ = zeit;
  gelandet_ = 0;
}

// FlugSchritt has already advanced flugzeit_, so after a step this is the height at the next
// point, not at the drawn one.
double SchlachtObjekt::GetFlughoehe() const { return GetHoehe(flugzeit_, flugTempo_, flugElevation_); }

// One step of 0.05 s; the map position follows the projected screen point,
// so the ball is where it is drawn, not on its ground track.
void SchlachtObjekt::FlugSchritt() {
  int lx = 0, ly = 0;
  if (zoom_ < kUebersichtZoom) {
    // The launch point is converted anew in each step, so the arc stays in place on the map when
    // the view scrolls or zooms in mid-flight.
    lx = KarteZuBildschirm(startX_, sichtX_, zoom_);
    ly = KarteZuBildschirm(startY_, sichtY_, zoom_);
    // Ten map units per metre times the zoom percentage: a Skala() of 50 gives 5 pixels per metre.
    // The overview shows a tenth of the map units, hence 1.0 there.
    SetMassstab(Skala() * 10.0 / 100.0);
  } else {
    lx = (startX_ - sichtX_) * 10 / 100;
    ly = (startY_ - sichtY_) * 10 / 100;
    SetMassstab(1.0);
  }
  int sx = 0, sy = 0;
  gelandet_ = ProjiziereFlugpunkt(sx, sy, flugTempo_, flugElevation_, flugAzimut_, flugNeigung_, flugzeit_, lx, ly);
  // Advanced only after projecting, so the first step shows the ball at its launch point.
  flugzeit_ += kFlugTakt;
  if (zoom_ < kUebersichtZoom) {
    x_ = BildschirmZuKarte(sx, sichtX_, zoom_);
    y_ = BildschirmZuKarte(sy, sichtY_, zoom_);
  } else {
    x_ = sx * 100 / 10 + sichtX_;
    y_ = sy * 100 / 10 + sichtY_;
  }
}

int IsLandBeiKugel(const SchlachtObjekt& objekt, int groesse) {
  const int halb = groesse / 2;
  for (int y = objekt.Y() - halb; y < objekt.Y() + halb; y += 10) {
    for (int x = objekt.X() - halb; x < objekt.X() + halb; x += 10) {
      // The mask has a quarter of the map's resolution. A size of 5 takes a single sample, 2 units
      // up and left of the centre; a size below 2 takes none and reports water.
      if (!IstWasser(x * 25 / 100, y * 25 / 100)) return 1;
    }
  }
  return 0;
}

// ---------------------------------------------------------------- the ball

Kugel::Kugel(int sichtX, int sichtY, int x, int y, int seiteX, int seiteY, SchlachtObjekt* schuetze,
             int elevation, int kraft, int salve, int feuermodus)
    : SchlachtObjekt(sichtX, sichtY, x, y, seiteX, seiteY, kArtKugel, feuermodus),
      schuetze_(schuetze),
      kraft_(kraft),
      salve_(salve) {
  // Must precede SetFlugdaten, which takes the position reached here as the launch point.
  MoveSchritte(5);
  SetFlugdaten(kraft, elevation, GetWinkel(), x_, y_, 45.0, 0.0);
  SetTempo(1, 1);
  InitBrush(kSpriteKugel, 0);
  InitBrush(kSpriteSchlacht, 9);
  SetName("K");
  waehlbar_ = 0;
  InitSchlachtSound(SoundWasser);
  InitSchlachtSound(SoundLand);
}

Kugel::~Kugel() {
  RemoveBrush(kSpriteKugel, 0);
  RemoveBrush(kSpriteSchlacht, 9);
}

// Four frames of a splash or an impact, its sound on the first.
int Kugel::Einschlag(int seite) {
  const bool wasser = !IsLandBeiKugel(*this, 5);
  if (einschlag_ == 0) PlaySchlachtSound(wasser ? SoundWasser : SoundLand);
  if (einschlag_ >= kEinschlagBilder) return 0;
  int bild = einschlag_ + kSplash;
  // Drawn by lot for each frame, so one impact can mix both runs: its third frame is 41 or 45.
  if (!wasser) bild = einschlag_ + (host::rand() % 2 ? kEinschlagA : kEinschlagB);
  if (zoom_ < kUebersichtZoom) {
    DrawTeilBild(9, bild, seite);
  } else {
    DrawKartenpunkt();
  }
  ++einschlag_;
  return 1;
}

int Kugel::DrawObjekt(int seite) {
  // Landing frames are counted too, not just steps in the air.
  ++flugschritte_;
  if (gelandet_) {
    if (!Einschlag(seite)) return 0;
  } else {
    MoveObjekt(nullptr, 1);
    if (zoom_ < kUebersichtZoom) {
      DrawTeil(0, seite);
    } else {
      DrawKartenpunkt();
    }
  }
  return kollidiert_ ? 0 : 1;
}

// Every ship the ball touches in the same walk is hit.
int Kugel::PruefeKollision(SchlachtObjekt* anderes) {
  if (anderes == schuetze_ || !SchlachtObjekt::PruefeKollision(anderes)) return 0;
  // For kraft_ 60, salve_ 3 and 40 steps the value is |180 - 40| * 2 = 280. IsSchiff is what makes
  // the cast valid.
  if (anderes->IsSchiff()) static_cast<Schiff*>(anderes)->UpdateSchiffZustand(std::abs(kraft_ * salve_ - flugschritte_) * 2);
  return 1;
}
