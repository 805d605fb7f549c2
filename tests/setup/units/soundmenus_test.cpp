// The card menus' key poll in the setup program: key words from the
// keyboard, and a lock state alone answers with no key word.
#include "setup/soundmenus.h"

#include "engine_fixture.h"

namespace setup_test {
namespace {

class SetupKey : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    Start();
  }
};

TEST_F(SetupKey, KeyWordsAndLockStates) {
  Script("wait 50\nkey a\nwait 50\nkey Esc\n");
  EXPECT_EQ(WaitSetupKey() & 0xFFFF, 0x1E61u);
  EXPECT_EQ(WaitSetupKey() & 0xFFFF, 0x011Bu);
  // With Num Lock on and no key, the poll answers at once with no key word.
  Script("wait 50\nkey NumLock\nwait 50\n");
  host::advance_us(200000);
  const uint32_t state = WaitSetupKey();
  EXPECT_EQ(state & 0xFFFF, 0u);
  EXPECT_NE(state >> 16, 0u);
}

}  // namespace
}  // namespace setup_test
