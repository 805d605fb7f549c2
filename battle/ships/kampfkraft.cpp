// Fighting strength: the ship's figure decides who boards whom, both
// figures summed per fleet go to the statistics; computed on demand in
// double precision from the ship's current state.
#include <cmath>

#include "battle/ships/schiff.h"
#include "engine/platform/modul.h"

namespace {

struct Kraftzeile {
  double figur, groesse;
};
constexpr Kraftzeile kSchiffKraftTabelle[kSchiffstypen] = {
    {700, 2.5}, {500, 2.5}, {650, 3.0}, {550, 3.0}, {550, 3.0}, {550, 3.5}, {600, 3.5}};

constexpr double kHandwaffenGewicht[3] = {0.8, 0.9, 0.9};

}  // namespace

// The cannon balls count to the third power, the guns not at all; smaller
// ships get the larger size factor.
double Schiff::GetKampfkraftSchiff() const {
  if (typ_ >= kSchiffstypen) FehlerAbbruch("Illegal type in double Schiff::GetKampfkraftSchiff(void)");
  const Kraftzeile& t = kSchiffKraftTabelle[typ_];
  const double a = std::pow(kugeln_ / 60.0 + 1.0, 3);
  const double b = mannschaft_ / 375.0 + 1.0;
  const double c = t.figur / 10.0 / 7.0 + 1.0;
  const double s = tonnage_ / 1000.0 * t.groesse;
  // Departs: a ship of tonnage 0 gets no size bonus, as its factor would divide by zero.
  const double d = s != 0.0 ? 50.0 / s * 0.15 + 1.0 : 1.0;
  const double e = (rumpf_ + takelage_) / 2000.0 / 200.0 + 1.0;
  const double w = kriegsausruestung_ != 0 ? 1.25 : 1.0;
  return a * b * c * d * e * w;
}

double Schiff::GetKampfkraftMannschaft() const {
  if (mannschaft_ < 1) return 0.0;
  double k = mannschaft_;
  if (mannschaftsfaktor_ == 0) k *= 0.6;
  for (int i = 0; i < 3; ++i) {
    const double f = static_cast<double>(handwaffen_[i]) / mannschaft_;
    k *= f + (1.0 - f) * kHandwaffenGewicht[i];
  }
  return k * (moral_ / 100.0 * 0.2 + 1.0);
}
