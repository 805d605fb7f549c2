// The base a harness needs before it sets up a game on the demo
// installation: place table, video settings, German texts, paths, the
// engine started wide, the fonts, texts, shared brush sets, game data and
// the town views' hot spots.
#pragma once

void StarteSpielgrundlage();
