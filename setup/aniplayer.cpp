#include "setup/aniplayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/lzss.h"
#include "engine/platform/vesa.h"
#include "host/host.h"
#include "setup/anidraw.h"
#include "setup/anifile.h"
#include "setup/anipace.h"
#include "setup/aniring.h"
#include "setup/anisound.h"
#include "setup/anivga.h"

AniParamBlock AniParams;

namespace {

constexpr int kAbortEsc = 17;
constexpr uint16_t kEscWord = 0x011B;
constexpr char kAllRight[] = "Alles i.O. !";
constexpr char kOpenFailed[] = "Oeffnung der Ani fehlgeschlagen !";

// What the caller asked of the play, and where it stands in the list.
struct PlaybackState {
  // Settings of the caller (SetAniReading); they last until changed.
  bool repeat = false;
  int32_t repeatCount = 0;
  bool sound = false;  // the frames' sound plays and paces them
  int fileIndex = 0;   // of the list
  bool initialised = false;
};
PlaybackState Playback;

void SetResult(int code, const char* message) {
  AniParams.errorCode = code;
  if (message != nullptr) std::snprintf(AniParams.message, sizeof AniParams.message, "%s", message);
}

bool EscWaiting() {
  while (host::bios_key_waiting()) {
    if (host::bios_read_key() == kEscWord) return true;
  }
  return false;
}

enum class Step { Ended, Aborted, Failed, NoSound };

// The start and end frames of a SAN file with a valid range marker.
bool ApplyRange(AniFile& f) {
  if (AniParams.rangeMarker != kAniRangeMarker || f.kind != AniKind::San) return true;
  int32_t start = 0;
  // Departs: a start frame past the frames, or one whose index entry is not in the file, is refused (error 3000), as the frames would be read from wherever that entry points.
  if (AniParams.startFrame > 0) {
    uint32_t offset = 0;
    if (AniParams.startFrame >= f.frames ||
        !ReadAniIndexEntry(f, uint32_t(f.frames + AniParams.startFrame), offset) || !SeekAni(offset))
      return false;
    start = AniParams.startFrame;
  }
  int32_t end = AniParams.endFrame < 0 || AniParams.endFrame >= f.frames ? f.frames - 1 : AniParams.endFrame;
  AniInput.frame = start;
  AniInput.lastFrame = end + 1;
  return end >= start;
}

// The open file once more from its start frame; the header is read again,
// which an LZSS stream needs to be at its frames.
bool Restart() {
  AniInput.frame = 0;
  AniInput.lastFrame = AniInput.file.frames;
  return SeekAni(0) && ReadAniHeader(AniInput.file, Playback.fileIndex == 0) && TakeAniBackground(AniInput.file) &&
         ApplyRange(AniInput.file) && ReadAniIndex(AniInput.file);
}

// Reads and shows the frames of the open file; the pacing starts once the
// ring is full or the file is read. After the last file the ring is shown
// to its end.
Step PlayFrames(bool& pacing, bool lastFile) {
  AniRing& r = AniFrames.ring;
  for (;;) {
    if (AniInput.frame >= AniInput.lastFrame && Playback.repeat && Playback.repeatCount > 0) {
      --Playback.repeatCount;
      if (!Restart()) return Step::Failed;
    }
    if (AniInput.frame >= AniInput.lastFrame && !(lastFile && r.loaded > r.shown)) break;
    const bool allRead = lastFile && AniInput.frame >= AniInput.lastFrame;
    if (!allRead && r.loaded - r.shown < r.slots) {
      // Departs: a frame cut short ends the play as a file that cannot be read (error 3000), as the header's frame count claims bytes the file does not have.
      if (!ReadAniFrame()) return Step::Failed;
      host::cli();
      r.write = (r.write + 1) % r.slots;
      ++r.loaded;
      host::sti();
    } else {
      host::idle();
    }
    if (!pacing && (r.loaded - r.shown == r.slots || AniInput.frame >= AniInput.lastFrame)) {
      if (!StartAniPacing(AniInput.file, Playback.sound, r.soundOut))
        return Playback.sound ? Step::NoSound : Step::Failed;
      pacing = true;
    }
    if (AniDisplayDue) {
      AniDisplayDue = 0;
      ShowAniFrame(allRead);
    }
    if (EscWaiting()) {
      AniParams.abortCode = kAbortEsc;
      return Step::Aborted;
    }
  }
  return Step::Ended;
}

void Finish(int code, const char* message) {
  StopAniPacing();
  FreeAniRing();
  CloseAniFile();
  SetResult(code, message);
}

bool RunCommand(const char* name) {
  auto is = [&](const char* command) {
    std::string lower = name;
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == command;
  };
  if (is("initiali.ani")) {
    AniInput.directory = AniParams.directory;
    if (AniParams.soundFlag == 1 && InitAniSound() != AniOk) {
      SetResult(AniOpenFailed, kOpenFailed);
    } else {
      SetResult(AniOk, kAllRight);
      Playback.initialised = true;
    }
    return true;
  }
  if (is("exitiali.ani")) {
    if (AniParams.soundFlag == 1) ExitAniSound();
    SetResult(AniOk, kAllRight);
    Playback.initialised = false;
    return true;
  }
  return false;
}

// The animation directory from the first line of "anim.cfg".
void ReadDirectory() {
  if (!AniInput.directory.empty()) return;
  FILE* cfg = host::dos_fopen("anim.cfg", "rb");
  if (cfg == nullptr) return;
  char line[101] = {};
  if (std::fgets(line, sizeof line, cfg) != nullptr) {
    std::string dir = line;
    while (!dir.empty() && static_cast<unsigned char>(dir.back()) <= 32) dir.pop_back();
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    AniInput.directory = dir;
  }
  std::fclose(cfg);
}

// Opens the next file of the list; its pictures and sound must fit the
// ring laid out for the first file: no larger, no more sound a frame.
// Departs: a later file larger than the first file's slots is refused (error 3000), as its frames would be read past their slots.
bool OpenNext(const char* name) {
  CloseAniFile();
  AniInput.file.file = OpenAniInDirectory(name);
  if (!AniInput.file.file.Open()) return false;
  if (AniInput.lzss) LzssStart();
  AniFile next;
  if (!ReadAniHeader(next, false) || next.SlotBytes() > size_t(AniFrames.ring.pictureBytes) ||
      next.soundBytes > AniFrames.ring.soundBytes)
    return false;
  next.file = AniInput.file.file;
  AniInput.file = next;
  if (!ReadAniIndex(AniInput.file)) return false;
  ++Playback.fileIndex;
  AniInput.frame = 0;
  AniInput.lastFrame = next.frames;
  return true;
}

// Plays the list whose first file is open as `first`.
void PlayList(const char* const* names, AniSource first) {
  AniInput.file = AniFile{};
  AniInput.file.file = first;
  Playback.fileIndex = 0;
  AniFrames.readSteps = AniFrames.showSteps = 0;
  if (!first.Open()) return SetResult(AniOpenFailed, kOpenFailed);
  if (AniInput.lzss) LzssStart();
  if (!ReadAniHeader(AniInput.file, true)) return Finish(AniOpenFailed, kOpenFailed);
  // Departs: the size is answered before the background is read, as the read would take a block the answer leaves behind, and a damaged size could refuse the answer.
  if (AniParams.mode == -10) {
    AniParams.width = AniInput.file.width;
    AniParams.height = AniInput.file.height;
    CloseAniFile();
    return SetResult(AniOk, "");
  }
  // Departs: a background cut short ends the play as a file that cannot be read (error 3000), as the header's sizes claim bytes the file does not have.
  if (!TakeAniBackground(AniInput.file)) return Finish(AniOpenFailed, kOpenFailed);
  for (int j = 0; j < 256; ++j) std::memset(AniScreen.workPalette + j * 3, j / 4, 3);
  if (AniInput.file.soundBytes > kAniSoundBuffer) return Finish(AniNoMemory, "PufLenB>SOUNDPUF");
  AniInput.frame = 0;
  AniInput.lastFrame = AniInput.file.frames;
  if (!ApplyRange(AniInput.file)) return Finish(AniOpenFailed, kOpenFailed);
  AniParams.frameCounter = AniInput.frame;
  if (AllocAniRing(AniInput.file) != AniOk) return Finish(AniNoMemory, "SpeicherHolen");
  if (!ReadAniIndex(AniInput.file)) return Finish(AniOpenFailed, kOpenFailed);
  Playback.sound = AniParams.soundFlag == 1 && AniParams.soundDevice != 0;
  WaitRetraceStart();
  bool pacing = false;
  for (size_t i = 0;; ++i) {
    const bool last = names == nullptr || names[i + 1] == nullptr;
    const Step step = PlayFrames(pacing, last);
    if (step == Step::Aborted) return Finish(AniAborted, nullptr);
    if (step == Step::NoSound) return Finish(AniNoSound, nullptr);
    if (step == Step::Failed) return Finish(AniOpenFailed, kOpenFailed);
    if (last) break;
    if (!OpenNext(names[i + 1])) return Finish(AniOpenFailed, kOpenFailed);
  }
  Finish(AniOk, nullptr);
}

void ResetCall() {
  AniParams.abortCode = 0;
  AniFrames.paletteCounter = -1;
  AniScreen.colourOffset = 0;
  AniScreen.firstPalette = true;
  AniScreen.palettePending = false;
  AniDisplayDue = 0;
}

}  // namespace

void PlayAniWithSound() {
  ResetCall();
  if (AniParams.names == nullptr || AniParams.names[0] == nullptr) return SetResult(AniOpenFailed, kOpenFailed);
  if (RunCommand(AniParams.names[0])) return;
  ReadDirectory();
  PlayList(AniParams.names, OpenAniInDirectory(AniParams.names[0]));
}

void PlayAniMemory(const uint8_t* data, size_t size) {
  ResetCall();
  AniSource source;
  source.memory = data;
  source.size = data != nullptr ? size : 0;
  PlayList(nullptr, source);
}

void SetAniReading(const AniReading& reading) {
  AniInput.lzss = reading.lzss;
  Playback.repeat = reading.repeat;
  Playback.repeatCount = reading.repeatCount;
  AniFrames.pictureStep = std::max(reading.pictureStep, 1);
}

void ResetAniScreen() {
  if (AniParams.mode == 0) {
    SetMode13();
  } else if (AniParams.mode == 4 && InitVesa(kVesaModus) == 0) {
    SetzeVesaModus(kVesaModus);
  }
  AniParams.errorCode = 0;
}

AniFrameHook SetAniFrameHook(AniFrameHook hook) {
  AniFrameHook previous = AniScreen.hook;
  AniScreen.hook = hook;
  return previous;
}
