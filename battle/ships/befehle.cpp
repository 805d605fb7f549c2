// Ship orders, sails and course keeping: the per-frame behaviour of every
// ship that no player steers (a broadside when the target lies in a firing
// zone with nothing in the way, and a steering point kept beside the
// target), the sail settings with their timing, and leaving the battle by
// a corner of the map.
#include <algorithm>
#include <cstdlib>

#include "battle/landmaske.h"
#include "battle/objects/kugel.h"
#include "battle/objects/schlachtuhr.h"
#include "battle/ships/schiff.h"
#include "host/host.h"

const KampfTabellenZeile KampfTabelle[4] = {
    {140, 270, 110, 350, 25, 14, 2, 200, 90, 100, 25},
    {180, 245, 85, 320, 28, 16, 1, 205, 90, 190, 25},
    {185, 240, 80, 300, 32, 18, 1, 210, 90, 180, 25},
    {190, 235, 75, 250, 35, 20, 0, 220, 90, 150, 25},
};

namespace {

constexpr int kFahrtzielNah = 100, kFahrtzielDa = 50;

// A cell of the course-keeping table: ahead of (1) or behind (0) the
// target, and the offset in units of the side offset.
struct Kurszelle {
  int8_t voraus, dx, dy;
};

// By the target's heading (octant 0..7) and where the ship lies from the
// target (WS, ES, WN, EN), for x < y and otherwise.
constexpr Kurszelle kKurstabelle[8][4][2] = {
    {{{1, 1, 0}, {1, -1, 0}}, {{1, -1, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, -1, 0}}, {{1, -1, 0}, {0, 1, 0}}},
    {{{1, -1, -1}, {1, 1, 1}}, {{1, 1, 1}, {0, -1, -1}}, {{0, 1, 1}, {1, -1, -1}}, {{0, 1, 1}, {0, -1, -1}}},
    {{{1, 0, 1}, {1, 0, -1}}, {{0, 0, 1}, {1, 0, -1}}, {{1, 0, -1}, {1, 0, 1}}, {{0, 0, -1}, {1, 0, 1}}},
    {{{0, 1, -1}, {1, -1, 1}}, {{0, 1, -1}, {0, -1, 1}}, {{1, -1, 1}, {1, 1, -1}}, {{1, 1, -1}, {0, -1, 1}}},
    {{{1, 1, 0}, {0, -1, 0}}, {{1, -1, 0}, {0, 1, 0}}, {{1, 1, 0}, {1, -1, 0}}, {{1, -1, 0}, {1, 1, 0}}},
    {{{0, -1, -1}, {0, 1, 1}}, {{0, -1, -1}, {1, 1, 1}}, {{1, -1, -1}, {0, 1, 1}}, {{1, 1, 1}, {1, -1, -1}}},
    {{{0, 0, 1}, {1, 0, -1}}, {{1, 0, 1}, {1, 0, -1}}, {{0, 0, -1}, {1, 0, 1}}, {{1, 0, -1}, {1, 0, 1}}},
    {{{1, -1, 1}, {0, 1, -1}}, {{1, 1, -1}, {1, -1, 1}}, {{0, -1, 1}, {0, 1, -1}}, {{0, -1, 1}, {1, 1, -1}}},
};

// The column of the table, -1 when the ship lies level with its target on
// an axis (octants 2 and 6 count a level ship as WS).
int Kursspalte(int x, int y, int tx, int ty, int oktant) {
  if (x < tx && ty < y) return 0;
  if (tx < x && ty < y) return 1;
  if (x < tx && y < ty) return 2;
  if (tx < x && y < ty) return 3;
  if ((oktant == 2 || oktant == 6) && x <= tx && ty <= y) return 0;
  return -1;
}

struct Ecke {
  int maskeX, maskeY, zielX, zielY;
};
constexpr Ecke kEcken[4] = {
    {5, 5, -100, -100}, {634, 5, 2659, -100}, {5, 474, -100, 2019}, {634, 474, 2659, 2019}};

}  // namespace

// The ship fires at its target from the first side whose zone holds it with
// nothing in the line of fire, and keeps its place beside the target on
// every fourth call; a ship with a go-to point trims its sails by the
// distance.
SchlachtObjekt* Schiff::UpdateVerhalten(Schiffliste& schiffe) {
  Kugel* kugel = nullptr;
  if (ziel_ && !entern_ && !freigegeben_) {
    if (!FeuereAufZiel(kLinks, schiffe, kugel)) FeuereAufZiel(kRechts, schiffe, kugel);
    if (kurshalteZaehler_ > 0) {
      --kurshalteZaehler_;
    } else {
      UpdateKurs();
      kurshalteZaehler_ = 3;
    }
  } else if (fahrtzielAktiv_) {
    UpdateKurs();
    // Departs: a go-to order sets course keeping, as the navigation steers only with it and a ship that never had a target would ignore every such order.
    kurshalten_ = 1;
    if (!IsPunktVoraus(fahrtzielX_, fahrtzielY_, kFahrtzielNah)) {
      IncreaseSegel();
    } else if (!IsPunktVoraus(fahrtzielX_, fahrtzielY_, kFahrtzielDa)) {
      ReduceSegel();
    }
  }
  return kugel;
}

// True when the side made an attempt: the target in its zone and no other
// ship in the line of fire (also when the side is still reloading).
int Schiff::FeuereAufZiel(int seite, const Schiffliste& schiffe, Kugel*& kugel) {
  if (!IsZielInZone(seite)) return 0;
  const int rand = KampfTabelle[schwierigkeit_].schusslinie;
  const int x1 = std::min(x_, ziel_->X()) - rand, x2 = std::max(x_, ziel_->X()) + rand;
  const int y1 = std::min(y_, ziel_->Y()) - rand, y2 = std::max(y_, ziel_->Y()) + rand;
  for (Schiff* s : schiffe) {
    if (s != this && s != ziel_ && s->BeruehrtStrecke(x1, y1, x2, y2)) return 0;
  }
  const KampfTabellenZeile& k = KampfTabelle[schwierigkeit_];
  const int kraft = host::rand() % 4 + k.schussbasis;
  kugel = FeuereBreitseite(seite, 45, kraft, k.feuermodus);
  return 1;
}

// The steering point: the go-to point, or a place beside, ahead of or
// behind the target by the target's heading and where the ship lies.
void Schiff::UpdateKurs() {
  if (!ziel_ || fahrtzielAktiv_) {
    steuerX_ = fahrtzielX_;
    steuerY_ = fahrtzielY_;
    return;
  }
  const KampfTabellenZeile& k = KampfTabelle[schwierigkeit_];
  const int tx = ziel_->X(), ty = ziel_->Y();
  if (std::max(std::abs(x_ - tx), std::abs(y_ - ty)) >= k.jagd) IncreaseSegel();
  kurshalten_ = 1;
  const int oktant = ziel_->GetRichtung();
  if (oktant < 0 || oktant > 7) {
    kurshalten_ = 0;
    return;
  }
  const int spalte = Kursspalte(x_, y_, tx, ty, oktant);
  if (spalte < 0) return;
  const Kurszelle z = kKurstabelle[oktant][spalte][x_ < y_ ? 0 : 1];
  int px = 0, py = 0;
  if (z.voraus) {
    ziel_->GetBugpunkt(px, py, k.voraus);
  } else {
    ziel_->GetHeckpunkt(px, py, k.hinten);
  }
  steuerX_ = std::clamp(px + z.dx * k.seite, 0, kKarteBreite - 1);
  steuerY_ = std::clamp(py + z.dy * k.seite, 0, kKarteHoehe - 1);
}

// One sail change per interval; a request in between is dropped.
void Schiff::SetzeSegelstellung(int neu) {
  if (entern_ || freigegeben_ || SchlachtZeit() < segelZeit_) return;
  if (neu < 0 || neu > 3 || neu == segel_) return;
  segel_ = neu;
  SetTempo(SchiffTempoTabelle[typ_][segel_], 0);
  segelZeit_ = SchlachtZeit() + segelIntervall_;
}

void Schiff::ReduceSegel() { SetzeSegelstellung(segel_ - 1); }
void Schiff::IncreaseSegel() { SetzeSegelstellung(segel_ + 1); }

// Off the map through the first corner with water, from a random one.
void Schiff::VerlasseSchlacht() {
  entern_ = 0;
  fahrtzielAktiv_ = 1;
  verlaesst_ = 1;
  int ecke = ausgangsecke_ >= 0 ? ausgangsecke_ : host::rand() % 4;
  for (int versuch = 0; versuch < 4; ++versuch, ecke = (ecke + 1) % 4) {
    if (IstWasser(kEcken[ecke].maskeX, kEcken[ecke].maskeY)) {
      ausgangsecke_ = ecke;
      fahrtzielX_ = kEcken[ecke].zielX;
      fahrtzielY_ = kEcken[ecke].zielY;
      break;
    }
  }
  ziel_ = nullptr;
}
