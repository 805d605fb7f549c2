// The keyboard handler: one key at a time, Alt-X, the key word with the
// shift state, and console input.
#include "engine/platform/tastatur.h"

#include "engine/platform/modul.h"
#include "host/host.h"
#include "plattform.h"

namespace {

// The handler is installed after the base class has set up the platform and removed before that is
// torn down, so it never outlives the platform it hooks into.
class Tastatur : public Plattform {
 protected:
  void SetUp() override {
    Plattform::SetUp();
    InitTastatur();
  }
  void TearDown() override {
    ExitTastatur();
    Plattform::TearDown();
  }
  // ASSERT_TRUE leaves the function with a plain return, so this helper has to return void. Time
  // moves on by 20 ms after the stroke before the test continues.
  static void Taste(const char* name) {
    host::ScanKey k;
    ASSERT_TRUE(host::key_by_name(name, k)) << name;
    host::key_down(k);
    host::key_up(k);
    host::advance_us(20000);
  }
  static void Halte(const char* name, bool unten) {
    host::ScanKey k;
    ASSERT_TRUE(host::key_by_name(name, k));
    unten ? host::key_down(k) : host::key_up(k);
    host::advance_us(20000);
  }
};

// The word holds the scan code in the high byte and the character in the low one: 0x1E and 0x61
// for a. The mask cuts off the shift state in the upper half. After one read nothing is left, so b
// and c were dropped and not queued.
TEST_F(Tastatur, NurDieAeltesteTasteBleibt) {
  Taste("a");
  Taste("b");
  Taste("c");
  EXPECT_EQ(HoleTasteUndStatus() & 0xFFFF, 0x1E61u);
  EXPECT_EQ(HoleTasteUndStatus() & 0xFFFF, 0u);
}

TEST_F(Tastatur, LoslassenAendertNichts) {
  Taste("a");
  // 0x41A and 0x41C are the head and tail of the BIOS keyboard buffer. Neither may move while a is
  // waiting, whether keys go down or up.
  uint16_t kopf = host::peek16(0x41A), ende = host::peek16(0x41C);
  Halte("b", true);
  Halte("b", false);
  Halte("LShift", false);
  EXPECT_EQ(host::peek16(0x41A), kopf);
  EXPECT_EQ(host::peek16(0x41C), ende);
}

// Alt has to be held across the stroke of x, which is why it is pressed and released separately.
TEST_F(Tastatur, AltXSetztAbbruch) {
  Halte("LAlt", true);
  Taste("x");
  Halte("LAlt", false);
  EXPECT_EQ(Modulzustand.abbruch, 1);
}

// The counterpart to the test above: with a still unread, the later Alt-X is dropped like any
// second key and must not set abbruch.
TEST_F(Tastatur, AltXHinterEinerWartendenTasteZaehltNicht) {
  Taste("a");
  Halte("LAlt", true);
  Taste("x");
  Halte("LAlt", false);
  EXPECT_EQ(Modulzustand.abbruch, 0);
}

TEST_F(Tastatur, EscUndRechteAltTaste) {
  Taste("Esc");
  EXPECT_EQ(HoleTasteUndStatus() & 0xFFFF, 0x011Bu);
  Halte("RAlt", true);
  uint32_t wort = HoleTasteUndStatus();
  // The upper half carries the shift state: bit 27 is right Alt, bit 25 left Alt, and bit 19
  // either Alt. For Ctrl, bit 24 is the left key and bit 26 the right one.
  EXPECT_TRUE(wort & (1u << 27)) << std::hex << wort;
  EXPECT_FALSE(wort & (1u << 25));
  EXPECT_TRUE(wort & (1u << 19));
  Halte("RAlt", false);
  Halte("LCtrl", true);
  wort = HoleTasteUndStatus();
  EXPECT_TRUE(wort & (1u << 24));
  EXPECT_FALSE(wort & (1u << 26));
  Halte("LCtrl", false);
}

// No key gives 0. A key without a character, such as Up, gives its scan code 0x48; q gives its
// character.
TEST_F(Tastatur, KonsolenEingabe) {
  EXPECT_EQ(HoleTaste(), 0);
  Taste("Up");
  EXPECT_EQ(HoleTaste(), 0x48);
  Taste("q");
  EXPECT_EQ(HoleTaste(), 'q');
}

// ExitTastatur must bear repeated calls: it runs twice here and once more in TearDown. The first
// call already has to restore the vector and release the memory locks.
TEST_F(Tastatur, ExitStelltVektorZurueck) {
  EXPECT_EQ(host::get_pm_vector(9), Int9Handler);
  ExitTastatur();
  EXPECT_NE(host::get_pm_vector(9), Int9Handler);
  EXPECT_EQ(host::open_locks(), 0);
  ExitTastatur();
}

}  // namespace
