// The ship types' per-frame drawing: the rigging's speed limit, stranding,
// the terminal animations and the fire; the type table; the clock, the
// sprite table and the keyboard operations of the battle.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/objects/kugel.h"
#include "battle/objects/schlachttastatur.h"
#include "battle/ships/schiffstypen.h"
#include "schiffzugriff.h"
#include "schlachtbank.h"

namespace {

class Typen : public Schlachtbank {};

// Expected values sit beside each type number, and Art is checked as that number plus 3, so type 6
// must answer 9. A new ship must already have the speed in column 2 of its type's row.
TEST_F(Typen, TheTypeTableGivesClassKindTurnStepAndName) {
  struct Fall {
    int typ, drehschritt;
    const char* name;
    const char* kurz;
  };
  const Fall faelle[] = {{0, 525, "Pinasse", "P"}, {2, 925, "Frigate", "F"}, {4, 750, "Big Ships", "K"},
                         {6, 950, "Galleon", "G"}};
  for (const Fall& f : faelle) {
    // The pointer is filled only for the types 0, 2, 4 and 6. A new row in the list needs its own
    // branch here, otherwise s stays null and the checks below dereference it.
    std::unique_ptr<Schiff> s;
    if (f.typ == 0) s = std::make_unique<Pinasse>(0, 0, 500, 500, 600, 500);
    if (f.typ == 2) s = std::make_unique<Fregatte>(0, 0, 500, 500, 600, 500);
    if (f.typ == 4) s = std::make_unique<Grossschiff>(0, 0, 500, 500, 600, 500);
    if (f.typ == 6) s = std::make_unique<Galeone>(0, 0, 500, 500, 600, 500);
    EXPECT_EQ(s->Art(), f.typ + 3);
    EXPECT_EQ(s->GetTyp(), f.typ);
    EXPECT_EQ(s->Kurs().drehschritt, f.drehschritt);
    EXPECT_STREQ(s->GetTypName(), f.name);
    EXPECT_EQ(s->Name(), f.kurz);
    EXPECT_EQ(s->GetTempo(), SchiffTempoTabelle[f.typ][2]);
  }
}

// A Pinasse and a Holk both hold 2r.spr, so its one table entry counts 2. Destroying the Holk must
// lower the count to 1 and leave the set loaded, because the Pinasse still draws from it.
TEST_F(Typen, ShipsOfOneSizeClassShareTheirSpriteFiles) {
  auto a = std::make_unique<Pinasse>(0, 0, 500, 500, 600, 500);
  auto b = std::make_unique<Holk>(0, 0, 700, 500, 800, 500);
  int zaehler = 0;
  for (const BrushTabellenEintrag& e : BrushTable) {
    if (e.name == "2r.spr") zaehler = e.anzahl;
  }
  EXPECT_EQ(zaehler, 2);
  b.reset();
  bool noch = false;
  for (const BrushTabellenEintrag& e : BrushTable) noch |= e.name == "2r.spr" && e.anzahl == 1;
  EXPECT_TRUE(noch);
  EXPECT_NE(a->Slot(0), nullptr);
}

TEST_F(Typen, TornRiggingLimitsTheSpeedWhateverTheSails) {
  auto s = std::make_unique<Holk>(0, 0, 500, 500, 600, 500);
  s->SetSegel(3);
  // The arguments are hull, then rigging. The cap takes effect in DrawObjekt, so each new
  // condition needs a draw before the speed is read: with sails at 3, rigging 499 gives column 2
  // and rigging 99 gives column 0.
  SchiffZugriff::SetzeZustand(*s, 1000, 499);
  s->DrawObjekt(0);
  EXPECT_EQ(s->GetTempo(), SchiffTempoTabelle[1][2]);
  SchiffZugriff::SetzeZustand(*s, 1000, 99);
  s->DrawObjekt(0);
  EXPECT_EQ(s->GetTempo(), SchiffTempoTabelle[1][0]);
  EXPECT_EQ(s->GetSegel(), 3) << "the sail setting is kept";
}

TEST_F(Typen, AShipNearLandStrandsAndEndsAsAWreckOfNoFleet) {
  auto s = std::make_unique<Holk>(0, 0, 500, 500, 600, 500);
  s->SetFlotte(0);
  LandFlaeche(500, 500, 505, 505);
  s->DrawObjekt(0);
  EXPECT_TRUE(s->IsWrack());
  // The ship number goes with the first stranded draw, while the fleet is kept until the animation
  // has run out; the loop below waits for that.
  EXPECT_EQ(s->GetSchiffNummer(), -1);
  int rumpf = 0, takelage = 0;
  s->GetZustand(rumpf, takelage);
  EXPECT_EQ(rumpf, 0) << "the hull is 0 from the first animation frame on";
  // Starts at 1 because the draw that stranded the ship counts too. Stages 0 to 13 take two draws
  // each and stage 14 is reached on the next one: 14 * 2 + 1 = 29. The bound of 100 ends the loop
  // if the fleet is never given up.
  int bilder = 1;
  while (s->GetFlotte() >= 0 && bilder < 100) {
    s->DrawObjekt(0);
    ++bilder;
  }
  EXPECT_EQ(s->GetFlotte(), -1);
  EXPECT_EQ(s->GetAnimationsstufe(), 14);
  EXPECT_EQ(bilder, 29) << "15 frames at half the frame rate, the last held";
}

TEST_F(Typen, LandBeyondTheMapsEdgeDoesNotStrandAShip) {
  // The sprite file has to be in place before the ship is built, since the constructor already
  // takes its sprites.
  Lege("2r.spr", Sprites(60, 64, 64, 7));
  auto s = std::make_unique<Holk>(0, 0, 2556, 500, 2600, 500);
  s->DrawObjekt(0);
  EXPECT_FALSE(s->IsWrack());
  auto t = std::make_unique<Holk>(0, 0, 500, 500, 600, 500);
  // This ship lies at a spot where no land was laid, so only the missing mask can strand it.
  Landmaske.Geladen = 0;
  t->DrawObjekt(0);
  EXPECT_TRUE(t->IsWrack()) << "without a mask every point counts as land";
}

TEST_F(Typen, ABurningShipTakesFireDamageInItsDrawing) {
  auto s = std::make_unique<Holk>(0, 0, 500, 500, 600, 500);
  SchiffZugriff::SetzeBrennt(*s, 1);
  // Only some loss of hull over 40 draws is asserted, not its amount.
  for (int i = 0; i < 40; ++i) s->DrawObjekt(0);
  int rumpf = 0, takelage = 0;
  s->GetZustand(rumpf, takelage);
  EXPECT_LT(rumpf, 1000);
}

// ---------------------------------------------------------------- clock

TEST_F(Typen, TheClockTicks42TimesASecondInItsTimerSlot) {
  // The global pointer is cleared before the delete so that it never refers to a destroyed clock.
  // Emptying the timer slots then lets the new clock take slot 0.
  AktuelleSchlachtUhr = nullptr;
  delete uhr_;
  Zeitslot = ZeitslotDaten{};
  InitZeit(1280);
  uhr_ = new SchlachtUhr(42);
  AktuelleSchlachtUhr = uhr_;
  EXPECT_EQ(uhr_->Zeitslot(), 0);
  EXPECT_EQ(uhr_->GetZeit(), 0);
  // 128 calls of ZeitTakt make up one second here, which moves a clock of 42 ticks a second from 0
  // to 42.
  for (int i = 0; i < 128; ++i) ZeitTakt();
  EXPECT_EQ(uhr_->GetZeit(), 42);
  // Pauses nest: after two of them the first resume leaves the clock standing, and only the second
  // lets it run.
  uhr_->PauseUhr();
  uhr_->PauseUhr();
  for (int i = 0; i < 128; ++i) ZeitTakt();
  uhr_->ResumeUhr();
  EXPECT_EQ(uhr_->GetZeit(), 42) << "still paused";
  uhr_->ResumeUhr();
  EXPECT_EQ(uhr_->GetZeit(), 42) << "the paused span does not count";
  // A resume too many is kept in the counter: two pauses and three resumes leave it at 2. The next
  // pause only brings it down to 1, so the clock runs on and another 128 calls give 42 + 42 = 84.
  uhr_->ResumeUhr();
  EXPECT_EQ(uhr_->Laufzaehler(), 2);
  uhr_->PauseUhr();
  for (int i = 0; i < 128; ++i) ZeitTakt();
  EXPECT_EQ(uhr_->GetZeit(), 84) << "one pause after a spare resume does not freeze";
  uhr_->StoppeUhr();
  EXPECT_EQ(uhr_->GetZeit(), -1);
  unsigned rate = 9;
  ZeitRueckruf r = nullptr;
  HoleZeitslot(0, &rate, &r);
  EXPECT_EQ(r, nullptr) << "slot 0 is given back";
  ExitZeit();
}

TEST_F(Typen, AClockWithoutAFreeSlotIsFatal) {
  for (int i = 0; i < kZeitslots; ++i) SetzeZeitslot(i, 10, SchlachtUhr::UhrTick);
  // The exit happens in a child process, so the filled slots remain in this one and have to be
  // cleared afterwards.
  EXPECT_EXIT({ SchlachtUhr u(42); }, ::testing::ExitedWithCode(1), "");
  for (int i = 0; i < kZeitslots; ++i) LoescheZeitslot(i);
}

// ---------------------------------------------------------------- tables

TEST_F(Typen, SpriteFilesAreSharedByNameAndSlot10DoesNothing) {
  SchlachtObjekt o(0, 0, 100, 100, 200, 100, 3, 2);
  o.InitBrush(7, 10);
  for (const BrushTabellenEintrag& e : BrushTable) EXPECT_EQ(e.satz, nullptr);
  // Entries 7 and 15 name the same file, so the second call must reuse the loaded set: one table
  // entry in use, and the same set in slots 5 and 6. Each InitBrush needs its own RemoveBrush
  // before the entry is empty again.
  o.InitBrush(7, 5);
  o.InitBrush(15, 6);
  int belegt = 0;
  for (const BrushTabellenEintrag& e : BrushTable) belegt += e.satz != nullptr;
  EXPECT_EQ(belegt, 1);
  EXPECT_EQ(o.Slot(5), o.Slot(6));
  o.RemoveBrush(7, 5);
  o.RemoveBrush(15, 6);
  for (const BrushTabellenEintrag& e : BrushTable) EXPECT_EQ(e.satz, nullptr);
}

TEST_F(Typen, BadSpriteFilesAndUnknownReleasesAreFatal) {
  Lege("cann.spr", std::string("keine Brushdatei"));
  SchlachtObjekt o(0, 0, 100, 100, 200, 100, 3, 2);
  // The loader itself reports a bad file with null; it is InitBrush that turns this into an exit
  // with code 1.
  EXPECT_EQ(LadeTabellenBrush(kSpriteKugel), nullptr);
  EXPECT_EXIT(o.InitBrush(kSpriteKugel, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(o.RemoveBrush(3, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(o.InitBrush(70, 0), ::testing::ExitedWithCode(1), "") << "entries 58..99 name no file";
}

TEST_F(Typen, BallsTakeAndGiveBackTheirSprites) {
  auto s = std::make_unique<Holk>(0, 0, 500, 500, 600, 500);
  // The copy is taken after the ship is built, so the ship's own sprites are in both states and
  // only what the ball took could differ.
  std::vector<BrushTabellenEintrag> vorher(std::begin(BrushTable), std::end(BrushTable));
  delete s->FireBreitseiteLinks(45, 16, 1);
  for (int i = 0; i < kSchlachtSprites; ++i) {
    EXPECT_EQ(BrushTable[i].satz, vorher[size_t(i)].satz);
    EXPECT_EQ(BrushTable[i].anzahl, vorher[size_t(i)].anzahl);
  }
}

TEST_F(Typen, SoundsThatDoNotLoadAreCountedAndTriedAgain) {
  const int vorher = SchlachtSoundTabelle.anzahl[SoundWasser];
  auto s = std::make_unique<Holk>(0, 0, 500, 500, 600, 500);
  delete s->FireBreitseiteLinks(45, 16, 1);
  EXPECT_EQ(SchlachtSoundTabelle.handle[SoundWasser], 0) << "the effects are off";
  // The use is counted even though the handle stayed 0, and deleting the ball does not take it
  // back.
  EXPECT_EQ(SchlachtSoundTabelle.anzahl[SoundWasser], 1);
  EXPECT_GE(vorher, 0);
}

// ---------------------------------------------------------------- keyboard

// On for the battle, off after it, whatever the battle found; the other
// flags stay.
TEST_F(Typen, NumLockIsOnInTheBattleAndOffAfterIt) {
  for (uint8_t vorher : {uint8_t(0x00), uint8_t(0x20)}) {
    // Address 0x417 holds the BIOS keyboard flags: 0x20 is NumLock and 0x03 the two Shift keys.
    // From 0x03 or 0x23 alike, switching on gives 0x23 and switching off 0x03, so an earlier
    // NumLock is not restored.
    host::poke8(0x417, vorher | 0x03);
    NumLockAn();
    EXPECT_EQ(host::peek8(0x417), 0x23);
    NumLockAus();
    EXPECT_EQ(host::peek8(0x417), 0x03) << "NumLock before: " << (vorher != 0);
  }
}

TEST_F(Typen, FlushEmptiesTheKeyboardBuffer) {
  host::ScanKey k;
  ASSERT_TRUE(host::key_by_name("a", k));
  host::key_down(k);
  host::key_up(k);
  // The virtual clock has to move on for the key to reach the BIOS buffer; the check after it
  // makes sure there is something to flush.
  host::advance_us(1000);
  ASSERT_TRUE(host::bios_key_waiting());
  LeereTastaturpuffer();
  EXPECT_FALSE(host::bios_key_waiting());
  // Flushing an empty buffer must return at once instead of waiting for a key.
  LeereTastaturpuffer();
  EXPECT_FALSE(host::bios_key_waiting());
}

// The palette turns black, each DAC write after the first one apart from
// the one before by another bus access, a short pause for the DAC.
class Schwarzpalette : public Typen {};

TEST_F(Schwarzpalette, AllColoursBlackWithAPauseBetweenTheWrites) {
  host::outp(0x3C8, 0);
  // The palette is filled with 63, the brightest DAC value, so that black can only come from the
  // call under test. Tracing starts afterwards to keep these writes out of the count.
  for (int i = 0; i < 768; ++i) host::outp(0x3C9, 63);
  host::trace_ports(true);
  host::clear_port_trace();
  SchwarzePalette();
  host::trace_ports(false);
  const auto dac = [](const host::PortAccess& z) { return z.write && (z.port == 0x3C8 || z.port == 0x3C9); };
  // The -2 keeps the first write from counting as close: at index 0 the test is 0 == -2 + 1, which
  // fails, while a start of -1 would match.
  int schreiben = 0, vorher = -2, dicht = 0;
  const std::vector<host::PortAccess>& spur = host::port_trace();
  for (int i = 0; i < int(spur.size()); ++i) {
    if (!dac(spur[size_t(i)])) continue;
    EXPECT_EQ(spur[size_t(i)].port, schreiben == 0 ? 0x3C8 : 0x3C9) << schreiben;
    EXPECT_EQ(spur[size_t(i)].value, 0u) << schreiben;
    dicht += i == vorher + 1;
    vorher = i;
    ++schreiben;
  }
  // One write sets the start index and 256 colours take three components each: 1 + 768 = 769.
  EXPECT_EQ(schreiben, 769);
  EXPECT_EQ(dicht, 0) << "DAC writes with no pause between them";
  // Port 0x3C7 sets the index for reading, so the loop reads back all 768 components from colour 0
  // on.
  host::outp(0x3C7, 0);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(host::inp(0x3C9), 0) << i;
}

// The clock locks its callback's code for interrupt time when it starts and
// leaves the lock when it ends.
class Uhrsperre : public Typen {};

TEST_F(Uhrsperre, TheCallbackStaysLockedAfterTheClock) {
  // The fixture's clock is already running, so its lock is part of this baseline. The number must
  // neither fall when the clock is deleted nor grow with the next one.
  const int mitUhr = host::open_locks();
  ASSERT_GE(mitUhr, 1);
  AktuelleSchlachtUhr = nullptr;
  delete uhr_;
  EXPECT_EQ(host::open_locks(), mitUhr);
  uhr_ = new SchlachtUhr(42);  // the next battle's clock locks the same code again
  AktuelleSchlachtUhr = uhr_;
  EXPECT_EQ(host::open_locks(), mitUhr);
}

}  // namespace
