// The launcher's configuration-line readers over the standard library's
// files: the next non-empty line with its comment cut off, and a paragraph
// of lines joined into one.
#pragma once

#include <cstdio>

// The next line (at most size - 1 characters) that is not empty once cut at
// ';' and trimmed of characters of code 32 or less at both ends; it is moved
// to the start of the buffer. Null at the end of the file.
char* LiesCfgZeileAlt(char* puffer, int size, FILE* datei);
// Physical lines of at most 79 characters: blank lines and lines whose first
// non-blank character is ';' are skipped; the next line and the lines after
// it, their line ends removed, are joined until a blank line or a line
// starting with ';'. Null when the file ends first, or when more than
// limit / 80 lines would be read.
char* LiesCfgZeile80(char* puffer, int limit, FILE* datei);
