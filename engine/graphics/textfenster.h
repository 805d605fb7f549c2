// The engine's scrolling text window: a printf console in a rectangle of
// the screen with its own font, colours, line spacing and limits of lines
// and columns, which scrolls up a line when the text runs past its last
// line, and which reads a line of input. The setup program's card menus
// run in it. One window exists at a time.
#pragma once

#include <cstddef>

struct Font;

int OeffneTextfenster(int x, int y, int breite, int hoehe, int maxZeilen, int maxSpalten, int abstand,
                      Font* font, int textFarbe, int hintergrund);
int SchliesseTextfenster();
int TextfensterPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reads a line (at most the window's columns) into puffer of kapazitaet bytes.
char* TextfensterEingabe(char* puffer, size_t kapazitaet);
// Moves strips of the line height up from quellY (hoehe rows) to zielY.
void RolleTextfenster(int x, int quellY, int breite, int hoehe, int zielY);
