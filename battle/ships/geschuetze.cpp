// Ship gunnery: a broadside to port or starboard creates one cannon ball
// for the whole salvo, spends cannon balls, wears the guns, starts the
// side's reload time and plays a cannon sound; the three fire modes, the
// firing zones and the loss of worn guns.
#include <algorithm>

#include "battle/objects/kugel.h"
#include "battle/objects/schlachttabellen.h"
#include "battle/objects/schlachtuhr.h"
#include "battle/ships/schiff.h"
#include "host/host.h"

namespace {

constexpr int kVerschleissGrenze = 40, kZustandBoden = 50;

// Salvo, balls spent, wear of groups A and B and the reload's shift, by
// fire mode: rapid, slow, single.
struct Feuermodus {
  int salveShift, verschleissAShift, verschleissBShift, ladeShift;
};
constexpr Feuermodus kModi[3] = {{1, 1, 0, 0}, {2, 2, 1, 1}, {-1, -1, -1, 3}};

int Anteil(int g, int shift, int einzeln) { return shift < 0 ? einzeln : g >> shift; }

// A worn group may lose a gun; the condition never stays below 50 while
// the group has guns, and is 0 once it has none.
void Abnutzung(int32_t& kanonen, int32_t& zustand) {
  if (zustand < kVerschleissGrenze && kanonen > 0 && host::rand() % 1000 > zustand) --kanonen;
}

void Boden(int32_t& kanonen, int32_t& zustand) {
  if (zustand < kZustandBoden) zustand = kZustandBoden;
  if (kanonen <= 0) kanonen = zustand = 0;
}

}  // namespace

Kugel* Schiff::FireBreitseiteLinks(int elevation, int kraft, int modus) {
  return FeuereBreitseite(kLinks, elevation, kraft, modus);
}

Kugel* Schiff::FireBreitseiteRechts(int elevation, int kraft, int modus) {
  return FeuereBreitseite(1, elevation, kraft, modus);
}

Kugel* Schiff::FeuereBreitseite(int seite, int elevation, int kraft, int modus) {
  int32_t& bereit = seite == kLinks ? bereitLinks_ : bereitRechts_;
  const int32_t jetzt = SchlachtZeit();
  if (kugeln_ <= 0 || wrack_ || explodiert_ || sinkt_ || jetzt < bereit) return nullptr;
  const int g = kanonenA_ + kanonenB_;
  if (g >= 4 && (modus < 0 || modus > 2)) return nullptr;
  Positionsdaten pos;
  GetPosition(pos);
  int sx = 0, sy = 0;
  if (seite == kLinks) {
    GetPunktBackbord(sx, sy);
  } else {
    GetPunktSteuerbord(sx, sy);
  }
  int salve = 1;
  if (g < 4) {
    bereit = jetzt + (nachladeIntervall_ >> 3);
    --kugeln_;
    modus = 2;
  } else {
    const Feuermodus& m = kModi[modus];
    PlaySchlachtSound(flaggschiff_ ? SoundKanone0 + modus : SoundKanoneFremd);
    bereit = jetzt + (nachladeIntervall_ >> m.ladeShift);
    salve = Anteil(g, m.salveShift, 1);
    kugeln_ = std::max(kugeln_ - salve, 0);
    if (kanonenA_ > 0) zustandA_ -= Anteil(g, m.verschleissAShift, 1);
    if (kanonenB_ > 0) zustandB_ -= Anteil(g, m.verschleissBShift, 2);
  }
  Kugel* kugel = new Kugel(pos.sichtX, pos.sichtY, pos.x, pos.y, sx, sy, this, elevation, kraft, salve, modus);
  Abnutzung(kanonenA_, zustandA_);
  Abnutzung(kanonenB_, zustandB_);
  Boden(kanonenA_, zustandA_);
  Boden(kanonenB_, zustandB_);
  return kugel;
}

// The target is near and its predicted point (ahead of it by 15 times its
// sail setting) lies in the side's zone; attack orders only, 6 with the
// short zone.
int Schiff::IsZielInZone(int seite) {
  if (ziel_ == nullptr || !IsObjektVoraus(ziel_, zielreichweite_)) return 0;
  int laenge = 0;
  if (befehl_ == BefehlAngriff || befehl_ == BefehlAngriff2) {
    laenge = 40;
  } else if (befehl_ == BefehlAngriffNah) {
    laenge = 20;
  } else {
    return 0;
  }
  int px = 0, py = 0;
  ziel_->GetBugpunkt(px, py, 15 * ziel_->GetSegel());
  return seite == kLinks ? IsInZoneBackbord(px, py, laenge) : IsInZoneSteuerbord(px, py, laenge);
}

int Schiff::IsZielBackbord() { return IsZielInZone(kLinks); }
int Schiff::IsZielSteuerbord() { return IsZielInZone(1); }
