// The town keywords of the data files, the quest scripts and their stop
// conditions: the ports 0-11 by number, then Irland (12).
#pragma once

inline constexpr int AnzahlStadtschluessel = 13;
inline constexpr const char* Stadtschluessel[AnzahlStadtschluessel] = {
    "HAMBURG",  "EDINBURGH", "LONDON", "ANTWERPEN", "LEHAVRE",   "LAROCHELLE", "BAYONNE",
    "LACORUNA", "LISSABON",  "CADIZ",  "BARCELONA", "ALGIER",    "IRLAND"};
