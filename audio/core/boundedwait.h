// The drivers' waits on a card: each card names how often it asks before it
// gives up, so that a card that never answers cannot hang the program.
#pragma once

// Asks ready() up to tries times; true as soon as it holds, false when no
// try did.
template <typename Ready>
bool WaitUntil(int tries, Ready ready) {
  for (int i = 0; i < tries; ++i)
    if (ready()) return true;
  return false;
}
