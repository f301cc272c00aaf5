// Demo files: a header with what the run started from, then the events
// with their stamps, a checkpoint digest every so many retraces and an end
// record with the final digests and a checksum of everything before it.
#include "pc/demo.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/dos.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/vga.h"

void (*DemoDigestProgramState)(StateDigest& digest) = nullptr;
DemoFiles DemoProgramFiles;
int RulesVersion = NewestRulesVersion;

namespace {

constexpr char Magic[8] = {'B', 'R', 'A', 'M', 'D', 'E', 'M', 'O'};
// Format 2 added the rules version after the program; format 1 demos were
// all recorded under rules 1.
constexpr uint8_t FormatVersion = 2;
constexpr uint64_t CheckpointRetraces = 35;
constexpr long MaxDemoBytes = 64l << 20;
constexpr long MaxEmbeddedFileBytes = 1l << 20;

enum Tag : uint8_t { CheckpointTag = 6, EndTag = 7 };

enum class Mode { Off, Record, Play, Time };

struct Record {
  uint8_t Tag;
  uint64_t Retrace, Point;  // the stamp
  int A, B;
  uint64_t Digest, ScreenDigest, LevelFile;
};

Mode Current = Mode::Off;
std::string DemoPath;
DemoProgram Program;
uint64_t StartTimeOfDay;

// The stamp of the delivery point the program is at.
uint64_t PointRetrace = ~uint64_t(0), Point;

// Recording: host events wait here for the next delivery point.
std::FILE* Out;
std::vector<uint8_t> Pending;  // bytes not yet written
StateDigest OutChecksum;
uint64_t LastRetraceWritten;
std::vector<HostEvent> Queued;

// Playing.
std::vector<Record> Records;
size_t Next;
bool StopRequested, Stopped, OutOfStep;
std::string ScratchDir;
std::chrono::steady_clock::time_point TimeStarted;

[[noreturn]] void Refuse(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  std::exit(2);
}

// --- bytes ---------------------------------------------------------------

void PutByte(uint8_t b) { Pending.push_back(b); }
void PutVarint(uint64_t v) {
  while (v >= 0x80) {
    PutByte(uint8_t(v | 0x80));
    v >>= 7;
  }
  PutByte(uint8_t(v));
}
void PutSigned(int64_t v) { PutVarint(uint64_t(v) << 1 ^ uint64_t(v >> 63)); }
void PutFixed(uint64_t v) {
  for (int i = 0; i < 8; ++i) PutByte(uint8_t(v >> (8 * i)));
}
void PutBytes(const std::string& s) {
  PutVarint(s.size());
  Pending.insert(Pending.end(), s.begin(), s.end());
}
void Flush() {
  OutChecksum.Bytes(Pending.data(), Pending.size());
  std::fwrite(Pending.data(), 1, Pending.size(), Out);
  std::fflush(Out);
  Pending.clear();
}

struct Reader {
  const std::vector<uint8_t>& Data;
  size_t At = 0;
  bool Bad = false;
  uint8_t Byte() {
    if (At >= Data.size()) {
      Bad = true;
      return 0;
    }
    return Data[At++];
  }
  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = Byte();
      v |= uint64_t(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return v;
    }
    Bad = true;
    return 0;
  }
  int64_t Signed() {
    const uint64_t v = Varint();
    return int64_t(v >> 1) ^ -int64_t(v & 1);
  }
  uint64_t Fixed() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(Byte()) << (8 * i);
    return v;
  }
  std::string Bytes(size_t limit) {
    const uint64_t n = Varint();
    if (n > limit || n > Data.size() - At) {
      Bad = true;
      return {};
    }
    std::string s(Data.begin() + long(At), Data.begin() + long(At + n));
    At += n;
    return s;
  }
};

// A regular file's bytes, at most 'limit' of them; false when it is not
// there, not a regular file or larger.
bool ReadRegularFile(const std::string& path, long limit, std::string& bytes) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  bytes.assign(size_t(info.st_size), '\0');
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  bytes.resize(got);
  return true;
}

uint64_t LevelFileDigest() {
  std::string bytes;
  StateDigest digest;
  if (ReadRegularFile(DosResolveName(DemoProgramFiles.LevelFile), 16l << 20, bytes)) digest.Add(bytes);
  return digest.Result();
}

// --- recording -----------------------------------------------------------

void StartRecording(const std::vector<std::string>& args) {
  Out = std::fopen(DemoPath.c_str(), "wb");
  if (Out == nullptr) Refuse("Cannot write the demo " + DemoPath + ".");
  Pending.assign(Magic, Magic + sizeof Magic);
  PutByte(FormatVersion);
  PutByte(uint8_t(Program));
  PutVarint(uint64_t(RulesVersion));
  StartTimeOfDay = HostTimeOfDay();
  PutFixed(StartTimeOfDay);
  PutFixed(LevelFileDigest());
  PutVarint(args.size());
  for (const std::string& arg : args) PutBytes(arg);
  for (const std::string& name : DemoProgramFiles.Embedded) {
    std::string bytes;
    const bool present = ReadRegularFile(DosResolveName(name), MaxEmbeddedFileBytes, bytes);
    PutByte(present ? 1 : 0);
    if (present) PutBytes(bytes);
  }
  Flush();
  LastRetraceWritten = 0;
}

void PutStamp() {
  PutVarint(PointRetrace - LastRetraceWritten);
  PutVarint(Point);
  LastRetraceWritten = PointRetrace;
}

void WriteEvent(const HostEvent& e) {
  PutByte(uint8_t(e.Kind));
  PutStamp();
  switch (e.Kind) {
    case HostEventKind::Key: PutByte(uint8_t(e.A)); PutByte(uint8_t(e.B)); break;
    case HostEventKind::MouseMove: PutSigned(e.A); PutSigned(e.B); break;
    case HostEventKind::MouseTo: PutSigned(e.A); PutSigned(e.B); break;
    case HostEventKind::Button: PutByte(uint8_t(e.A)); PutByte(uint8_t(e.B)); break;
    case HostEventKind::Close: break;
  }
}

uint64_t ScreenDigest() {
  StateDigest digest;
  digest.Bytes(VgaMemory(), ScreenWidth * ScreenHeight);
  digest.Bytes(VgaDacTable(), 768);
  return digest.Result();
}

// --- playing -------------------------------------------------------------

std::vector<uint8_t> ReadDemoFile() {
  struct stat info;
  if (stat(DemoPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) Refuse("There is no demo " + DemoPath + ".");
  if (info.st_size > MaxDemoBytes) Refuse(DemoPath + " is not a demo: it is far too large.");
  std::string bytes;
  if (!ReadRegularFile(DemoPath, MaxDemoBytes, bytes)) Refuse("Cannot read the demo " + DemoPath + ".");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Moves into a fresh folder holding copies of the program's files, so that
// what the demo writes never touches the player's own.
void EnterScratchCopy(const std::string (&embedded)[2], const bool (&present)[2]) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/bramboberry-demo-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) Refuse("Cannot make a scratch folder to play the demo in.");
  ScratchDir = pattern;
  if (DIR* dir = opendir(".")) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      std::string bytes;
      bool isEmbedded = false;
      for (const std::string& e : DemoProgramFiles.Embedded) isEmbedded |= strcasecmp(name.c_str(), e.c_str()) == 0;
      if (isEmbedded || !ReadRegularFile(name, 16l << 20, bytes)) continue;
      if (std::FILE* f = std::fopen((ScratchDir + "/" + name).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
    }
    closedir(dir);
  }
  for (int i = 0; i < 2; ++i) {
    if (!present[i]) continue;
    if (std::FILE* f = std::fopen((ScratchDir + "/" + DemoProgramFiles.Embedded[i]).c_str(), "wb")) {
      std::fwrite(embedded[i].data(), 1, embedded[i].size(), f);
      std::fclose(f);
    }
  }
  if (chdir(ScratchDir.c_str()) != 0) Refuse("Cannot enter the scratch folder " + ScratchDir + ".");
}

void RemoveScratchCopy() {
  if (ScratchDir.empty()) return;
  if (DIR* dir = opendir(ScratchDir.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        unlink((ScratchDir + "/" + entry->d_name).c_str());
    }
    closedir(dir);
  }
  rmdir(ScratchDir.c_str());
  ScratchDir.clear();
}

std::vector<std::string> StartPlaying() {
  const std::vector<uint8_t> data = ReadDemoFile();
  const std::string damaged = DemoPath + " is not a whole demo: it is damaged or cut short.";
  if (data.size() < sizeof Magic + 2 || std::memcmp(data.data(), Magic, sizeof Magic) != 0)
    Refuse(DemoPath + " is not a demo of Shooting Bramboberry.");
  Reader in{data};
  in.At = sizeof Magic;
  const uint8_t version = in.Byte();
  if (version < 1 || version > FormatVersion)
    Refuse(DemoPath + " is a demo of format " + std::to_string(version) + "; this program plays formats 1 to " +
           std::to_string(FormatVersion) + ".");
  const uint8_t program = in.Byte();
  if (program != uint8_t(Program))
    Refuse(DemoPath + (program == uint8_t(DemoProgram::Editor) ? " was recorded in the level editor, not in the game."
                                                              : " was recorded in the game, not in the level editor."));
  const uint64_t rules = version == 1 ? 1 : in.Varint();
  if (rules < 1 || rules > uint64_t(NewestRulesVersion))
    Refuse(DemoPath + " was recorded under rules version " + std::to_string(rules) +
           "; this program knows rules versions 1 to " + std::to_string(NewestRulesVersion) + ".");
  RulesVersion = int(rules);
  StartTimeOfDay = in.Fixed();
  const uint64_t levelDigest = in.Fixed();
  std::vector<std::string> args;
  const uint64_t argCount = in.Varint();
  if (argCount > 16) in.Bad = true;
  for (uint64_t i = 0; i < argCount && !in.Bad; ++i) args.push_back(in.Bytes(4096));
  std::string embedded[2];
  bool present[2] = {};
  for (int i = 0; i < 2; ++i) {
    present[i] = in.Byte() == 1;
    if (present[i]) embedded[i] = in.Bytes(MaxEmbeddedFileBytes);
  }
  uint64_t retrace = 0;
  bool ended = false;
  while (!in.Bad && !ended && in.At < data.size()) {
    Record r{};
    r.Tag = in.Byte();
    retrace += in.Varint();
    r.Retrace = retrace;
    switch (r.Tag) {
      case uint8_t(HostEventKind::Key):
      case uint8_t(HostEventKind::Button):
        r.Point = in.Varint();
        r.A = in.Byte();
        r.B = in.Byte();
        break;
      case uint8_t(HostEventKind::MouseMove):
      case uint8_t(HostEventKind::MouseTo):
        r.Point = in.Varint();
        r.A = int(in.Signed());
        r.B = int(in.Signed());
        break;
      case uint8_t(HostEventKind::Close): r.Point = in.Varint(); break;
      case CheckpointTag: r.Digest = in.Fixed(); break;
      case EndTag: {
        r.Point = in.Varint();
        r.Digest = in.Fixed();
        r.ScreenDigest = in.Fixed();
        r.LevelFile = in.Fixed();
        StateDigest sum;
        sum.Bytes(data.data(), in.At);
        ended = in.Fixed() == sum.Result() && !in.Bad && in.At == data.size();
        break;
      }
      default: in.Bad = true;
    }
    Records.push_back(r);
  }
  if (!ended) Refuse(damaged);
  if (levelDigest != LevelFileDigest()) Refuse(DemoPath + " was recorded with another level file.");
  EnterScratchCopy(embedded, present);
  Next = 0;
  TimeStarted = std::chrono::steady_clock::now();
  return args;
}

[[noreturn]] void ReportOutOfStep(uint64_t retrace, const std::string& what) {
  OutOfStep = true;
  uint64_t lastGood = 0;
  for (size_t i = 0; i < Next; ++i)
    if (Records[i].Tag == CheckpointTag) lastGood = Records[i].Retrace;
  DosWriteLine("The demo " + DemoPath + " went out of step at retrace " + std::to_string(retrace) + " (" + what +
               "; the state last matched at retrace " + std::to_string(lastGood) + ").");
  DosExit(1);
}

bool Due(const Record& r) {
  return r.Tag < CheckpointTag && (r.Retrace < PointRetrace || (r.Retrace == PointRetrace && r.Point <= Point));
}

// The tap a demo sets on the machine, and its end (below).
bool TakeHostEvent(const HostEvent& event);
void DeliveryPoint();
void RetraceStarting();
uint64_t TimeOfDay();
int Finish(int code);
const MachineTap Tap = {TakeHostEvent, DeliveryPoint, RetraceStarting, TimeOfDay};

}  // namespace

std::vector<std::string> DemoStart(DemoProgram program, const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    Mode mode = Mode::Off;
    if (args[i] == "--record") mode = Mode::Record;
    if (args[i] == "--playdemo") mode = Mode::Play;
    if (args[i] == "--timedemo") mode = Mode::Time;
    if (mode == Mode::Off) {
      rest.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) Refuse(args[i] + " needs the name of a demo file.");
    if (Current != Mode::Off) Refuse("Only one of --record, --playdemo and --timedemo can be given.");
    Current = mode;
    DemoPath = args[++i];
  }
  Program = program;
  if (Current == Mode::Off) return rest;
  MachineSetTap(&Tap);
  DosAtExit(Finish);
  if (Current == Mode::Record) {
    StartRecording(rest);
    return rest;
  }
  if (Current == Mode::Time) {
    MachineRunVirtual();
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // nothing is heard, and no device is needed
  }
  return StartPlaying();
}

uint64_t DemoStateDigest() {
  StateDigest digest;
  MachineDigestState(digest);
  if (DemoDigestProgramState != nullptr) DemoDigestProgramState(digest);
  return digest.Result();
}

namespace {

// While a replay runs, live input only stops it; once stopped, the close
// it raised and what follows reach the program as they come.
bool TakeHostEvent(const HostEvent& event) {
  if (Stopped) return false;
  if (Current == Mode::Record) {
    Queued.push_back(event);
  } else if ((event.Kind == HostEventKind::Key && event.A == 0x01) || event.Kind == HostEventKind::Close) {
    StopRequested = true;  // Escape, or the close button, ends the replay
  }
  return true;
}

void DeliveryPoint() {
  if (Stopped) return;
  const uint64_t retrace = MachineWaitRetraceCalls();
  Point = retrace == PointRetrace ? Point + 1 : 0;
  PointRetrace = retrace;
  if (Current == Mode::Record) {
    for (const HostEvent& event : Queued) {
      WriteEvent(event);
      MachineApplyHostEvent(event);
    }
    Queued.clear();
    return;
  }
  if (StopRequested) {
    Stopped = true;
    MachineApplyHostEvent(HostEvent{HostEventKind::Close, 0, 0});
    return;
  }
  while (Next < Records.size() && Due(Records[Next])) {
    const Record& r = Records[Next++];
    MachineApplyHostEvent(HostEvent{HostEventKind(r.Tag), r.A, r.B});
  }
}

void RetraceStarting() {
  if (Stopped) return;
  const uint64_t retrace = MachineWaitRetraceCalls();
  if (retrace % CheckpointRetraces != 0) return;
  if (Current == Mode::Record) {
    PutByte(CheckpointTag);
    PutVarint(retrace - LastRetraceWritten);
    LastRetraceWritten = retrace;
    PutFixed(DemoStateDigest());
    Flush();
    return;
  }
  if (Next >= Records.size() || Records[Next].Tag == EndTag) ReportOutOfStep(retrace, "the recorded run had ended");
  const Record& r = Records[Next];
  if (r.Tag != CheckpointTag || r.Retrace != retrace) ReportOutOfStep(retrace, "recorded input was not taken");
  if (r.Digest != DemoStateDigest()) ReportOutOfStep(retrace, "the state differs from the recorded one");
  ++Next;
}

int Finish(int code) {
  MachineSetTap(nullptr);
  if (Current == Mode::Off || OutOfStep) {
    RemoveScratchCopy();
    return code;
  }
  const uint64_t retrace = MachineWaitRetraceCalls();
  const uint64_t point = retrace == PointRetrace ? Point + 1 : 0;
  if (Current == Mode::Record) {
    PutByte(EndTag);
    PutVarint(retrace - LastRetraceWritten);
    PutVarint(point);
    PutFixed(DemoStateDigest());
    PutFixed(ScreenDigest());
    PutFixed(LevelFileDigest());
    StateDigest sum = OutChecksum;
    sum.Bytes(Pending.data(), Pending.size());
    PutFixed(sum.Result());
    Flush();
    std::fclose(Out);
    Current = Mode::Off;
    return code;
  }
  Current = Mode::Off;
  if (Stopped) {
    RemoveScratchCopy();
    return code;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - TimeStarted).count();
  const bool atEnd = Next < Records.size() && Records[Next].Tag == EndTag;
  std::string verdict;
  if (!atEnd) {
    verdict = "out of step: the program ended before the recorded run did";
  } else if (Records[Next].Retrace != retrace || Records[Next].Point != point) {
    verdict = "out of step: the program ended at retrace " + std::to_string(retrace) + ", the recorded run at " +
              std::to_string(Records[Next].Retrace);
  } else if (Records[Next].ScreenDigest != ScreenDigest()) {
    verdict = "out of step: the final screen differs";
  } else if (Records[Next].Digest != DemoStateDigest()) {
    verdict = "out of step: the final state differs";
  } else if (Records[Next].LevelFile != LevelFileDigest()) {
    verdict = "out of step: the level file was left otherwise";
  }
  RemoveScratchCopy();
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", (unsigned long long)DemoStateDigest());
  const uint64_t frames = MachineRetraces();
  char line[200];
  std::snprintf(line, sizeof line, "%llu retraces in %.3f s, %.0f frames a second; final state %s",
                (unsigned long long)frames, seconds, seconds > 0 ? double(frames) / seconds : 0.0, digest);
  DosWriteLine("Demo " + DemoPath + ": rules " + std::to_string(RulesVersion) + ", " + line +
               (verdict.empty() ? ", as recorded." : ", " + verdict + "."));
  return verdict.empty() ? code : 1;
}

// The recorded start plus the retraces passed.
uint64_t TimeOfDay() {
  return StartTimeOfDay + uint64_t((unsigned __int128)MachineRetraces() * 1000000000000u / RetraceRateMilliHz);
}

}  // namespace
