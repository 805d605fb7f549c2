// Wires every hook of the layers below to the layers above them, once at a
// program's start (and in the tests that run the screens for real).
#pragma once

void VerbindeSpiel();
