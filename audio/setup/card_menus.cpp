/*
 * Asks the user, by letter menus, which music card and which sound card to use, and writes the
 * answers as key=value lines to a configuration file. RunCardMenus makes one Run, which carries
 * the menu I/O, the flags and the growing output text through the steps. A card block first looks
 * for settings it can take from an environment variable, a driver file or a probe, where it has
 * such a source, and asks for the rest. A step that returns false ends the whole dialogue, and
 * since the file is written only after the last step, the lines gathered so far are then simply
 * dropped.
 */
#include "audio/setup/card_menus.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/cards/ess/ess.h"
#include "audio/cards/wss/wss.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "host/host.h"

// Indexed by the card numbers that ChooseCards returns, so the order must match the letters of the
// music menu, A for 0 to M for 12, and the case numbers in CardBlocks. The names go into the file
// as the midi= and wave= values.
const char* const CardNameTable[13] = {"blaster", "pas16",    "mpu401", "gravis",   "wss",   "soundman", "audiotrix",
                                       "soundscape", "rap10", "monterey", "isp16", "ess", "none"};
// RunCardMenus clears it through kGameIo at its start, and WindowsWarning sets it to 1 once the
// user chooses to continue. It stays 0 when no warning was shown.
uint8_t WindowsWarningPassed = 0;

namespace {

// A BIOS key word has the scan code in the high byte and the character in the low byte; Esc is
// scan code 01 with character 1B.
constexpr uint16_t kEscWord = 0x011B;
// Shared by Working, which cuts longer values, and ConsoleLine, which ignores further characters
// once the line is this long.
constexpr size_t kWorkingLimit = 79;

// ------------------------------------------------------------ value lists

using Lines = std::vector<const char*>;

// The lists are only text for the screen. The letter's index is turned into a value elsewhere,
// here by SixPort, so a change to a list needs the same change there.
const Lines kSixPorts = {"A. 210   B. 220   C. 230   D. 240   E. 250   F. 260\n"};
const Lines kMpuPorts = {"A. 300   B. 310   C. 320   D. 330   E. 340   F. 350\n",
                         "G. 360   H. 370   I. 380   J. 390   K. 3A0   L. 3B0\n"};
// Letter A is IRQ 1, so callers add 1 to the index that Ask returns.
const Lines kIrqs = {"A. IRQ 1    B. IRQ 2    C. IRQ 3    D. IRQ 4\n", "E. IRQ 5    F. IRQ 6    G. IRQ 7    H. IRQ 8\n",
                     "I. IRQ 9    J. IRQ 10   K. IRQ 11   L. IRQ 12\n", "M. IRQ 13   N. IRQ 14   O. IRQ 15\n"};
const Lines kFourDmas = {"A. DMA 0   B. DMA 1   C. DMA 2   D. DMA 3\n"};
const Lines kEightDmas = {"A. DMA 0   B. DMA 1   C. DMA 2   D. DMA 3\n", "E. DMA 4   F. DMA 5   G. DMA 6   H. DMA 7\n"};
// DMA 2 is left out, so the index is not the channel: C has index 2 but means DMA 3. Users of this
// list must go through kThreeDmaValues.
const Lines kThreeDmas = {"A. DMA 0   B. DMA 1   C. DMA 3\n"};
const Lines kCodecPorts = {"A. 530   B. 604   C. E80   D. F40\n"};
constexpr const char* kThreeDmaValues[] = {"0", "1", "3"};
constexpr const char* kCodecPortValues[] = {"530", "604", "e80", "f40"};
// Runs parallel to kCodecPortValues: one index gives the text for the file and the number for the
// interrupt probe in WssBlock.
constexpr uint16_t kCodecPortNumbers[] = {0x530, 0x604, 0xE80, 0xF40};
constexpr const char* kFourIrqValues[] = {"7", "9", "10", "11"};
constexpr const char* kSoundscapeIrqValues[] = {"2", "5", "7", "10"};

// Takes the index from Ask, 0 to 5, for ports 210h to 260h; index 1, the usual default B, gives
// 220h.
uint16_t SixPort(int i) { return uint16_t(0x210 + 0x10 * i); }
uint16_t MpuPort(int i) { return uint16_t(0x300 + 0x10 * i); }

// ------------------------------------------------------------ the run

struct Run {
  // Held by reference, so the caller's MenuIo must outlive the run.
  const MenuIo& io;
  int flags;
  // Departs: the output text grows as a string, not in a block of 4096 bytes, as values from the environment are written unchecked and could run past a fixed block.
  std::string output;
  // Written as fmspeed= at the end for whatever card was chosen; CardBlocks lowers it to 16 for
  // card 1.
  int32_t fmSpeed = 128;

  void Print(const std::string& text) const { io.print(text); }
  void Line(const char* key, const std::string& value) { output += std::string(key) + value + "\n"; }
  // Small integers such as a uint8_t interrupt number also land in this overload and so are
  // written as digits, not as a character.
  void Line(const char* key, int32_t value) {
    output += key;
    AppendDecimal(output, value);
    output += "\n";
  }
  void HexLine(const char* key, uint32_t value) {
    output += key;
    AppendHex(output, value);
    output += "\n";
  }
};

// Outside values go into the configuration as they are, but only as text of
// one line.
// Departs: outside values lose their control characters, as a line end inside one would write settings of its own, paths among them, into the file.
std::string Clean(const std::string& text) {
  std::string out;
  // The cast matters where char is signed: without it, bytes from 80h up would compare as negative
  // and be dropped along with the control characters.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= ' ') out += c;
  return out;
}

// A value copied into the working text.
// Departs: a value longer than the working text's 79 characters is cut, a choice left open.
std::string Working(const std::string& text) { return Clean(text).substr(0, kWorkingLimit); }

// An environment value cleaned, or empty when unset.
std::string Env(const char* name) {
  // An unset variable and one set to nothing both come back empty, so callers that must tell them
  // apart test host::getenv themselves.
  const char* v = host::getenv(name);
  return v ? Clean(v) : std::string();
}

// A letter or separator and a number, appended.
void Add(std::string& text, const char* prefix, int number) {
  text += prefix;
  AppendDecimal(text, number);
}

// The format must hold exactly one int conversion. A result beyond 159 characters is cut.
std::string Format(const char* format, int value) {
  char text[160];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Prints the question's lines and reads keys until one is taken: the index
// of its letter (Enter takes the default letter, 0 for none), -1 after Esc.
int Ask(Run& r, const std::string& prompt, const Lines& choices, int count, char defaultLetter) {
  r.Print(prompt);
  for (const char* line : choices) r.Print(line);
  for (;;) {
    // The low byte is the character. Keys without one, such as the function keys, give 0 there,
    // match nothing and are passed over, as is any letter beyond count.
    uint16_t word = r.io.key();
    if (word == kEscWord) return -1;
    char c = char(std::toupper(word & 0xFF));
    // With defaultLetter 0 this test fails, so Enter is ignored and the user must pick a letter.
    // Otherwise the default becomes an index like a typed letter: 'C' gives 2.
    if (c == '\r' && defaultLetter) return defaultLetter - 'A';
    if (c >= 'A' && c < 'A' + count) return c - 'A';
  }
}

// ------------------------------------------------------------ blocks

// The Sound Blaster type number by letter (A-F), or 0 after Esc.
int AskSbType(Run& r, bool& awe) {
  int i = Ask(r, "\nSelect Sound Blaster Type (or Enter for Sound Blaster 2.0):\n",
              {"A. Sound Blaster 1.5 (2 plugs)  B. Sound Blaster Pro CT1330 (Old cards)\n",
               "C. Sound Blaster 2.0 (3 plugs)  D. Sound Blaster Pro CT1600 (Recent cards)\n",
               "E. Sound Blaster 16             F. Sound Blaster AWE32\n"},
              6, 'C');
  if (i < 0) return 0;
  // E and F share type 6; only awe tells them apart. The default C has index 2 and gives type 3.
  constexpr int kTypes[6] = {1, 2, 3, 4, 6, 6};
  awe = i == 5;
  return kTypes[i];
}

bool SoundBlasterBlock(Run& r) {
  bool awe = false;
  if (host::getenv("BLASTER")) {
    const std::string blaster = Env("BLASTER");
    r.output += "blaster=" + blaster;
    // Any t or T in the value counts as a type already given. Otherwise the type is asked for and
    // appended, so "A220 I5 D1" with answer C becomes "A220 I5 D1 t3".
    if (blaster.find_first_of("tT") == std::string::npos) {
      int type = AskSbType(r, awe);
      if (!type) return false;
      Add(r.output, " t", type);
    }
    r.output += "\n";
    return true;
  }
  int type = AskSbType(r, awe);
  if (!type) return false;
  // Becomes both the number in the prompt and the default letter: for type 6, IRQ 5 gives 'A' + 4
  // = 'E', Ask returns 4, and 4 + 1 writes I5 again.
  int defaultIrq = type == 6 ? 5 : 7;
  int port = Ask(r, "\nSelect Sound Blaster IO Address (or ENTER for 220):\n", kSixPorts, 6, 'B');
  if (port < 0) return false;
  std::string w = "A";
  AppendHex(w, SixPort(port));
  int dma = Ask(r, "\nSelect Sound Blaster 8-bit DMA (or ENTER for DMA 1):\n", kFourDmas, 4, 'B');
  if (dma < 0) return false;
  Add(w, " D", dma);
  // The 16-bit channel is asked for only when the caller allows 16-bit sound and the card is type
  // 6; otherwise the line has no H part.
  if ((r.flags & kAllow16Bit) && type == 6) {
    int high = Ask(r, "\nSelect Sound Blaster 16-bit DMA (or ENTER for DMA 5):\n", kEightDmas, 8, 'F');
    if (high < 0) return false;
    Add(w, " H", high);
  }
  int irq = Ask(r, Format("\nSelect Sound Blaster IRQ (or Enter for IRQ %d):\n", defaultIrq), kIrqs, 15,
                char('A' + defaultIrq - 1));
  if (irq < 0) return false;
  Add(w, " I", irq + 1);
  Add(w, " T", type);
  r.Line("blaster=", w);
  r.Line("awe=", awe ? 1 : 0);
  return true;
}

// The Gravis directory: asked until midi\ultramid.ini opens under it; false
// after Esc or an empty answer.
bool GravisDirectory(Run& r, std::string& dir) {
  dir = Working(Env("ULTRADIR"));
  // A variable that is set is taken as it stands, without the check for ultramid.ini that a typed
  // directory must pass.
  if (host::getenv("ULTRADIR")) return true;
  for (;;) {
    r.Print("\nEnter Gravis Directory:\n");
    dir = r.io.line();
    // Departs: an empty answer leaves as Esc does; the setup's line editor takes Esc to empty the line, so the question never ended.
    if (dir.empty() || dir[0] == '\x1B') return false;
    // Must come after the Esc test: Working removes control characters, so a leading Esc would be
    // gone by then.
    StripUpper(dir);
    dir = Working(dir);
    // Opened only to learn whether it exists. When it does not, the loop asks for the directory
    // again.
    if (FILE* f = host::dos_fopen((dir + "\\midi\\ultramid.ini").c_str(), "r")) {
      std::fclose(f);
      return true;
    }
  }
}

bool GravisBlock(Run& r) {
  // Starts as the cleaned and cut ULTRASND value. When the variable is unset this is empty, and
  // the answers below build the text from nothing.
  std::string w = Working(Env("ULTRASND"));
  if (!host::getenv("ULTRASND")) {
    int port = Ask(r, "\nSelect Gravis IO Address (or ENTER for 220):\n", kSixPorts, 6, 'B');
    if (port < 0) return false;
    AppendHex(w, SixPort(port));
    int dma = Ask(r, "\nSelect Gravis DMA (or ENTER for DMA 1):\n", kEightDmas, 8, 'B');
    if (dma < 0) return false;
    Add(w, ",", dma);
    // The one answer fills both DMA fields. With all defaults the finished value is 220,1,1,11,7.
    Add(w, ",", dma);
    w += ",";
    int irq = Ask(r, "\nSelect Gravis IRQ (or Enter for IRQ 11):\n", kIrqs, 15, 'K');
    if (irq < 0) return false;
    Add(w, "", irq + 1);
    w += ",7";
  }
  r.Line("ultrasnd=", w);
  std::string dir;
  if (!GravisDirectory(r, dir)) return false;
  r.Line("ultradir=", dir);
  int mode = 0;
  if (r.flags & kAskGravisMode) {
    mode = Ask(r, "\nSelect Gravis Playing mode: (or ENTER for General MIDI):\n",
               {"A. General MIDI.  Patches pre-loaded.\n", "B. 8-bit.   Patches loaded for each song\n",
                "C. 16-bit.  Patches loaded for each song\n\n",
                "Note: The modes that load patches for each song may fail\n",
                "      with songs that have a large number of patches.\n"},
               3, 'A');
    if (mode < 0) return false;
  } else {
    // Without the question the flags decide. The 8-bit flag wins if both are set, and with neither
    // the mode is 0, as for answer A.
    mode = (r.flags & kGravis8Bit) ? 1 : (r.flags & kGravis16Bit) ? 2 : 0;
  }
  constexpr const char* kModes[3] = {"-c-l-m110", "-l-m110", "-16-l-m110"};
  r.Line("ultramid=", kModes[mode]);
  return true;
}

// A DMA line: the imported value, else WSS_DMA, else the question.
bool DmaLine(Run& r, int imported, const char* prompt, char defaultLetter) {
  std::string env = Working(Env("WSS_DMA"));
  // A negative number means nothing was imported. DMA 0 is a valid import, which is why the test
  // is not for zero.
  if (imported >= 0) {
    r.Line("dma=", imported);
  } else if (host::getenv("WSS_DMA")) {
    r.Line("dma=", env);
  } else {
    int i = Ask(r, prompt, kThreeDmas, 3, defaultLetter);
    if (i < 0) return false;
    r.Line("dma=", kThreeDmaValues[i]);
  }
  return true;
}

// The codec's interrupt offered with the probe's marks; E is the default.
bool WssIrqQuestion(Run& r, uint16_t port) {
  // Bits 0 to 3 of the mask stand for IRQ 7, 9, 10 and 11, in the order of kIrqOf and of the
  // letters A to D.
  uint8_t mask = ProbeWssIrqs(port);
  constexpr int kIrqOf[4] = {7, 9, 10, 11};
  int defaultIrq = 7;
  // Counting down lets the lowest marked interrupt have the last word: with bits 1 and 2 set, the
  // default is first 10 and then 9. With no bit set it stays 7.
  for (int b = 3; b >= 0; --b)
    if (mask & (1 << b)) defaultIrq = kIrqOf[b];
  r.Print(Format("\nSelect Windows Sound System IRQ (or Enter for IRQ %d):\n", defaultIrq));
  if (mask) r.Print("*  indicates available IRQ\n");
  char marks[4];
  for (int b = 0; b < 4; ++b) marks[b] = mask & (1 << b) ? '*' : ' ';
  char line[80];
  std::snprintf(line, sizeof line, "A. IRQ 7%c  B. IRQ 9%c  C. IRQ 10%c  D. IRQ 11%c\n", marks[0], marks[1], marks[2],
                marks[3]);
  // E is not shown on the screen. It is a fifth choice that stands for Enter, because the default
  // interrupt changes with the probe and index 4 can be told from the four fixed ones.
  int i = Ask(r, line, {}, 5, 'E');
  if (i < 0) return false;
  r.Line("irq=", i == 4 ? defaultIrq : kIrqOf[i]);
  return true;
}

bool WssBlock(Run& r) {
  uint16_t port = 0x530;
  uint8_t dma = 1, irq = 7;
  bool windows = GetWssFromWindows(&port, &dma, &irq) != 0;
  // The sources are tried in order: Windows settings, then the driver import, then the questions.
  // When the import succeeds it has been handed the output text, and this block adds nothing more.
  if (!windows && ImportSndsysDrv(r.io, r.output)) return true;
  if (!windows) {
    int i = Ask(r, "\nSelect Windows Sound System IO Address (or ENTER for 530):\n", kCodecPorts, 4, 'A');
    if (i < 0) return false;
    // The number is kept as well as the text, since WssIrqQuestion later probes this port.
    port = kCodecPortNumbers[i];
    r.Line("wss_io=", kCodecPortValues[i]);
  } else {
    r.HexLine("wss_io=", port);
  }
  if (!DmaLine(r, windows ? dma : -1, "\nSelect Windows Sound System DMA (or ENTER for DMA 1):\n", 'B'))
    return false;
  // With settings from Windows the interrupt comes from the same source, so WSS_IRQ is not looked
  // at and no probe is made.
  if (windows) {
    r.Line("irq=", irq);
    return true;
  }
  if (host::getenv("WSS_IRQ")) {
    r.Line("irq=", Env("WSS_IRQ"));
    return true;
  }
  return WssIrqQuestion(r, port);
}

bool MpuPortQuestion(Run& r, const char* prompt, uint16_t& port) {
  // On Esc the caller's port is left unchanged. The default D is index 3, 330h.
  int i = Ask(r, prompt, kMpuPorts, 12, 'D');
  if (i < 0) return false;
  port = MpuPort(i);
  return true;
}

bool AudiotrixBlock(Run& r) {
  // Departs: the codec port handed to the importer is the menus' default 530h, a choice left open.
  uint16_t port = 0x530, mpu = 0x330;
  uint8_t dma = 3, irq = 9;
  std::string dir = Env("MEDIATRIX");
  // The importer gets null when MEDIATRIX is unset, as dir is then empty and could not be told
  // from a variable set to nothing. Its result decides for every setting below whether the value
  // is used or asked for.
  bool imported = ImportTrxproIni(host::getenv("MEDIATRIX") ? dir.c_str() : nullptr, &port, &dma, &irq, &mpu) != 0;
  if (imported) {
    r.HexLine("wss_io=", port);
  } else {
    int i = Ask(r, "\nSelect Audiotrix Pro IO Address (or ENTER for 530):\n", kCodecPorts, 4, 'A');
    if (i < 0) return false;
    r.Line("wss_io=", kCodecPortValues[i]);
  }
  if (!DmaLine(r, imported ? dma : -1, "\nSelect Audiotrix Pro Playback DMA (or ENTER for DMA 3):\n", 'C'))
    return false;
  if (imported) {
    r.Line("irq=", irq);
  } else if (host::getenv("WSS_IRQ")) {
    r.Line("irq=", Env("WSS_IRQ"));
  } else {
    int i = Ask(r, "\nSelect Audiotrix Pro IRQ (or Enter for IRQ 9):\n",
                {"A. IRQ 7    B. IRQ 9    C. IRQ 10    D. IRQ 11\n"}, 4, 'B');
    if (i < 0) return false;
    r.Line("irq=", kFourIrqValues[i]);
  }
  // The question overwrites mpu, so the line below writes either the imported port or the chosen
  // one.
  if (!imported && !MpuPortQuestion(r, "\nSelect Audiotrix MPU401 IO Address (or ENTER for 330):\n", mpu))
    return false;
  r.HexLine("mpuio=", mpu);
  return true;
}

bool SoundManBlock(Run& r) {
  // A BLASTER value is copied whole and ends the block, so neither the 16-bit DMA nor the MPU401
  // port is asked for.
  if (host::getenv("BLASTER")) {
    r.Line("blaster=", Env("BLASTER"));
    return true;
  }
  int port = Ask(r, "\nSelect SoundMan Wave IO Address (or ENTER for 220):\n", kSixPorts, 6, 'B');
  if (port < 0) return false;
  std::string w = "A";
  AppendHex(w, SixPort(port));
  int dma = Ask(r, "\nSelect SoundMan Wave DMA (or ENTER for DMA 1):\n", kFourDmas, 4, 'B');
  if (dma < 0) return false;
  Add(w, " D", dma);
  int irq = Ask(r, "\nSelect SoundMan Wave IRQ (or Enter for IRQ 7):\n", kIrqs, 15, 'G');
  if (irq < 0) return false;
  Add(w, " I", irq + 1);
  w += " T1";
  if (r.flags & kAllow16Bit) {
    int high = Ask(r, "\nSelect SoundMan Wave 16-bit DMA (or ENTER for DMA 5):\n", kEightDmas, 8, 'F');
    if (high < 0) return false;
    Add(w, " H", high);
  }
  // The MPU401 port becomes the P part of the same line. All defaults give A220 D1 I7 T1 P330,
  // with H5 before the P when 16-bit sound is allowed.
  uint16_t mpu = 0;
  if (!MpuPortQuestion(r, "\nSelect MPU401 IO Address (or ENTER for 330):\n", mpu)) return false;
  w += " P";
  AppendHex(w, mpu);
  r.Line("blaster=", w);
  return true;
}

bool MpuBlock(Run& r) {
  uint16_t mpu = 0;
  if (!MpuPortQuestion(r, "\nSelect MPU401 IO Address (or ENTER for 330):\n", mpu)) return false;
  r.HexLine("mpuio=", mpu);
  bool mt32 = r.flags & kOfferMt32, canvas = r.flags & kOfferCanvas;
  // When the caller offers neither extra synthesizer there is nothing to choose, and no mpusynth=
  // line is written.
  if (!mt32 && !canvas) return true;
  const char* prompt = "\nSelect Midi synthesizer type (or ENTER for General Midi):\n";
  std::vector<const char*> names = {"general"};
  const char* choices = "A. General Midi    B. MT-32\n";
  if (mt32 && canvas) choices = "A. General Midi    B.  MT-32    C. Sound Canvas\n";
  else if (canvas) choices = "A. General Midi    B. Sound Canvas\n";
  // The names must be added in the order of the letters shown. With Sound Canvas alone it is B and
  // index 1; with both offered it is C and index 2.
  if (mt32) names.push_back("mt32");
  if (canvas) names.push_back("canvas");
  int i = Ask(r, prompt, {choices}, int(names.size()), 'A');
  if (i < 0) return false;
  r.Line("mpusynth=", names[size_t(i)]);
  return true;
}

// One of four listed values, or the imported one.
bool PickLine(Run& r, const char* key, int imported, const char* prompt, const char* choices,
              const char* const* values, int count, char defaultLetter) {
  // A negative number means ask. Zero is a real import, for example an emulation switch that is
  // off. Imports are written as decimal numbers, answers as their listed text.
  if (imported >= 0) {
    r.Line(key, imported);
    return true;
  }
  int i = Ask(r, prompt, {choices}, count, defaultLetter);
  if (i < 0) return false;
  r.Line(key, values[i]);
  return true;
}

// false when the dialogue ends: Esc, or a card that does not answer.
bool SoundscapeCodecPort(Run& r, bool imported, uint16_t codec, uint16_t mpu) {
  if (imported) {
    r.HexLine("wss_io=", codec);
    return true;
  }
  uint8_t answer = 0;
  if (!ProbeSoundscape(mpu, answer)) return false;
  // If any of the upper four bits of the answer is set, the codec port follows from the MPU401
  // port without a question: 330h gives 334h.
  if (answer & 0xF0) {
    r.HexLine("wss_io=", uint32_t(mpu + 4));
    return true;
  }
  int i = Ask(r, "\nSelect Ensoniq Soundscape IO Address (or ENTER for 534):\n", {"A. 534   B. 608   C. E84   D. F44\n"},
              4, 'A');
  if (i < 0) return false;
  r.Line("wss_io=", kCodecPortValues[i]);
  return true;
}

bool SoundscapeBlock(Run& r) {
  uint16_t codec = 0x530, mpu = 0x330;
  uint8_t dma = 1, irq = 7, mpuIrq = 2, sbEmul = 1, product = 0;
  std::string dir = Env("SNDSCAPE");
  bool imported = ImportSndscapeIni(host::getenv("SNDSCAPE") ? dir.c_str() : nullptr, &codec, &dma, &irq, &mpu,
                                    &mpuIrq, &sbEmul, &product) != 0;
  // The MPU401 port has to be known first, because SoundscapeCodecPort probes the card through it.
  if (!imported &&
      !MpuPortQuestion(r, "\nSelect Ensoniq Soundscape MPU401 IO Address (or ENTER for 330):\n", mpu))
    return false;
  r.HexLine("mpuio=", mpu);
  if (!SoundscapeCodecPort(r, imported, codec, mpu)) return false;
  const char* irqChoices = "A. IRQ 2    B. IRQ 5    C. IRQ 7     D. IRQ 10\n";
  constexpr const char* kOnOff[] = {"1", "0"};
  // The && chain keeps the questions in this order and stops at the first Esc, so no later
  // question appears. After an import none of the five asks anything.
  return PickLine(r, "dma=", imported ? dma : -1, "\nSelect Ensoniq Soundscape Playback DMA (or ENTER for DMA 1):\n",
                  kThreeDmas[0], kThreeDmaValues, 3, 'B') &&
         PickLine(r, "irq=", imported ? irq : -1, "\nSelect Ensoniq Soundscape IRQ (or Enter for IRQ 7):\n",
                  irqChoices, kSoundscapeIrqValues, 4, 'C') &&
         PickLine(r, "mpuinirq=", imported ? mpuIrq : -1, "\nSelect Ensoniq MPU401 IRQ (or Enter for IRQ 2):\n",
                  irqChoices, kSoundscapeIrqValues, 4, 'A') &&
         PickLine(r, "sbemul=", imported ? sbEmul : -1, "\nEnsonix Sound Blaster Emulation (or Enter for ON):\n",
                  "A. On       B. Off\n", kOnOff, 2, 'A') &&
         PickLine(r, "oldirqs=", imported ? product : -1, "\nEnsonix Product=SoundFX (or Enter for YES):\n",
                  "A. No       B. Yes\n", kOnOff, 2, 'B');
}

bool Rap10Block(Run& r) {
  // A successful import receives the output text and replaces all the questions below.
  if (ImportRap10Drv(r.io, r.output)) return true;
  constexpr const char* kPorts[] = {"220", "230", "240", "250", "320", "330", "340", "350"};
  int port = Ask(r, "\nSelect RAP 10 IO Address (or ENTER for 330):\n",
                 {"A. 220   B. 230   C. 240   D. 250\n", "E. 320   F. 330   G. 340   H. 350\n"}, 8, 'F');
  if (port < 0) return false;
  r.Line("mpuio=", kPorts[port]);
  int pair = Ask(r, "\nSelect Rap 10 DMA (or ENTER for DMA 5/6):\n",
                 {"A. DMA 5/6   B. DMA 5/7   C. DMA 6/7 (Stereo)\n", "D. DMA 5     E. DMA 6     F. DMA 7   (Mono)\n"},
                 6, 'A');
  if (pair < 0) return false;
  // Pairs for dma= and dma1=, by letter. The mono choices repeat their channel: D writes 5 to both
  // lines.
  constexpr int kPairs[6][2] = {{5, 6}, {5, 7}, {6, 7}, {5, 5}, {6, 6}, {7, 7}};
  r.Line("dma=", kPairs[pair][0]);
  r.Line("dma1=", kPairs[pair][1]);
  constexpr int kIrqValues[] = {5, 7, 9, 10, 11};
  int irq = Ask(r, "\nSelect Rap 10 IRQ (or Enter for IRQ 9):\n",
                {"A. IRQ 5   B. IRQ 7   C. IRQ 9    D. IRQ 10    E. IRQ 11\n"}, 5, 'C');
  if (irq < 0) return false;
  r.Line("irq=", kIrqValues[irq]);
  return true;
}

bool MontereyBlock(Run& r) {
  if (ImportTahitiDrv(r.io, r.output)) return true;
  constexpr const char* kPorts[] = {"210", "220", "230", "240", "250", "260", "290", "3e0"};
  int port = Ask(r, "\nSelect Turtle Beach Monterey IO Address (or ENTER for 290):\n",
                 {"A. 210   B. 220   C. 230   D. 240\n", "E. 250   F. 260   G. 290   H. 3E0\n"}, 8, 'G');
  if (port < 0) return false;
  r.Line("io=", kPorts[port]);
  // The start segments of the regions listed below, in letter order; the default C writes
  // ram=D000.
  constexpr const char* kRam[] = {"B000", "C800", "D000", "D800", "E000", "E800"};
  int ram = Ask(r, "\nSelect Monterey hi memory region (or ENTER for $D000-$D7FF):\n",
                {"NOTE: This region must be excluded from emm386.\n",
                 "Example: device=c:\\dos\\emm386.exe ram x=d000-d7ff\n",
                 "A. $B000-$B7FF  B. $C800-$CFFF  C. $D000-$D7FF\n", "D. $D800-$DFFF  E. $E000-$E7FF  F. $E800-$EFFF\n"},
                6, 'C');
  if (ram < 0) return false;
  r.Line("ram=", kRam[ram]);
  constexpr int kIrqValues[] = {5, 7, 9, 10, 11, 12, 15};
  int irq = Ask(r, "\nSelect Monterey IRQ (or Enter for IRQ 10):\n",
                {"A. IRQ 5   B. IRQ 7   C. IRQ 9    D. IRQ 10    E. IRQ 11\n", "F. IRQ 12  G. IRQ 15\n"}, 7, 'D');
  if (irq < 0) return false;
  r.Line("irq=", kIrqValues[irq]);
  r.Print("Please wait.  This card takes about 12 seconds to start.\n");
  return true;
}

// 1 when it appended its lines, 0 after Esc.
int AskIsp16Settings(Run& r) {
  int kind = Ask(r, "\nISP 16 emulation type (or ENTER for Sound Blaster):\n",
                 {"A. Sound Blaster  B. Windows Sound System\n"}, 2, 'A');
  if (kind < 0) return 0;
  // The two kinds write different keys: Sound Blaster gives one blaster= line and sbemul=1,
  // Windows Sound System gives wss_io=, dma= and irq=.
  if (kind == 0) {
    int port = Ask(r, "\nSelect Sound Blaster IO Address for IPS16 (or ENTER for 220):\n", {"A. 220   B. 240\n"}, 2,
                   'A');
    if (port < 0) return 0;
    std::string w = port == 0 ? "A220" : "A240";
    int dma = Ask(r, "\nSelect Sound Blaster DMA channel for ISP16 (or ENTER for DMA 1):\n",
                  {"A. DMA 1   B. DMA 2   C. DMA 3\n"}, 3, 'A');
    if (dma < 0) return 0;
    // This list starts at DMA 1, so the index is one less than the channel. With all defaults the
    // value is A220 D1 I7 T4.
    Add(w, " D", dma + 1);
    constexpr int kIrqValues[] = {5, 7, 11};
    int irq = Ask(r, "\nSelect Sound Blaster IRQ for ISP16 (or Enter for IRQ 7):\n",
                  {"A. IRQ 5    B. IRQ 7    C. IRQ 11\n"}, 3, 'B');
    if (irq < 0) return 0;
    Add(w, " I", kIrqValues[irq]);
    r.output += "blaster=" + w + " T4\n\nsbemul=1\n";
    return 1;
  }
  int port = Ask(r, "\nSelect Windows Sound System IO address for ISP 16 (or ENTER for 530):\n", kCodecPorts, 4, 'A');
  if (port < 0) return 0;
  r.Line("wss_io=", kCodecPortValues[port]);
  int dma = Ask(r, "\nSelect Windows Sound System DMA for ISP16 (or ENTER for DMA 1):\n", kThreeDmas, 3, 'B');
  if (dma < 0) return 0;
  r.Line("dma=", kThreeDmaValues[dma]);
  int irq = Ask(r, "\nSelect Windows Sound System IRQ (or Enter for IRQ 7):\n",
                {"A. IRQ 7    B. IRQ 9    C. IRQ 10    D. IRQ 11\n"}, 4, 'A');
  if (irq < 0) return 0;
  r.Line("irq=", kFourIrqValues[irq]);
  return 1;
}

// The questions come only when the import fails, as || stops at the first success.
bool Isp16Block(Run& r) { return ImportIsp16Cfg(r.output) || AskIsp16Settings(r); }

bool EssBlock(Run& r) {
  if (host::getenv("BLASTER")) {
    r.Line("blaster=", Env("BLASTER"));
    return true;
  }
  int port = Ask(r, "\nSelect ESS IO Address (or ENTER for 220):\n", {"A. 220   B. 230   C. 240   D. 250\n"}, 4, 'A');
  if (port < 0) return false;
  uint16_t address = uint16_t(0x220 + 0x10 * port);
  std::string w = "A";
  AppendHex(w, address);
  uint16_t probe = ProbeEssSettings(address);
  // FFFFh means the probe found no settings. Otherwise the low byte is the DMA channel and the
  // high byte the interrupt: 0701h gives D1 I7, and neither question is asked.
  if (probe != 0xFFFF) {
    Add(w, " D", probe & 0xFF);
    Add(w, " I", probe >> 8);
  } else {
    int dma = Ask(r, "\nSelect ESS DMA (or ENTER for DMA 1):\n", kThreeDmas, 3, 'B');
    if (dma < 0) return false;
    w += std::string(" D") + kThreeDmaValues[dma];
    constexpr int kIrqValues[] = {5, 7, 9, 10};
    int irq = Ask(r, "\nSelect ESS IRQ (or Enter for IRQ 7):\n", {"A. IRQ 5    B. IRQ 7    C. IRQ 9    D. IRQ 10\n"},
                  4, 'B');
    if (irq < 0) return false;
    Add(w, " I", kIrqValues[irq]);
  }
  r.Line("blaster=", w + " T4");
  return true;
}

bool MidiInputBlock(Run& r) {
  uint16_t port = 0;
  if (!MpuPortQuestion(r, "\nSelect MPU401 Input Address (or ENTER for 330):\n", port)) return false;
  r.HexLine("mpuinio=", port);
  // The note is passed as the first line of the list, but takes no letter: the 15 choices are
  // those of the four kIrqs lines, again from IRQ 1, so the default B writes 2.
  int irq = Ask(r, "\nSelect MPU401 Midi Input IRQ (or Enter for IRQ 2):\n",
                {"(Sound Blaster 16 and AWE 32 MPU401 usually are on IRQ 5 or IRQ 7)\n", kIrqs[0], kIrqs[1], kIrqs[2],
                 kIrqs[3]},
                15, 'B');
  if (irq < 0) return false;
  r.Line("mpuinirq=", irq + 1);
  return true;
}

// ------------------------------------------------------------ start

constexpr const char* kWindowsNotice[] = {"\nBefore configuring this program inside of Windows,",
                                          "\nplease make sure that all other Windows applications are closed."};
constexpr const char* kWindowsKeys[] = {"\n\nPress Return or SPACE to continue.", "\nPress ESC to return to Windows.\n",
                                        "\nIf are having difficulty press '?'\n"};
constexpr const char* kWindowsHelp[] = {
    "\nIf you get error messages from Windows, you may be experiencing a",
    "\nconflict with your Windows sound drivers.",
    "\nIf problems persist, call your sound card manufacturer to see if they have",
    "\nnew drivers that allow sound with DOS applications.",
    "\nIf you have persistent problems, try running this program from DOS.",
    "\nNote: This program does not require any Sound or Music drivers",
    "\nto be installed in Windows.\n"};

bool EnhancedWindows() {
  uint8_t major = uint8_t(DetectWindows());
  // The low byte is taken as the major version. 80h and FFh would pass the test for 3 or more and
  // are therefore ruled out by value.
  return major >= 3 && major != 0x80 && major != 0xFF;
}

// false after Esc.
bool WindowsWarning(Run& r) {
  r.Print("\nMicrosoft Windows detected\n\n");
  for (const char* t : kWindowsNotice) r.Print(t);
  for (const char* t : kWindowsKeys) r.Print(t);
  for (;;) {
    uint16_t word = r.io.key();
    char c = char(word & 0xFF);
    if (word == kEscWord) return false;
    if (c == ' ' || c == '\r' || c == '\n') break;
    // Only '?' brings up the help, followed by the key list again; other keys are ignored without
    // a reprint.
    if (c != '?') continue;
    for (const char* t : kWindowsNotice) r.Print(t);
    for (const char* t : kWindowsHelp) r.Print(t);
    for (const char* t : kWindowsKeys) r.Print(t);
  }
  if (r.io.windowsWarningPassed) *r.io.windowsWarningPassed = 1;
  return true;
}

// The music card letter (0-12), then the sound card letter; false after Esc.
bool ChooseCards(Run& r, int& music, int& sound) {
  // No default letter is given, so Enter does not pass this menu.
  music = Ask(r, "\nSelect music card type:\n",
              {"A. Sound Blaster              B. Pro Audio Studio 16\n", "C. MPU401 Midi                D. Gravis\n",
               "E. Windows Sound System       F. Logitech SoundMan Wave\n",
               "G  Audiotrix Pro              H. Ensoniq Soundscape\n",
               "I. Roland Rap10               J. Turtle Beach Monterey\n",
               "K. ISP-16                     L. ESS 688\n", "M. No music card\n"},
              13, 0);
  if (music < 0) return false;
  sound = music;
  // Every choice but MPU401 also settles the sound card, so M writes none for both. MPU401 needs a
  // second question.
  if (music != 2) return true;
  sound = Ask(r, "\nSelect sound card type:\n",
              {"A. Sound Blaster              B. Pro Audio Spectrum 16\n",
               "C. Gravis                     D. Windows Sound System\n",
               "E. Logitech SoundMan Wave     F. Audiotrix Pro\n", "G. Ensoniq Soundscape         H. Roland Rap10\n",
               "I. Turtle Beach Monterey      J. ISP-16\n", "K. ESS 688                    L. No sound card\n"},
              12, 0);
  if (sound < 0) return false;
  // The sound menu has no MPU401 entry, so from C on its letters are one behind the card numbers:
  // C is index 2 and becomes 3, Gravis; L is 11 and becomes 12, none.
  if (sound >= 2) ++sound;
  return true;
}

// The blocks in their fixed order; false when the dialogue ends.
bool CardBlocks(Run& r, int music, int sound) {
  switch (sound) {
    case 0: if (!SoundBlasterBlock(r)) return false; break;
    // This card has no questions; it only changes the fmspeed= value.
    case 1: r.fmSpeed = 16; break;
    case 3: if (!GravisBlock(r)) return false; break;
    case 4: if (!WssBlock(r)) return false; break;
    case 6: if (!AudiotrixBlock(r)) return false; break;
    case 5: if (!SoundManBlock(r)) return false; break;
    default: break;
  }
  // The MPU401 questions sit between the two groups of sound cards, so their lines follow those of
  // cards 0 to 6 and precede those of cards 7 to 11.
  if (music == 2 && !MpuBlock(r)) return false;
  switch (sound) {
    case 7: if (!SoundscapeBlock(r)) return false; break;
    case 8: if (!Rap10Block(r)) return false; break;
    case 9: if (!MontereyBlock(r)) return false; break;
    case 10: if (!Isp16Block(r)) return false; break;
    case 11: if (!EssBlock(r)) return false; break;
    default: break;
  }
  return !(r.flags & kAskMidiInput) || MidiInputBlock(r);
}

// The old file stays until the new one, written beside it, replaces it.
// Departs: written beside the file and renamed over it, as a write that failed halfway left a short file the next start took.
bool WriteConfiguration(const char* file, const std::string& text) {
  // Placed in the target's own directory, so the rename need not move data between drives.
  std::string temporary = DirectoryOf(file) + "QXSOUND.$$$";
  FILE* f = host::dos_fopen(temporary.c_str(), "w");
  if (!f) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, since buffered text may fail to reach the disk only then. The rename runs only if both
  // went well.
  written = std::fclose(f) == 0 && written && host::dos_rename(temporary.c_str(), file) == 0;
  if (!written) host::dos_remove(temporary.c_str());
  return written;
}

// ------------------------------------------------------------ the game's I/O

void ConsolePrint(const std::string& text) { host::dos_write_stdout(text.data(), text.size()); }

// Waits for a key through the BIOS; Esc when none can come any more.
// Departs: a run whose input has ended takes Esc, as the wait for a key would never end.
uint16_t BiosKey() {
  // Polls instead of calling the blocking BIOS read at once, so that the host gets its idle time
  // and the end of input is noticed.
  while (!host::bios_key_waiting()) {
    if (host::input_ended()) return kEscWord;
    host::idle();
  }
  host::RealRegs r;
  // Function 0 of interrupt 16h takes the waiting key out of the buffer and returns its scan code
  // and character in AX.
  r.eax = 0;
  host::int86(0x16, r);
  return uint16_t(r.eax);
}

// A line typed at the console with its echo; Backspace takes a character
// back, Enter ends it.
std::string ConsoleLine() {
  std::string line;
  for (;;) {
    uint16_t word = BiosKey();
    // BiosKey gives the same word for a typed Esc and for ended input. Only the second returns
    // here; a typed Esc joins the line without echo, and GravisDirectory finds it at the front
    // after Enter.
    if (word == kEscWord && !host::bios_key_waiting() && host::input_ended()) return "\x1B";
    char c = char(word & 0xFF);
    if (c == '\r') {
      ConsolePrint("\r\n");
      return line;
    }
    if (c == '\b') {
      if (!line.empty()) {
        line.pop_back();
        ConsolePrint("\b \b");
      }
    } else if (c != 0 && line.size() < kWorkingLimit) {
      line += c;
      if (c != '\x1B') ConsolePrint(std::string(1, c));
    }
  }
}

const MenuIo kGameIo = {ConsolePrint, BiosKey, ConsoleLine, &WindowsWarningPassed};

}  // namespace

uint8_t RunCardMenus(const char* file, int flags, const MenuIo& io) {
  // Returns before any I/O when the region holding the menus has been discarded.
  if (RegionDiscarded(kCardMenusRegion)) return 0;
  Run r{io, flags, {}};
  // Cleared before the Windows check, so a value from an earlier run cannot remain.
  if (io.windowsWarningPassed) *io.windowsWarningPassed = 0;
  if (EnhancedWindows() && !WindowsWarning(r)) return 0;
  int music = 0, sound = 0;
  // Esc at any question ends here with 0, before the file is touched.
  if (!ChooseCards(r, music, sound) || !CardBlocks(r, music, sound)) return 0;
  r.Line("fmspeed=", r.fmSpeed);
  if (flags & kAllow16Bit) r.output += "16bit=1\n";
  r.Line("midi=", CardNameTable[music]);
  r.Line("wave=", CardNameTable[sound]);
  // 1 means that the new file is in place; a failed write gives 0, the same as Esc.
  return WriteConfiguration(file, r.output) ? 1 : 0;
}

uint8_t RunSoundSetup(const char* file, int flags) { return RunCardMenus(file, flags, kGameIo); }
