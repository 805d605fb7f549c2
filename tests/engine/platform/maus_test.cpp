// The mouse: ranges, press times, double clicks and held buttons, poll
// hooks, bounds, and the driver checks.
#include "engine/platform/maus.h"

#include "engine/graphics/bildschirm.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "plattform.h"

namespace {

using Maus = Gestartet;

void Warte(int ms) { host::advance_us(static_cast<uint64_t>(ms) * 1000); }

// Holds the button for haltenMs on the host's clock, then releases it for 1 ms. Two calls in a row
// therefore start haltenMs + 1 ms apart, which the double click times below build on.
void Druecke(unsigned knopf, int haltenMs) {
  host::mouse_buttons(knopf);
  Warte(haltenMs);
  host::mouse_buttons(0);
  Warte(1);
}

TEST_F(Maus, TreiberbereichUndPosition) {
  EXPECT_EQ(Mauszustand.bereichX, 2560);
  // The driver counts four units to a pixel: 2559 / 4 = 639 and 1919 / 4 = 479, rounded down, the
  // last pixel of a 640 x 480 screen.
  host::mouse_move_to(2559, 1919);
  Warte(1);
  MausAbfrage();
  EXPECT_EQ(Mauszustand.x, 639);
  EXPECT_EQ(Mauszustand.y, 479);
  EXPECT_EQ(MausX(), 639);
  SetzeMaus(100, 50);
  EXPECT_EQ(MausY(), 50);
  Warte(1);
  EXPECT_EQ(MausX(), 100);
}

// The limit is 300 ms from press to press. The first pair is 50 + 1 + 150 = 201 ms apart and
// counts once, as the query uses it up. The second is 122 ms apart but has a right click in
// between. The third is 20 + 1 + 400 = 421 ms apart, too late. That makes six left presses and one
// right.
TEST_F(Maus, DoppelklickNurOhneAndereTasteDazwischen) {
  Warte(100);
  SetzeDoppelklick(300, MausLinks);
  Druecke(MausLinks, 50);
  Warte(150);
  Druecke(MausLinks, 50);
  EXPECT_EQ(PruefeDoppelklick(MausLinks), 1);
  EXPECT_EQ(PruefeDoppelklick(MausLinks), 0);
  Warte(500);
  Druecke(MausLinks, 50);
  Warte(50);
  Druecke(MausRechts, 20);
  Druecke(MausLinks, 20);
  EXPECT_EQ(PruefeDoppelklick(MausLinks), 0);
  Warte(500);
  Druecke(MausLinks, 20);
  Warte(400);
  Druecke(MausLinks, 20);
  EXPECT_EQ(PruefeDoppelklick(MausLinks), 0);
  int links = 0, rechts = 0;
  HoleMausKlickZahl(&links, &rechts);
  EXPECT_EQ(links, 6);
  EXPECT_EQ(rechts, 1);
  SetzeMausWiederholung(500, MausLinks);  // the sea battle's names for the same check
  // One press is enough here: it pairs with the last left press above, which began 21 ms earlier.
  Druecke(MausLinks, 20);
  EXPECT_EQ(PruefeMausWiederholung(MausLinks), 1);
}

// With a limit of 500 ms, the query fails at 300 ms, succeeds at 600 and fails again at 900, since
// one press reports only once however long it lasts.
TEST_F(Maus, HaltezeitEinmalProDruck) {
  Warte(100);
  SetzeMausHaltezeit(500, MausLinks);
  host::mouse_buttons(MausLinks);
  Warte(300);
  EXPECT_EQ(PruefeMausHaltezeit(MausLinks), 0);
  Warte(300);
  EXPECT_EQ(PruefeMausHaltezeit(MausLinks), 1);
  Warte(300);
  EXPECT_EQ(PruefeMausHaltezeit(MausLinks), 0);
  host::mouse_buttons(0);
}

int hookAufrufe = 0;
void Hook() { ++hookAufrufe; }
void WarteImHook() {
  ++hookAufrufe;
  WarteBild(3);
}

// ScrollAmRand occupies slot 0 from the start. Entering Hook twice returns it both times but uses
// one slot, so a poll calls it once. Removing it makes room for the hook that was refused.
TEST_F(Maus, Hooks) {
  EXPECT_EQ(SucheMausHook(ScrollAmRand), 0);
  EXPECT_EQ(NeuerMausHook(Hook), Hook);
  EXPECT_EQ(NeuerMausHook(Hook), Hook);
  EXPECT_EQ(SucheMausHook(Hook), 1);
  // Fourteen more fill the list; the next is refused.
  static void (*const weitere[])() = {
      [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}};
  for (int i = 0; i < 14; ++i) EXPECT_NE(NeuerMausHook(weitere[i]), nullptr);
  EXPECT_EQ(NeuerMausHook(weitere[14]), nullptr);
  hookAufrufe = 0;
  MausAbfrage();
  EXPECT_EQ(hookAufrufe, 1);
  LoescheMausHook(Hook);
  EXPECT_EQ(SucheMausHook(Hook), -1);
  EXPECT_EQ(NeuerMausHook(weitere[14]), weitere[14]);
}

// The hook itself waits for frames during the poll. A count of 1 shows that this wait does not
// enter the hook a second time.
TEST_F(Maus, HookDerWartetLaeuftNichtDoppelt) {
  NeuerMausHook(WarteImHook);
  hookAufrufe = 0;
  MausAbfrage();
  EXPECT_EQ(hookAufrufe, 1);
}

TEST_F(Maus, Grenzen) {
  SetzeMaus(630, 470);
  MausAbfrage();
  EXPECT_EQ(Mauszustand.x, 630);
  SetzeMausGrenzen(100, 100, 200, 150);
  // The new bounds take effect at the poll, which pulls 630, 470 back to the lower right corner;
  // 200 and 150 themselves still belong to the allowed area.
  MausAbfrage();
  EXPECT_EQ(Mauszustand.x, 200);
  EXPECT_EQ(Mauszustand.y, 150);
}

TEST_F(Maus, ImRechteck) {
  // The right edge is exclusive: from 100 with width 10 the last column is 109.
  SetzeMaus(109, 20);
  EXPECT_EQ(MausImRechteck(100, 10, 10, 20), 1);
  SetzeMaus(110, 20);
  EXPECT_EQ(MausImRechteck(100, 10, 10, 20), 0);
}

TEST_F(Maus, AbbruchFlagBeendet) {
  EXPECT_EXIT(
      {
        StdoutNachStderr();
        Modulzustand.abbruch = 1;
        MausAbfrage();
      },
      ::testing::ExitedWithCode(1), "ERROR: ProgrammAbbruch !");
}

TEST_F(Plattform, TreiberPruefung) {
  struct Fall {
    const char* fehler;
    int erwartet;
  } faelle[] = {{"no-mouse", -1}, {"mouse-iret", -2}, {"mouse-absent", -3}, {"", 0}};
  // Each case begins with a reset host and engine. ExitMaus is called even after a failed InitMaus
  // and must leave no locks behind.
  for (const Fall& f : faelle) {
    host::reset();
    Fehler(f.fehler);
    EngineZuruecksetzen();
    EXPECT_EQ(InitMaus(), f.erwartet) << f.fehler;
    ExitMaus();
    EXPECT_EQ(host::open_locks(), 0);
  }
}

}  // namespace
