// The demo installation's graphics: the palette, pictures (plain and
// compressed), brush sets (mouse pointers, the menu frame, ornament frames),
// the fonts converted from the distribution's X11 bitmap fonts, the cabin's
// ornament script, and the path files that name their directories.
#pragma once

#include <string>

// Directories below the installation, as the path files name them.
constexpr const char* kDemoBilder = "BILDER";
constexpr const char* kDemoBrush = "BRUSH";
constexpr const char* kDemoFonts = "FONTS";
constexpr const char* kDemoSchmu = "SCHMU";
constexpr const char* kDemoFotos = "FOTOS";

// Writes everything below wurzel; false (with the reason) when a font
// cannot be converted or a file not written.
bool SchreibeGrafikDemo(const std::string& wurzel, std::string& fehler);
