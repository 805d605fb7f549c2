// Ship damage, fire and sinking: the one place where hull and rigging fall
// in battle. A hit takes from the hull or the rigging and may start a fire;
// a fire tick burns both and may go out; a weak hull may start the ship
// sinking or blowing up; the crew follows the hull.
#include <algorithm>
#include <cstdlib>

#include "battle/objects/schlachttabellen.h"
#include "battle/ships/schiff.h"
#include "engine/platform/modul.h"
#include "host/host.h"

namespace {

constexpr int kSinkGrenze = 400, kExplosionsGrenze = 300;

}  // namespace

// The straight course of a ship that strands, sinks or blows up: 64 units
// ahead in its heading direction.
void Schiff::SteuereGeradeaus() {
  int px = x_, py = y_;
  GetNachbarpunkt(px, py, GetRichtung());
  SteuereZu(px, py);
}

void Schiff::StarteSinken() {
  animZaehler_[0] = animZaehler_[1] = 0;
  sinkt_ = 1;
  SteuereGeradeaus();
}

// damage 0 is a fire tick; anything else a hit.
void Schiff::UpdateSchiffZustand(int schaden) {
  if (schaden != 0) {
    if (host::rand() % 2) {
      rumpf_ = std::max(rumpf_ - 5 * schaden, 0);
      PlaySchlachtSound(SoundKnarren);
    } else {
      takelage_ = std::max(takelage_ - 5 * schaden, 0);
      PlaySchlachtSound(SoundTreffer);
    }
    if (!brennt_ && host::rand() % 100 >= 10) brennt_ = 1;
  } else if ((brennt_ || versenkt_) && host::rand() % 2) {
    if (rumpf_ > 0) --rumpf_;
    if (takelage_ > 0) --takelage_;
    if (host::rand() % 2000 <= (rumpf_ + takelage_) / 16) {
      brennt_ = 0;
      raucht_ = 1;
    }
  }
  if (rumpf_ < 0 || takelage_ < 0) FehlerAbbruch("ERROR void Schiff::UpdateSchiffZustand(int damage)");
  if (rumpf_ < kSinkGrenze && !sinkt_ && !explodiert_ && host::rand() % 1000 >= rumpf_) StarteSinken();
  if (rumpf_ < kExplosionsGrenze && !explodiert_ && !sinkt_ && host::rand() % 1000 >= rumpf_) {
    animZaehler_[0] = animZaehler_[1] = 0;
    explodiert_ = 1;
    SteuereGeradeaus();
  }
  // Departs: the crew stays as it is for a record with a hull of 0 per cent, which would divide by zero.
  if (anfangsRumpf_ > 0) {
    mannschaft_ = static_cast<int32_t>(rumpf_ * 100.0 / anfangsRumpf_ * anfangsMannschaft_ / 100.0);
  }
}
