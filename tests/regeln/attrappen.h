// Recording stand-ins of the screens the game rules call (message boxes,
// questions, shipyard messages, the cabin view, the storm, the keys, the
// waiting ship): each call is written to the log, and questions and keys
// take their answers from scripted queues (no, and no key, when empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace attrappe {

inline std::vector<std::string> Protokoll;
inline std::deque<int> Antworten;
inline std::deque<int> Tasten;
// Calls of the daily step of a waiting ship (not logged: one a player a day).
inline int Schiffsuebergaben = 0;

void Zuruecksetzen();
// Whether a log line starts with the text.
bool Enthaelt(const std::string& anfang);

}  // namespace attrappe
