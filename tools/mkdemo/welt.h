// The wording of the demo's UI texts, shared by the game core's generator
// (ErzeugeWelt in mkdemo.h) and the tests that read the demo back.
#pragma once

#include <map>
#include <string>


// The wording of every UI text entry by entry name (UTF-8).
const std::map<std::string, std::string>& Oberflaechentext(bool englisch);
const char* Warenbezeichnung(int ware, bool englisch);
// UTF-8 text as code page 437; false for a character it does not have.
bool NachCp437(const std::string& utf8, std::string& cp437);
