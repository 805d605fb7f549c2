// The calculated battle: when the options ask for calculated sea battles,
// the fight is decided from the figures of the player's ships in the
// transfer table alone. Up to two of his ships may be lost, enemy ships may
// be captured into the free entries with random figures and cargo, and the
// outcome is set. The enemy fleet of the set-up values plays no part.
#pragma once

#include <cstdint>
#include <vector>

#include "basis/haken.h"

// What the player's ships bring into the fight, summed over entries 0..4.
struct Flottenwerte {
  int32_t Schiffe;
  int64_t Mannschaft;      // P
  int64_t Mindestmannschaft;  // M
  int64_t Kanonen;         // G: guns A and B
  int64_t Kugeln;          // K, before the fight
  int64_t Handwaffen[3];
};

// The chance in percent that one of the player's ships is lost.
int32_t Verlustchance(const Flottenwerte& w);
// Whether the fleet may capture enemy ships at all.
bool KannErbeuten(const Flottenwerte& w);

// One ship lost or captured, in the order it happened.
struct Schiffsmeldung {
  bool Erbeutet;
  char Name[41];
};

// What the battle shows as it goes, between its draws: the cabin faded in
// before a ship is lost or captured, then the message that names it (for a
// ship lost before its entry is emptied, for one captured once its figures
// are drawn and before its cargo is).
struct Rechenschlachtbilder {
  Haken<void()> Kajuete;
  Haken<void(const Schiffsmeldung&)> Meldung;
};

// The battle: changes the table, the captured goods and `SchlachtAusgang`,
// shows its screens, and lists the ships lost and captured.
std::vector<Schiffsmeldung> RechneSeeschlacht(const Rechenschlachtbilder& bilder = {});
// The battle with the cabin and a message box for every ship lost or
// captured, then the screen fades out.
void BerechneSeeschlacht();
