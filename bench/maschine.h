// The benchmarks share one virtual PC and the engine's global state. Each
// sets up what it needs through `Richte` before it measures: when another
// benchmark's setup is on the machine, that one is taken down first and the
// machine reset, so none finds the engine or the devices as another left
// them (a started engine then counted a second start only, and its clock
// never ran on the reset machine).
#pragma once

struct Einrichtung {
  void (*auf)();           // sets up on the freshly reset machine
  void (*ab)() = nullptr;  // takes it down again
};

// Makes the setup the one on the machine; nothing when it already is.
void Richte(const Einrichtung& einrichtung);
// The `ab` of a setup that started the engine.
void BeendeEngine();
