// The battle clock: the time base of the real-time battle. It counts ticks
// in one of the engine's timer slots, so the battle's pace does not depend
// on the frame rate, and it can be paused (pauses nest). One clock exists
// per battle; every battle object reads the time through it.
#pragma once

#include <atomic>
#include <cstdint>

// The tick counter that the timer callback advances; outside the clock
// because the engine calls the callback without arguments.
inline std::atomic<int32_t> Uhrzaehler{0};

class SchlachtUhr {
 public:
  // rate: ticks per second (the game passes 42).
  explicit SchlachtUhr(int rate);
  ~SchlachtUhr();
  SchlachtUhr(const SchlachtUhr&) = delete;
  SchlachtUhr& operator=(const SchlachtUhr&) = delete;

  // The current time in ticks; the frozen time while paused.
  int32_t GetZeit() const;
  void PauseUhr();
  void ResumeUhr();
  // Takes a timer slot again without touching the counter or the pauses.
  void StarteUhr(int rate);
  // Gives the timer slot back; the lock that the start put on the
  // callback's code for interrupt time stays.
  void StoppeUhr();
  // The timer callback.
  static void UhrTick();

  int32_t Zeitslot() const { return slot_; }
  int32_t Laufzaehler() const { return laeuft_; }

 private:
  int32_t eingefroren_ = 0;
  int32_t laeuft_ = 1;
  int32_t slot_ = -1;
};

// GetZeit of the current clock; -1 while there is none.
int32_t SchlachtZeit();
