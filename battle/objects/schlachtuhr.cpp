#include "battle/objects/schlachtuhr.h"

#include <cstdint>

#include "battle/uebergabe.h"

#include "engine/platform/modul.h"
#include "engine/platform/zeit.h"
#include "host/host.h"

namespace {

constexpr uint32_t kGesperrteBytes = 256;

uintptr_t RueckrufAdresse() { return reinterpret_cast<uintptr_t>(&SchlachtUhr::UhrTick); }

}  // namespace

SchlachtUhr::SchlachtUhr(int rate) {
  StarteUhr(rate);
  Uhrzaehler = 0;
}

SchlachtUhr::~SchlachtUhr() { StoppeUhr(); }

void SchlachtUhr::StarteUhr(int rate) {
  // Departs: a clock that holds a slot keeps it, as a second slot would count the same time twice and the first would never be freed.
  if (slot_ >= 0) return;
  slot_ = FreierZeitslot();
  // Departs: no free timer slot ends the program, as a clock reading -1 would hold the battle still for ever.
  if (slot_ < 0) FehlerAbbruch("SchlachtUhr: kein freier Zeitslot");
  host::dpmi_lock(RueckrufAdresse(), kGesperrteBytes);
  SetzeZeitslot(slot_, static_cast<unsigned>(rate) * 10, UhrTick);
}

void SchlachtUhr::StoppeUhr() {
  if (slot_ < 0) return;
  LoescheZeitslot(slot_);
  slot_ = -1;
}

int32_t SchlachtUhr::GetZeit() const {
  if (slot_ < 0) return -1;
  return laeuft_ > 0 ? Uhrzaehler.load() : eingefroren_;
}

void SchlachtUhr::PauseUhr() {
  if (--laeuft_ == 0) eingefroren_ = Uhrzaehler.load();
}

// The callback counts on while paused; resuming sets the counter back so
// that the paused span does not count.
void SchlachtUhr::ResumeUhr() {
  if (++laeuft_ == 1) Uhrzaehler = eingefroren_;
}

void SchlachtUhr::UhrTick() { Uhrzaehler.fetch_add(1); }

int32_t SchlachtZeit() { return AktuelleSchlachtUhr ? AktuelleSchlachtUhr->GetZeit() : -1; }
