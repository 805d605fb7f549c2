// The headless world run: a new game set up from the keyed data files of an
// installation (the host's root) with a fixed seed, then its days as the day
// loop runs them, with simple stand-ins for the human players' turns (they
// trade, store, order and repair ships, take contracts and sail), the
// world's invariants checked after each day, and a checksum of the world.
// A test tool, not part of the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What broke an invariant, with the date.
using Verstoesse = std::vector<std::string>;

// Clears every table of the world, so that runs in one process start alike.
void LeereWelttabellen();
// A new game for `menschen` human players (1-4) from the data files; the
// humans have had their first turn.
void StarteWeltlauf(int menschen, unsigned saat);
// One day: the daily tick, the voyage and waiting counters, the queen's
// court, and the turns of the humans in port; then the checks.
void Welttag(Verstoesse& verstoesse);
// The world run on to 28 December (the week, the month and the year end
// follow within days), then every human at sea: each sails from where he
// is bound to the port six towns on, the first arrives on the third day,
// the second sails under the pirate flag. A save of it is played at sea.
void SegleInsJahresende(Verstoesse& verstoesse);
// Days of such a world, as after the turn it was saved in: `tage` days of
// the run, each followed by the check of the world's invariants, then the
// court's valuation and the town halls' warehouse prices, which the end of a
// year does not reach.
void SpieleSeetage(int tage, Verstoesse& verstoesse);
// The invariants of the world tables.
void PruefeWelt(Verstoesse& verstoesse);
// The standings lie within -1000..1000 (after a tick).
void PruefeAnsehen(Verstoesse& verstoesse);
// FNV-1a over every saved table of the world.
uint64_t Weltpruefsumme();

// Writes a small set of the five keyed data files of a new game (scrambled)
// into the directory.
void SchreibeKleineDaten(const std::filesystem::path& verzeichnis);
