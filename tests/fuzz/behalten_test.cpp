// The kept-block allocator of the fuzz targets: a block given back is kept
// for the next input and stays the allocator's until the process ends, also
// for the leak check at its exit, which runs after the static objects'
// destructors. Under the sanitizers' leak check only; a plain build passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_speicher.h"

namespace {

// A large block taken and given back, with no copy of its address left in
// the frame.
[[gnu::noinline]] void NimmUndGibZurueck() {
  void* volatile block = HoleBehalten(kBehaltenAb);
  GibBehalten(block);
  block = nullptr;
}

// Overwrites the stack below the caller, where a stale copy of the address
// would keep the block reachable by chance.
[[gnu::noinline]] void WischeStapel() {
  volatile char stapel[1 << 16];
  for (volatile char& c : stapel) c = 0;
}

TEST(FuzzSpeicherDeathTest, EinBehaltenerBlockIstBeimEndeKeinLeck) {
  // The forked child ends through exit, and its leak check with it.
  EXPECT_EXIT(
      {
        NimmUndGibZurueck();
        WischeStapel();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
