// The card settings importers: values and lines taken from the settings
// files that the cards' own installation software leaves (trxpro.ini,
// SNDSCAPE.INI, the Windows system.ini, isp16.cfg), and the small text
// operations the card menus share with them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The three operations that differ between the game's build of the card
// menus and the setup program's, and the Windows warning flag of that build.
struct MenuIo {
  void (*print)(const std::string& text);
  // A key word (scan code high, character low); Esc (011Bh) when no key can
  // come any more.
  uint16_t (*key)();
  // One typed line without its end; "\x1B" when no line can come any more.
  std::string (*line)();
  uint8_t* windowsWarningPassed;
};

void AppendDecimal(std::string& text, int32_t number);
// Upper-case hexadecimal of the low 16 bits, at least three digits.
void AppendHex(std::string& text, uint32_t number);
// Drops blanks, tabs and line ends, ends the text at ";", upper-cases it.
void StripUpper(std::string& text);

// The Soundscape's answer to F5h at the MPU port + 4; true when it is one
// (low nibble 5, high nibble not Fh).
bool ProbeSoundscape(uint16_t mpuPort, uint8_t& answer);

int ImportTrxproIni(const char* directory, uint16_t* codecPort, uint8_t* dma, uint8_t* irq, uint16_t* mpuPort);
int ImportSndscapeIni(const char* directory, uint16_t* codecPort, uint8_t* dma, uint8_t* irq, uint16_t* mpuPort,
                      uint8_t* mpuIrq, uint8_t* sbEmulation, uint8_t* product);
// 0 with the value, -1 when the key is not in the file.
int FindSndscapeKey(std::string& value, const char* key, FILE* file);
// 1 with the full name of an existing system.ini, 0 when the user gave none.
int FindSystemIni(const MenuIo& io, std::string& path);
int ReadIniValue(const char* file, const char* section, const char* key, bool hex, int32_t* value);
// Each 1 when it appended its lines to the output text, 0 when it appended
// nothing.
int ImportTahitiDrv(const MenuIo& io, std::string& output);
int ImportRap10Drv(const MenuIo& io, std::string& output);
int ImportSndsysDrv(const MenuIo& io, std::string& output);
int ImportIsp16Cfg(std::string& output);
