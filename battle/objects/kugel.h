// The cannon ball: one battle object for a whole broadside. It flies a
// ballistic arc in three dimensions, projected into the top-down view with
// a tilted perspective, comes down in the water (a splash) or on land (an
// impact), and while it is low over the water it hits any ship but its
// shooter, with a damage that falls with the time of flight. Also the
// ballistics it uses.
#pragma once

#include "battle/objects/schlachtobjekt.h"

class Kugel : public SchlachtObjekt {
 public:
  // The firing ship's position record and its side point 256 units abeam.
  Kugel(int sichtX, int sichtY, int x, int y, int seiteX, int seiteY, SchlachtObjekt* schuetze, int elevation,
        int kraft, int salve, int feuermodus);
  ~Kugel() override;

  // 1 while the ball goes on, 0 when it is to be removed.
  int DrawObjekt(int seite) override;
  int PruefeKollision(SchlachtObjekt* anderes) override;
  int IsPunktImObjekt(int, int) override { return 0; }
  int UeberlapptRechteck(int, int, int, int, int, int) override { return 0; }
  SchlachtObjekt* UpdateVerhalten(Schiffliste&) override { return nullptr; }

  int Flugschritte() const { return flugschritte_; }
  int Kraft() const { return kraft_; }
  int Salve() const { return salve_; }
  const SchlachtObjekt* Schuetze() const { return schuetze_; }

 private:
  int Einschlag(int seite);

  int32_t flugschritte_ = 0;
  SchlachtObjekt* schuetze_;
  int32_t kraft_;
  int32_t salve_;
  int32_t einschlag_ = 0;
};

// 1 when the land mask shows land in the square of the given side around
// the object (sampled every 10 map units).
int IsLandBeiKugel(const SchlachtObjekt& objekt, int groesse);

// Ballistics: g = 9.81, elevation in degrees, times in seconds; one metre
// of flight is 10 map units before the perspective.
constexpr double kSchwerkraft = 9.81;
constexpr double kPi = 3.141592654;
constexpr double kFlugTakt = 0.05;      // seconds per flight step
constexpr double kTrefferHoehe = 3.0;   // metres
inline double Massstab = 0.5;           // pixels per metre
double GradZuBogen(double grad);
int MeterZuPixel(double meter);
double PixelZuMeter(double pixel);
void SetMassstab(double s);
// The flight point in metres; -1 once it is below the water, else 0.
int GetFlugpunkt(double t, double& x, double& y, double v, double elevation);
double GetHoehe(double t, double v, double elevation);
// The screen point of the flight at time t launched from screen point
// (lx, ly); -1 once the ball is down, else 0.
int ProjiziereFlugpunkt(int& sx, int& sy, double v, double elevation, int azimut, double neigung, double t,
                        int lx, int ly);
double GetFlugzeit(double v, double elevation);
double GetWurfweite(double v, double elevation);
double GetGipfelhoehe(double v, double elevation);
