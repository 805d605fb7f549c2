// The daily tick: one day of the world in a fixed order (the daily rules of
// the economy, the yards, the warehouses, the ventures and the town events,
// the bottle and the quest trigger flags, standings, voyages and contracts),
// the weekly rules when the weekday counter wraps, and the date with the
// monthly and yearly rules.
#pragma once

void NaechsterTag();
// Standings beyond -1000..1000 are brought back.
void BegrenzeAnsehen();
// Cargo below a whole unit goes.
void LoescheLadungsreste();
// The message in a bottle: where it lies today and whether it lies there.
void AktualisiereWeltzaehler();
