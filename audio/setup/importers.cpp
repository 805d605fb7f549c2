/*
 * Turns the settings that sound card drivers leave in their ini files into values for the
 * configuration. The importers that take an output text first find their file, then read each
 * required key through ReadIniValue, and append lines only once all of them are there, so a failed
 * import leaves the text alone. The two that fill variables through pointers write while they
 * read, so a caller may use those variables only after a return of 1. Nothing is kept between
 * calls: files are opened for one lookup or one import and closed on return.
 */
#include "audio/setup/importers.h"

#include <cctype>
#include <cstring>

#include "audio/core/config.h"
#include "audio/core/waveout.h"
#include "host/host.h"

namespace {

constexpr uint16_t kTrxCodecPorts[4] = {0x530, 0x604, 0xE80, 0xF40};
// The interrupt and DMA selections count from 1, the port selection from 0: codecsel=2 gives port
// E80h, while codecirqsel=2 gives interrupt 9.
constexpr uint8_t kTrxIrqs[4] = {7, 9, 10, 11};
constexpr uint8_t kTrxDmas[3] = {0, 1, 3};

// Departs: path texts take directories of any length, a choice left open.
struct File {
  FILE* f;
  explicit File(const std::string& name) : f(host::dos_fopen(name.c_str(), "r")) {}
  ~File() {
    if (f) std::fclose(f);
  }
  // A copy would close the same FILE a second time, so copying is ruled out.
  File(const File&) = delete;
  File& operator=(const File&) = delete;
};

// The digits at p as a number: hexadecimal or decimal, an optional "-".
int32_t Number(const char* p, bool hex) {
  bool negative = *p == '-';
  if (negative) ++p;
  size_t i = 0;
  uint32_t n = ReadDigits(p, i, hex ? 16 : 10);
  // Negating as unsigned keeps the largest magnitudes free of signed overflow.
  return int32_t(negative ? 0u - n : n);
}

uint32_t LeadingDecimal(const std::string& s) {
  size_t i = 0;
  return ReadDigits(s, i, 10);
}

void AppendLine(std::string& output, const char* key, int32_t value, bool hex = false) {
  output += key;
  if (hex) AppendHex(output, uint32_t(value));
  else AppendDecimal(output, value);
  output += "\n";
}

// One trxpro.ini setting; false when its value names nothing.
bool TrxproSetting(const std::string& key, uint32_t n, uint16_t* port, uint8_t* dma, uint8_t* irq,
                   uint16_t* mpu) {
  if (key == "codecsel") {
    if (n > 3) return false;
    *port = kTrxCodecPorts[n];
  } else if (key == "codecirqsel") {
    if (n == 0 || n > 4) return false;
    *irq = kTrxIrqs[n - 1];
  } else if (key == "codecdmasel") {
    if (n == 0 || n > 3) return false;
    *dma = kTrxDmas[n - 1];
  } else if (key == "mpu401addr") {
    *mpu = uint16_t(0x330 + 0x40 * n);
  }
  // A key that is not handled here counts as success, so other lines of the file do not stop the
  // import. For mpu401addr the ports lie 40h apart: 0 gives 330h, 1 gives 370h.
  return true;
}

// The value of a line "key=value" of SNDSCAPE.INI: the key runs to the first
// "=", blank, tab or line end and must be followed by "=".
bool SndscapeLine(const std::string& line, const char* key, std::string& value) {
  // Section headers, ";" remarks and empty lines hold no setting. The key comparison that follows
  // respects case.
  if (line.empty() || line[0] == '[' || line[0] == ';' || line[0] == '\n') return false;
  size_t end = line.find_first_of("= \t\r\n");
  if (end == std::string::npos || line[end] != '=' || line.compare(0, end, key) != 0 || std::strlen(key) != end)
    return false;
  size_t from = end + 1;
  size_t to = line.find_first_of(" \t,\r\n", from);
  // The value ends at a blank, tab, comma or line end and is cut to 32 characters, so "DMA=1,3"
  // yields "1". A blank right after the "=" yields an empty value.
  value = line.substr(from, std::min<size_t>((to == std::string::npos ? line.size() : to) - from, 32));
  return true;
}

bool SndscapeValue(FILE* f, const char* key, std::string& value) { return FindSndscapeKey(value, key, f) == 0; }

uint8_t IrqOf(const std::string& v) {
  int32_t n = Number(v.c_str(), false);
  // On AT machines the line of interrupt 2 arrives as interrupt 9, so a setting of 2 is passed on
  // as 9.
  return uint8_t(n == 2 ? 9 : n);
}

struct IniKey {
  const char* key;
  bool hex;
  int32_t value = 0;
};

// Every key of a section, all of them needed.
bool ReadAll(const std::string& file, const char* section, IniKey* keys, int count) {
  // Stops at the first missing key. Values found before it are already stored in keys, so the
  // array is of use only after true.
  for (int i = 0; i < count; ++i)
    if (!ReadIniValue(file.c_str(), section, keys[i].key, keys[i].hex, &keys[i].value)) return false;
  return true;
}

}  // namespace

bool ProbeSoundscape(uint16_t mpuPort, uint8_t& answer) {
  // The write must come before the read, which fetches the reply to it. A reply of 15h or 05h
  // passes; F5h, the same byte that was sent, does not.
  WritePortByte(uint16_t(mpuPort + 4), 0xF5);
  answer = ReadPortByte(uint16_t(mpuPort + 4));
  return (answer & 0x0F) == 5 && (answer & 0xF0) != 0xF0;
}

void AppendDecimal(std::string& text, int32_t number) { text += std::to_string(number); }

void AppendHex(std::string& text, uint32_t number) {
  static const char kDigits[] = "0123456789ABCDEF";
  uint32_t v = number & 0xFFFF;
  // The fourth digit appears only when it is not zero: 330h gives "330", 1330h gives "1330".
  if (v >> 12) text += kDigits[v >> 12];
  for (int shift = 8; shift >= 0; shift -= 4) text += kDigits[v >> shift & 0xF];
}

void StripUpper(std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ';') break;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // toupper is undefined for negative values, which a plain char above 7Fh can be, hence the
    // cast.
    out += char(std::toupper(static_cast<unsigned char>(c)));
  }
  text = out;
}

int ReadIniValue(const char* file, const char* section, const char* key, bool hex, int32_t* value) {
  File in(file);
  if (!in.f) return 0;
  std::string wantSection = UpperText(section), wantKey = UpperText(key), line;
  bool inside = false;
  // 1Ah is the DOS end-of-text mark; what follows it is ignored.
  while (ReadTextLine(in.f, line, 158) && line[0] != '\x1A') {
    StripUpper(line);
    // Once inside the section, a line containing "[" ends the search, so a later section of the
    // same name is not looked at.
    if (inside && line.find('[') != std::string::npos) return 0;
    if (line == wantSection) {
      inside = true;
      continue;
    }
    size_t eq = line.find('=');
    if (!inside || eq == std::string::npos || line.compare(0, eq, wantKey) != 0 || eq != wantKey.size()) continue;
    *value = Number(line.c_str() + eq + 1, hex);
    return 1;
  }
  // On failure *value is untouched; ImportTahitiDrv relies on this for its defaults.
  return 0;
}

int FindSystemIni(const MenuIo& io, std::string& path) {
  const char* windir = host::getenv("windir");
  if (windir) {
    path = windir;
  } else {
    io.print("\nEnter path of Windows 3.1 files: (or Enter for manual configuration)\n");
    path = io.line();
  }
  // The windir path gets the first try, and the user is asked again until system.ini opens. An
  // empty line or Esc ends the loop, and so does the "\x1B" that io.line gives when input has run
  // out. For example, "c:\windows" becomes "C:\WINDOWS\system.ini".
  for (;;) {
    StripUpper(path);
    if (path.empty() || path[0] == '\x1B') return 0;
    if (path.back() != '\\') path += '\\';
    path += "system.ini";
    if (File(path).f) return 1;
    io.print("\nEnter path of Windows 3.1 files: (or Enter for manual configuration)\n");
    path = io.line();
  }
}

int ImportSndsysDrv(const MenuIo& io, std::string& output) {
  std::string ini;
  if (!FindSystemIni(io, ini)) return 0;
  IniKey keys[] = {{"IOADDRESS", true}, {"INTERRUPT", false}, {"DMADAC", false}};
  if (!ReadAll(ini, "[SNDSYS.DRV]", keys, 3)) return 0;
  AppendLine(output, "wss_io=", keys[0].value, true);
  AppendLine(output, "dma=", keys[2].value);
  AppendLine(output, "irq=", keys[1].value);
  return 1;
}

int ImportRap10Drv(const MenuIo& io, std::string& output) {
  std::string ini;
  if (!FindSystemIni(io, ini)) return 0;
  IniKey keys[] = {{"PORT", true}, {"INT", false}, {"DMA", false}};
  if (!ReadAll(ini, "[RAP10.DRV]", keys, 3)) return 0;
  int32_t dma = keys[2].value;
  AppendLine(output, "mpuio=", keys[0].value, true);
  // Two DMA channels are packed as two decimal digits: 57 gives dma=5 and dma1=7. A single digit
  // serves for both, so 5 gives dma=5 and dma1=5.
  AppendLine(output, "dma=", dma >= 10 ? dma / 10 : dma);
  AppendLine(output, "dma1=", dma % 10);
  AppendLine(output, "irq=", keys[1].value);
  return 1;
}

int ImportTahitiDrv(const MenuIo& io, std::string& output) {
  if (io.windowsWarningPassed && *io.windowsWarningPassed) {
    io.print("\nThough Murvane does not use the function of the Turtle Beach MPU-401\n");
    io.print("driver, vmsmpud.386, we've found that including this line in your system.ini\n");
    io.print("file as described in the Monterey readme file causes digitized sound to work\n");
    io.print("correctly with Murvane in Windows.\n");
    io.print("Note:MPU-401 emulation need not be enabled.\n\n");
  }
  std::string ini;
  if (!FindSystemIni(io, ini)) return 0;
  IniKey keys[] = {{"PORTADDR", true}, {"IRQNUM", false}, {"RAMADDR", true}};
  if (!ReadAll(ini, "[TAHITI.DRV]", keys, 3)) return 0;
  // These two keys are optional: when one is missing, its default here goes into the output.
  int32_t bitMode = 16, waits = 0;
  ReadIniValue(ini.c_str(), "[TAHITI.DRV]", "bitmode", true, &bitMode);
  ReadIniValue(ini.c_str(), "[TAHITI.DRV]", "extrawaitstates", true, &waits);
  AppendLine(output, "io=", keys[0].value, true);
  AppendLine(output, "ram=", keys[2].value, true);
  AppendLine(output, "irq=", keys[1].value);
  AppendLine(output, "bitmode=", bitMode);
  AppendLine(output, "extrawaitstates=", waits);
  return 1;
}

int ImportIsp16Cfg(std::string& output) {
  const char* dir = host::getenv("ISP16");
  if (!dir) return 0;
  std::string file = std::string(dir) + "\\isp16.cfg";
  int32_t mode = 0;
  if (!ReadIniValue(file.c_str(), "[COMMON]", "MODE", false, &mode)) return 0;
  // A mode other than 0 takes the second set of resources from [CODEC]; mode 0 takes the first set
  // from [DAC].
  if (mode != 0) {
    IniKey keys[] = {{"PORT2", true}, {"IRQ2", false}, {"DRQ2", false}};
    if (!ReadAll(file, "[CODEC]", keys, 3)) return 0;
    AppendLine(output, "wss_io=", keys[0].value, true);
    AppendLine(output, "dma=", keys[2].value);
    AppendLine(output, "irq=", keys[1].value);
    return 1;
  }
  IniKey keys[] = {{"PORT1", true}, {"IRQ1", false}, {"DRQ1", false}};
  if (!ReadAll(file, "[DAC]", keys, 3)) return 0;
  // Port 220h, interrupt 5 and DMA 1 give "blaster=A220 I5 D1 T4".
  output += "sbemul=1\nblaster=A";
  AppendHex(output, uint32_t(keys[0].value));
  output += " I";
  AppendDecimal(output, keys[1].value);
  output += " D";
  AppendDecimal(output, keys[2].value);
  output += " T4\n";
  return 1;
}

// Departs: values outside the tables make the import fail as a selection of 0 does, a choice left open.
int ImportTrxproIni(const char* directory, uint16_t* codecPort, uint8_t* dma, uint8_t* irq, uint16_t* mpuPort) {
  if (!directory) return 0;
  // The name is joined without a separator, so directory must end in a backslash, unlike in
  // ImportSndscapeIni, which adds one. DMA, interrupt and MPU port then get defaults, but
  // *codecPort keeps the caller's value when there is no codecsel line.
  File in(std::string(directory) + "trxpro.ini");
  if (!in.f) return 0;
  *dma = 3;
  *irq = 9;
  *mpuPort = 0x330;
  std::string line;
  while (ReadTextLine(in.f, line, 78) && !line.empty() && line[0] != '\x1A') {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key, value;
    for (size_t i = 0; i < eq; ++i)
      if (!IsBlankChar(static_cast<unsigned char>(line[i]))) key += line[i];
    for (size_t i = eq + 1; i < line.size(); ++i)
      if (line[i] != '\r' && line[i] != '\n') value += line[i];
    if (!TrxproSetting(LowerText(key), LeadingDecimal(LowerText(value)), codecPort, dma, irq, mpuPort)) return 0;
  }
  return 1;
}

int FindSndscapeKey(std::string& value, const char* key, FILE* file) {
  // Each lookup starts from the top, so the keys may stand in any order in the file; the first
  // match wins.
  std::rewind(file);
  std::string line;
  while (ReadTextLine(file, line, 80))
    if (SndscapeLine(line, key, value)) return 0;
  return -1;
}

int ImportSndscapeIni(const char* directory, uint16_t* codecPort, uint8_t* dma, uint8_t* irq, uint16_t* mpuPort,
                      uint8_t* mpuIrq, uint8_t* sbEmulation, uint8_t* product) {
  if (!directory) return 0;
  File in(std::string(directory) + "\\SNDSCAPE.INI");
  if (!in.f) return 0;
  std::string v;
  if (!SndscapeValue(in.f, "Product", v)) return 0;
  *product = v.find("SoundFX") != std::string::npos ? 1 : 0;
  if (!SndscapeValue(in.f, "Port", v)) return 0;
  *mpuPort = uint16_t(Number(v.c_str(), true));
  if (!SndscapeValue(in.f, "DMA", v)) return 0;
  *dma = uint8_t(Number(v.c_str(), false));
  if (!SndscapeValue(in.f, "IRQ", v)) return 0;
  *mpuIrq = IrqOf(v);
  // IRQ goes to the MPU side, while SBIRQ becomes the interrupt returned in *irq.
  if (!SndscapeValue(in.f, "SBIRQ", v)) return 0;
  *irq = IrqOf(v);
  // Only the exact lower-case text "false" turns the emulation off.
  if (!SndscapeValue(in.f, "SBEnable", v)) return 0;
  *sbEmulation = v == "false" ? 0 : 1;
  uint8_t answer = 0;
  // The probe needs the port read above and decides where the codec is.
  if (!ProbeSoundscape(*mpuPort, answer)) return 0;
  // A non-zero high nibble puts the codec at the MPU port + 4: with port 330h and answer 15h that
  // is 334h. With answer 05h the file's WavePort decides, less 4, so 534 gives 530h.
  if (answer & 0xF0) {
    *codecPort = uint16_t(*mpuPort + 4);
    return 1;
  }
  if (!SndscapeValue(in.f, "WavePort", v)) return 0;
  *codecPort = uint16_t(Number(v.c_str(), true) - 4);
  return 1;
}
