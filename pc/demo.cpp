// Demo files: a header with what the run started from, then the events
// with their stamps, a checkpoint digest every so many retraces and an end
// record with the final digests and a checksum of everything before it.
#include "pc/demo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/demo_keep.h"
#include "pc/demo_report.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/level_set.h"
#include "pc/machine.h"
#include "pc/vga.h"

void (*DemoDigestProgramState)(StateDigest& digest) = nullptr;
std::string DemoSettingsFile;
DemoOutcome (*DemoProgramOutcome)() = nullptr;
int RulesVersion = NewestRulesVersion;

namespace {

constexpr char Magic[8] = {'B', 'R', 'A', 'M', 'D', 'E', 'M', 'O'};
// Format 2 added the rules version after the program; format 1 demos were
// all recorded under rules 1. Format 3 adds the name of the level set after
// the level file's digest; a run on the shipped levels still writes format 2.
constexpr uint8_t FormatVersion = 3;
constexpr uint8_t ShippedSetFormat = 2;
constexpr uint64_t CheckpointRetraces = 35;
constexpr size_t MaxDemoBytes = 64u << 20;
constexpr size_t MaxEmbeddedFileBytes = 1u << 20;
// The program's settings and the hall of fame of the set played.
std::string EmbeddedFile(int i) { return i == 0 ? DemoSettingsFile : CurrentLevelSet.HighScoreFile; }

// A game's start (P on the title) and end (with what it achieved) are
// marked in the stream: the kept games are cut at their ends, and the
// viewer and --list-demos find them there.
enum Tag : uint8_t { CheckpointTag = 6, EndTag = 7, GameStartTag = 8, GameEndTag = 9 };

enum class Mode { Off, Record, Play, Time, Verify };

struct Record {
  uint8_t Tag;
  uint64_t Retrace, Point;  // the stamp
  int64_t A, B;             // a game's end: B indexes the outcomes
  uint64_t Digest, ScreenDigest, LevelFile;
  size_t Offset;  // where it starts in the file
};

// A demo file as read: what the run started from, its records, and what
// each game in it achieved. Error says why it cannot be played.
struct DemoFile {
  std::string Error;
  uint64_t Rules = 0, TimeOfDay = 0, LevelDigest = 0;
  std::string Set;  // the level set recorded on
  std::vector<std::string> Args;
  std::string Embedded[2];
  bool Present[2] = {};
  std::vector<Record> Records;
  std::vector<DemoOutcome> Outcomes;
};

// No run comes near these: a retrace count of 2^32 is two years of play,
// and a key wait passes a delivery point a frame.
constexpr uint64_t MaxStampStep = uint64_t(1) << 32;

bool IsInput(const Record& r) { return r.Tag >= uint8_t(HostEventKind::Key) && r.Tag <= uint8_t(HostEventKind::Close); }
bool IsMark(const Record& r) { return r.Tag == GameStartTag || r.Tag == GameEndTag; }

bool Before(uint64_t retrace, uint64_t point, const Record& r) {
  return retrace < r.Retrace || (retrace == r.Retrace && point < r.Point);
}

// The records as a recording program writes them: every event one the PC
// can deliver; events and the games' marks in the order of their stamps; a checkpoint at every
// CheckpointRetraces-th retrace from 0 on, none left out, after the events
// of its retrace and before those of the next; the end after everything,
// at most a checkpoint's interval after the last one. 'Checkpoints' and
// 'LastInput' carry the order from one record to the next. Returns what is
// wrong with 'r', or "" when nothing is.
struct RecordOrder {
  uint64_t Checkpoints = 0;
  const Record* LastInput = nullptr;
};
std::string BrokenRule(const Record& r, RecordOrder& order) {
  const uint64_t lastCheckpoint = (order.Checkpoints - 1) * CheckpointRetraces;
  if (IsInput(r) || IsMark(r)) {
    const bool fits = r.A >= INT32_MIN && r.A <= INT32_MAX && r.B >= INT32_MIN && r.B <= INT32_MAX;
    if (IsInput(r) && (!fits || !MachineCanDeliver(HostEvent{HostEventKind(r.Tag), int(r.A), int(r.B)})))
      return "an input event that the PC cannot deliver (kind " + std::to_string(r.Tag) + ", values " +
             std::to_string(r.A) + " and " + std::to_string(r.B) + ")";
    if (order.LastInput != nullptr && Before(r.Retrace, r.Point, *order.LastInput))
      return "an input event or a game's mark stamped before the one it follows";
    if (order.Checkpoints > 0 && r.Retrace <= lastCheckpoint)
      return "an input event or a game's mark stamped before the checkpoint it follows";
    order.LastInput = &r;
    return "";
  }
  if (order.LastInput != nullptr && r.Retrace < order.LastInput->Retrace)
    return "a checkpoint or the end stamped before the input event it follows";
  if (r.Tag == CheckpointTag) {
    if (r.Retrace != order.Checkpoints * CheckpointRetraces) return "a checkpoint out of its place";
    ++order.Checkpoints;
    return "";
  }
  if (order.LastInput != nullptr && !Before(order.LastInput->Retrace, order.LastInput->Point, r))
    return "the end stamped before the input event it follows";
  const bool inLastInterval = order.Checkpoints == 0
                                  ? r.Retrace == 0
                                  : r.Retrace >= lastCheckpoint && r.Retrace <= lastCheckpoint + CheckpointRetraces;
  return inLastInterval ? "" : "the end out of its place among the checkpoints";
}

Mode Current = Mode::Off;
std::string DemoPath;
DemoProgram Program;
uint64_t StartTimeOfDay;
bool Json;            // --verify --json
DemoVerdict Verdict;  // what --verify reports

// The stamp of the delivery point the program is at.
uint64_t PointRetrace = ~uint64_t(0), Point;

// Recording: host events wait here for the next delivery point. The
// whole stream is kept in memory too while games are kept (KeepDir).
std::FILE* Out;
std::string KeepDir;
std::vector<uint8_t> Kept;
std::vector<uint8_t> Pending;  // bytes not yet written
StateDigest OutChecksum;
uint64_t LastRetraceWritten;
std::vector<HostEvent> Queued;
bool WriteFailed;

// Playing.
std::vector<uint8_t> Played;  // the demo file's bytes
std::vector<Record> Records;
size_t Next;
bool StopRequested, Stopped, OutOfStep;
std::string ScratchDir;
std::chrono::steady_clock::time_point TimeStarted;

void WriteReport() {
  Verdict.Program = Program;
  if (DemoProgramOutcome != nullptr && Verdict.Retraces > 0) Verdict.Outcome = DemoProgramOutcome();
  Verdict.Outcome.Set = CurrentLevelSet.Name;  // the editor's too
  const std::string report = Json ? DemoReportJson(Verdict) + "\n" : DemoReportText(DemoPath, Verdict);
  std::fputs(report.c_str(), stdout);
  std::fflush(stdout);
}

[[noreturn]] void Refuse(const std::string& line) {
  if (Current == Mode::Verify) {
    Verdict.Reason = line;
    WriteReport();
  } else {
    std::printf("%s\n", line.c_str());
  }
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
void PutOutcome(const DemoOutcome& o) {
  PutBytes(o.Set);
  PutVarint(o.Players.size());
  for (const DemoPlayer& p : o.Players) {
    PutBytes(p.Name);
    PutSigned(p.Score);
    PutVarint(uint64_t(p.Level));
    PutVarint(uint64_t(p.Lives));
  }
  PutVarint(o.HallOfFame.size());
  for (const DemoHallPlace& h : o.HallOfFame) {
    PutVarint(uint64_t(h.Place));
    PutBytes(h.Name);
    PutSigned(h.Score);
  }
}

// A write that fails (a full disk) is said once; the recording goes on,
// and the program ends with exit code 1.
void TellWriteFailed() {
  if (WriteFailed) return;
  WriteFailed = true;
  DosWriteLine("Cannot write the demo " + DemoPath + ": " + std::strerror(errno) + "; it will not be whole.");
}

void Flush() {
  OutChecksum.Bytes(Pending.data(), Pending.size());
  if (Out != nullptr &&
      (std::fwrite(Pending.data(), 1, Pending.size(), Out) != Pending.size() || std::fflush(Out) != 0))
    TellWriteFailed();
  if (!KeepDir.empty()) {
    Kept.insert(Kept.end(), Pending.begin(), Pending.end());
    if (Kept.size() > size_t(DemoMaxKeptBytes)) {
      DosWriteLine("This run is too long to keep its games: no more go into " + KeepDir + ".");
      KeepDir.clear();
      Kept = std::vector<uint8_t>();
    }
  }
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
  DemoOutcome Outcome() {
    DemoOutcome o;
    o.Set = Bytes(255);
    const uint64_t players = Varint();
    if (players > 8) Bad = true;
    for (uint64_t i = 0; i < players && !Bad; ++i) {
      DemoPlayer p;
      p.Name = Bytes(255);
      p.Score = int32_t(Signed());
      p.Level = int(Varint() & 0xFF);
      p.Lives = int(Varint() & 0xFF);
      o.Players.push_back(p);
    }
    const uint64_t places = Varint();
    if (places > 10) Bad = true;
    for (uint64_t i = 0; i < places && !Bad; ++i) {
      DemoHallPlace h;
      h.Place = int(Varint() & 0xFF);
      h.Name = Bytes(255);
      h.Score = int32_t(Signed());
      o.HallOfFame.push_back(h);
    }
    return o;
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

// --- recording -----------------------------------------------------------

std::vector<std::string> RecordedArgs;
void WriteHeader();

void StartRecording(const std::vector<std::string>& args) {
  if (!DemoPath.empty()) {
    // A FIFO would hold the program until something reads it, and nothing
    // will: only a file (or a device such as /dev/null) is written.
    const int fd = open(DemoPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat file;
    const bool pipe =
        fd >= 0 ? fstat(fd, &file) != 0 || S_ISFIFO(file.st_mode) || S_ISSOCK(file.st_mode) : errno == ENXIO;
    if (pipe) {
      if (fd >= 0) close(fd);
      Refuse("Cannot write the demo " + DemoPath + ": it is not a file.");
    }
    Out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (Out == nullptr) Refuse("Cannot write the demo " + DemoPath + ": " + std::strerror(errno) + ".");
  }
  RecordedArgs = args;
  WriteHeader();
}

// What the run starts from: the program, the rules, the time of day, the
// level file and set, the arguments and the two embedded files.
void WriteHeader() {
  const std::vector<std::string>& args = RecordedArgs;
  Pending.assign(Magic, Magic + sizeof Magic);
  Kept.clear();
  const bool shipped = CurrentLevelSet.Name == ShippedSetName;
  PutByte(shipped ? ShippedSetFormat : FormatVersion);
  PutByte(uint8_t(Program));
  PutVarint(uint64_t(RulesVersion));
  StartTimeOfDay = HostTimeOfDay();
  PutFixed(StartTimeOfDay);
  PutFixed(LevelFileDigest());
  if (!shipped) PutBytes(CurrentLevelSet.Name);
  PutVarint(args.size());
  for (const std::string& arg : args) PutBytes(arg);
  for (int i = 0; i < 2; ++i) {
    std::string bytes;
    const bool present = DosReadRegularFile(DosResolveName(EmbeddedFile(i)), MaxEmbeddedFileBytes, bytes);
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
    case HostEventKind::Key:
      PutByte(uint8_t(e.A));
      PutByte(uint8_t(e.B));
      break;
    case HostEventKind::MouseMove:
      PutSigned(e.A);
      PutSigned(e.B);
      break;
    case HostEventKind::MouseTo:
      PutSigned(e.A);
      PutSigned(e.B);
      break;
    case HostEventKind::Button:
      PutByte(uint8_t(e.A));
      PutByte(uint8_t(e.B));
      break;
    case HostEventKind::Close: break;
  }
}

uint64_t ScreenDigest() {
  StateDigest digest;
  digest.Bytes(VgaMemory(), ScreenWidth * ScreenHeight);
  digest.Bytes(VgaDacTable(), 768);
  return digest.Result();
}

// The end record at the stamp the program is at, after everything
// flushed: its digests and the checksum of the stream up to it.
std::vector<uint8_t> EndRecord() {
  std::vector<uint8_t> before;
  before.swap(Pending);
  const uint64_t retrace = MachineWaitRetraceCalls();
  PutByte(EndTag);
  PutVarint(retrace - LastRetraceWritten);
  PutVarint(retrace == PointRetrace ? Point + 1 : 0);
  PutFixed(DemoStateDigest());
  PutFixed(ScreenDigest());
  PutFixed(LevelFileDigest());
  StateDigest sum = OutChecksum;
  sum.Bytes(Pending.data(), Pending.size());
  PutFixed(sum.Result());
  std::vector<uint8_t> end;
  end.swap(Pending);
  Pending.swap(before);
  return end;
}

// --- playing -------------------------------------------------------------

std::vector<uint8_t> ReadDemoFile() {
  std::string bytes;
  if (!DosReadRegularFile(DemoPath, MaxDemoBytes, bytes)) {
    if (errno == ENOENT) Refuse("There is no demo " + DemoPath + ".");
    if (errno == EFBIG) Refuse(DemoPath + " is not a demo: it is far too large.");
    if (errno == EINVAL) Refuse(DemoPath + " is not a demo: it is not a file.");
    Refuse("Cannot read the demo " + DemoPath + ": " + std::strerror(errno) + ".");
  }
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Moves into a fresh folder holding copies of the program's files, so that
// what the demo writes never touches the player's own.
void WriteScratchFile(const std::string& name, const std::string& bytes) {
  if (std::FILE* f = std::fopen((ScratchDir + "/" + name).c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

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
      for (int i = 0; i < 2; ++i) isEmbedded |= strcasecmp(name.c_str(), EmbeddedFile(i).c_str()) == 0;
      if (isEmbedded || !DosReadRegularFile(name, 16u << 20, bytes)) continue;
      WriteScratchFile(name, bytes);
    }
    closedir(dir);
  }
  // A set of levels/ comes along: its level file, and its hall of fame as
  // recorded. (A demo of an earlier release's levels plays on the retired
  // level file of levels/retired/, under the recorded set's name.)
  if (CurrentLevelSet.LevelFile.rfind(std::string(LevelSetFolder) + "/", 0) == 0) {
    std::string bytes;
    mkdir((ScratchDir + "/" + LevelSetFolder).c_str(), 0700);
    mkdir((ScratchDir + "/" + RetiredLevelFolder).c_str(), 0700);
    if (DosReadRegularFile(DosResolveName(CurrentLevelSet.LevelFile), 16u << 20, bytes))
      WriteScratchFile(CurrentLevelSet.LevelFile, bytes);
  }
  for (int i = 0; i < 2; ++i)
    if (present[i]) WriteScratchFile(EmbeddedFile(i), embedded[i]);
  if (chdir(ScratchDir.c_str()) != 0) Refuse("Cannot enter the scratch folder " + ScratchDir + ".");
}

void RemoveFolder(const std::string& folder) {
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        unlink((folder + "/" + entry->d_name).c_str());
    }
    closedir(dir);
  }
  rmdir(folder.c_str());
}

void RemoveScratchCopy() {
  if (ScratchDir.empty()) return;
  RemoveFolder(ScratchDir + "/" + RetiredLevelFolder);
  RemoveFolder(ScratchDir + "/" + LevelSetFolder);
  RemoveFolder(ScratchDir);
  ScratchDir.clear();
}

// Why the demo's arguments or records cannot come from a recording of
// this program, or "".
std::string BrokenRecords(const DemoFile& file, const std::string& path, uint8_t program) {
  const std::string cannot = path + " is not a demo this program can have recorded: ";
  // The game takes no arguments of DOS's kind, the editor its switch; an
  // option would be one that no command line passes on.
  bool argumentsFit = program != uint8_t(DemoProgram::Game) || file.Args.empty();
  for (const std::string& arg : file.Args) argumentsFit = argumentsFit && (arg.empty() || arg[0] != '-');
  if (!argumentsFit) return cannot + "its arguments are none of its own.";
  RecordOrder order;
  for (size_t i = 0; i < file.Records.size(); ++i) {
    const Record& r = file.Records[i];
    const std::string broken = r.Point > MaxStampStep ? "a stamp past any run" : BrokenRule(r, order);
    if (!broken.empty()) return cannot + "record " + std::to_string(i + 1) + " holds " + broken + ".";
  }
  return "";
}

// The demo in 'data' for 'program' (0: either), read to its end record.
DemoFile ParseDemo(const std::vector<uint8_t>& data, const std::string& path, uint8_t expected) {
  DemoFile file;
  if (data.size() < sizeof Magic + 2 || std::memcmp(data.data(), Magic, sizeof Magic) != 0) {
    file.Error = path + " is not a demo of Shooting Bramboberry.";
    return file;
  }
  Reader in{data};
  in.At = sizeof Magic;
  const uint8_t version = in.Byte();
  if (version < 1 || version > FormatVersion) {
    file.Error = path + " is a demo of format " + std::to_string(version) + "; this program plays formats 1 to " +
                 std::to_string(FormatVersion) + ".";
    return file;
  }
  const uint8_t program = in.Byte();
  if (expected != 0 && program != expected) {
    file.Error =
        path + (program == uint8_t(DemoProgram::Editor) ? " was recorded in the level editor, not in the game."
                                                        : " was recorded in the game, not in the level editor.");
    return file;
  }
  file.Rules = version == 1 ? 1 : in.Varint();
  if (file.Rules < 1 || file.Rules > uint64_t(NewestRulesVersion)) {
    file.Error = path + " was recorded under rules version " + std::to_string(file.Rules) +
                 "; this program knows rules versions 1 to " + std::to_string(NewestRulesVersion) + ".";
    return file;
  }
  file.TimeOfDay = in.Fixed();
  file.LevelDigest = in.Fixed();
  file.Set = version >= 3 ? in.Bytes(255) : ShippedSetName;
  const uint64_t argCount = in.Varint();
  if (argCount > 16) in.Bad = true;
  for (uint64_t i = 0; i < argCount && !in.Bad; ++i) file.Args.push_back(in.Bytes(4096));
  for (int i = 0; i < 2; ++i) {
    file.Present[i] = in.Byte() == 1;
    if (file.Present[i]) file.Embedded[i] = in.Bytes(MaxEmbeddedFileBytes);
  }
  uint64_t retrace = 0;
  bool ended = false;
  while (!in.Bad && !ended && in.At < data.size()) {
    Record r{};
    r.Offset = in.At;
    r.Tag = in.Byte();
    const uint64_t step = in.Varint();
    if (step > MaxStampStep) in.Bad = true;
    retrace += step;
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
        r.A = in.Signed();
        r.B = in.Signed();
        break;
      case uint8_t(HostEventKind::Close):
      case GameStartTag: r.Point = in.Varint(); break;
      case GameEndTag:
        r.Point = in.Varint();
        r.B = int64_t(file.Outcomes.size());
        file.Outcomes.push_back(in.Outcome());
        break;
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
    file.Records.push_back(r);
  }
  if (!ended) {
    file.Error = path + " is not a whole demo: it is damaged or cut short.";
    return file;
  }
  file.Error = BrokenRecords(file, path, expected);
  return file;
}

std::vector<std::string> StartPlaying() {
  Played = ReadDemoFile();
  DemoFile file = ParseDemo(Played, DemoPath, uint8_t(Program));
  Verdict.Rules = int(file.Rules <= 255 ? file.Rules : 0);
  if (!file.Error.empty()) Refuse(file.Error);
  RulesVersion = int(file.Rules);
  StartTimeOfDay = file.TimeOfDay;
  Records = std::move(file.Records);
  Verdict.HeaderRead = true;
  Verdict.Rules = RulesVersion;
  Verdict.Levels = file.LevelDigest;
  // The demo's set is the installed one with the recorded level file.
  if (!UseLevelSetWithDigest(file.LevelDigest, file.Set)) Refuse(DemoPath + " was recorded with another level file.");
  EnterScratchCopy(file.Embedded, file.Present);
  Next = 0;
  TimeStarted = std::chrono::steady_clock::now();
  return file.Args;
}

// The replay cannot go on: the line is said (or reported, for --verify)
// and the program ends with exit code 1.
[[noreturn]] void EndReplay(const std::string& line) {
  OutOfStep = true;
  if (Current == Mode::Verify) {
    Verdict.Reason = line;
    Verdict.Retraces = MachineRetraces();
    WriteReport();
  } else {
    DosWriteLine(line);
  }
  DosExit(1);
}

[[noreturn]] void ReportOutOfStep(uint64_t retrace, const std::string& what) {
  uint64_t lastGood = 0;
  for (size_t i = 0; i < Next; ++i)
    if (Records[i].Tag == CheckpointTag) lastGood = Records[i].Retrace;
  EndReplay("The demo " + DemoPath + " went out of step at retrace " + std::to_string(retrace) + " (" + what +
            "; the state last matched at retrace " + std::to_string(lastGood) + ").");
}

// A key wait ends only with an event; one that no record can bring at
// this retrace (a wait does not pass retraces) never ends.
[[noreturn]] void ReportInputExhausted(uint64_t retrace) {
  EndReplay("The demo " + DemoPath + " ran out of input at retrace " + std::to_string(retrace) +
            ": the program waits for a key there, which the recorded run does not give.");
}

// An event or a game's mark whose stamp has come.
bool Due(const Record& r) {
  return r.Tag != CheckpointTag && r.Tag != EndTag &&
         (r.Retrace < PointRetrace || (r.Retrace == PointRetrace && r.Point <= Point));
}

// --- the viewer: --playdemo's own keys -------------------------------------

constexpr int Speeds[] = {1, 2, 4, 8, 16, 32};  // quarters: 1/4x to 8x
constexpr uint64_t SkipRetraces = 701;          // 10 s
int Speed = 2;
bool ViewerPaused;
uint64_t SkipUntil;   // the frame start a skip runs to, 0 when none
size_t SkipToRecord;  // or the record it runs to: a kept game's start

void SetViewerClock() { MachineSetClockRate(ViewerPaused ? 0 : Speeds[Speed]); }

std::string TakeOverPath() {
  const std::string stem = DemoPath.size() > 4 && DemoPath.compare(DemoPath.size() - 4, 4, ".dem") == 0
                               ? DemoPath.substr(0, DemoPath.size() - 4)
                               : DemoPath;
  std::string path = stem + "-taken.dem";
  for (int n = 2; access(path.c_str(), F_OK) == 0; ++n) path = stem + "-taken~" + std::to_string(n) + ".dem";
  return path;
}

// T: the player plays on from this moment. The new demo is the old one up
// to the records replayed so far, so that it starts the same and verifies.
void TakeOver() {
  const std::string path = TakeOverPath();
  Out = std::fopen(path.c_str(), "wb");
  if (Out == nullptr) {
    DosWriteLine("Cannot write " + path + ": the replay goes on.");
    return;
  }
  const size_t cut = Records[Next].Offset;
  DemoPath = path;
  Current = Mode::Record;
  Pending.assign(Played.begin(), Played.begin() + long(cut));
  OutChecksum = StateDigest();
  Flush();
  LastRetraceWritten = Next > 0 ? Records[Next - 1].Retrace : 0;
  Records.clear();
  Played.clear();
  SkipUntil = SkipToRecord = 0;
  MachineFastForward(false);
  ViewerPaused = false;
  Speed = 2;
  SetViewerClock();
  DosWriteLine("You play on from here; the run is recorded to " + path + ".");
}

// A kept game holds the run from the program's start: its replay in the
// window passes what came before the game as fast as it goes.
void SkipToKeptGame() {
  const size_t n = Records.size();
  if (n < 2 || Records[n - 2].Tag != GameEndTag) return;
  for (size_t i = n - 2; i-- > 0;) {
    if (Records[i].Tag != GameStartTag) continue;
    SkipToRecord = i + 1;
    MachineFastForward(true);
    return;
  }
}

void ViewerKey(uint8_t scanCode) {
  const bool faster = scanCode == 0x0D || scanCode == 0x4E;  // + (on =) and the keypad's
  const bool slower = scanCode == 0x0C || scanCode == 0x4A;  // - and the keypad's
  if (scanCode == 0x39) {                                    // Space
    ViewerPaused = !ViewerPaused;
  } else if (faster || slower) {
    Speed = std::max(0, std::min(5, Speed + (faster ? 1 : -1)));
    ViewerPaused = false;
  } else if (scanCode == 0x4D) {  // Right
    SkipUntil = MachineRetraces() + SkipRetraces;
    MachineFastForward(true);
    return;
  } else if (scanCode == 0x14) {  // T
    TakeOver();
    return;
  } else {
    return;
  }
  SetViewerClock();
}

void SkipDueMarks() {
  while (Next < Records.size() && IsMark(Records[Next]) && Due(Records[Next])) ++Next;
}

// The tap a demo sets on the machine, and its end (below).
bool TakeHostEvent(const HostEvent& event);
void DeliveryPoint();
void RetraceStarting();
uint64_t TimeOfDay();
void KeyWait();
bool Replaying();
const MachineTap Tap = {TakeHostEvent, DeliveryPoint, RetraceStarting, TimeOfDay, DemoFinish, KeyWait, Replaying};

}  // namespace

std::vector<std::string> DemoStart(DemoProgram program, const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    Mode mode = Mode::Off;
    if (args[i] == "--record") mode = Mode::Record;
    if (args[i] == "--playdemo") mode = Mode::Play;
    if (args[i] == "--timedemo") mode = Mode::Time;
    if (args[i] == "--verify") mode = Mode::Verify;
    if (args[i] == "--json") {
      Json = true;
      continue;
    }
    if (mode == Mode::Off) {
      rest.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) Refuse(args[i] + " needs the name of a demo file.");
    if (Current != Mode::Off) Refuse("Only one of --record, --playdemo, --timedemo and --verify can be given.");
    Current = mode;
    DemoPath = args[++i];
  }
  Program = program;
  if (Current != Mode::Off && Current != Mode::Record) KeepDir.clear();  // a replay keeps nothing
  if (Current == Mode::Off && !KeepDir.empty()) Current = Mode::Record;
  if (Current == Mode::Off) return rest;
  MachineSetTap(&Tap);
  DosSilenceText(Current == Mode::Verify);
  if (Current == Mode::Record) {
    StartRecording(rest);
    return rest;
  }
  if (Current == Mode::Time || Current == Mode::Verify) {
    MachineRunVirtual();
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // nothing is heard, and no device is needed
  }
  const std::vector<std::string> recorded = StartPlaying();
  if (Current == Mode::Play) {
    DosWriteLine("Space pauses, + and - change the speed (1/4x to 8x), Right skips 10 s, T takes over, Escape stops.");
    SkipToKeptGame();
  }
  return recorded;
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
  } else if (Current == Mode::Play && event.Kind == HostEventKind::Key && event.A < 0x80 && Next < Records.size()) {
    ViewerKey(uint8_t(event.A));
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
  if ((SkipUntil != 0 && MachineRetraces() >= SkipUntil) || (SkipToRecord != 0 && Next >= SkipToRecord)) {
    SkipUntil = SkipToRecord = 0;
    MachineFastForward(false);
  }
  if (StopRequested) {
    Stopped = true;
    MachineApplyHostEvent(HostEvent{HostEventKind::Close, 0, 0});
    return;
  }
  while (Next < Records.size() && Due(Records[Next])) {
    const Record& r = Records[Next++];
    if (!IsMark(r)) MachineApplyHostEvent(HostEvent{HostEventKind(r.Tag), int(r.A), int(r.B)});
  }
}

// A key wait about to sleep: a replay whose input has run out for it ends
// at once with exit code 1, saying where.
void KeyWait() {
  if ((Current != Mode::Play && Current != Mode::Time && Current != Mode::Verify) || Stopped || StopRequested) return;
  const uint64_t retrace = MachineWaitRetraceCalls();
  size_t next = Next;
  while (next < Records.size() && IsMark(Records[next])) ++next;
  if (next >= Records.size() || !IsInput(Records[next]) || Records[next].Retrace > retrace)
    ReportInputExhausted(retrace);
}

bool Replaying() { return Current != Mode::Off && Current != Mode::Record; }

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
  SkipDueMarks();
  if (Next >= Records.size() || Records[Next].Tag == EndTag) ReportOutOfStep(retrace, "the recorded run had ended");
  const Record& r = Records[Next];
  if (r.Tag != CheckpointTag || r.Retrace != retrace) ReportOutOfStep(retrace, "recorded input was not taken");
  if (r.Digest != DemoStateDigest()) ReportOutOfStep(retrace, "the state differs from the recorded one");
  ++Next;
}

}  // namespace

int DemoFinish(int code) {
  MachineSetTap(nullptr);
  if (Current == Mode::Off || OutOfStep) {
    RemoveScratchCopy();
    return code;
  }
  const uint64_t retrace = MachineWaitRetraceCalls();
  const uint64_t point = retrace == PointRetrace ? Point + 1 : 0;
  if (Current == Mode::Record) {
    Current = Mode::Off;
    if (Out != nullptr) {
      Flush();
      const std::vector<uint8_t> end = EndRecord();
      if (std::fwrite(end.data(), 1, end.size(), Out) != end.size() || std::fclose(Out) != 0) TellWriteFailed();
    }
    RemoveScratchCopy();  // a replay taken over
    return WriteFailed && code == 0 ? 1 : code;
  }
  const Mode mode = Current;
  Current = Mode::Off;
  DosSilenceText(false);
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
  if (mode == Mode::Verify) {
    Verdict.Verified = verdict.empty();
    Verdict.Reason = verdict.empty() ? "" : "The demo " + DemoPath + " went " + verdict + ".";
    Verdict.Retraces = MachineRetraces();
    WriteReport();
    return verdict.empty() ? 0 : 1;
  }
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

namespace {

// The recorded start plus the retraces passed.
uint64_t TimeOfDay() {
  return StartTimeOfDay + uint64_t((unsigned __int128)MachineRetraces() * 1000000000000u / RetraceRateMilliHz);
}

}  // namespace

void DemoKeepGamesIn(const std::string& dir) { KeepDir = dir; }

void DemoRunStartsOver() {
  if (Current != Mode::Record) return;
  OutChecksum = StateDigest();
  PointRetrace = ~uint64_t(0);
  Point = 0;
  WriteHeader();
}

bool DemoRecordingToFile() { return Current == Mode::Record && !DemoPath.empty(); }

bool DemoReplaying() { return Replaying(); }

void DemoGameStarting() {
  if (Current != Mode::Record) return;
  PutByte(GameStartTag);
  PutStamp();
}

void DemoGameEnded() {
  const DemoOutcome outcome = DemoProgramOutcome != nullptr ? DemoProgramOutcome() : DemoOutcome();
  if (Current == Mode::Record) {
    PutByte(GameEndTag);
    PutStamp();
    PutOutcome(outcome);
    Flush();
    if (KeepDir.empty()) return;
    std::vector<uint8_t> game = Kept;
    const std::vector<uint8_t> end = EndRecord();
    game.insert(game.end(), end.begin(), end.end());
    KeepGame(KeepDir, game, outcome);
    return;
  }
  if (Current == Mode::Off) return;
  // A kept game ends here: the replay ends with it.
  SkipDueMarks();
  const uint64_t retrace = MachineWaitRetraceCalls();
  const uint64_t point = retrace == PointRetrace ? Point + 1 : 0;
  if (Next + 1 == Records.size() && Records[Next].Tag == EndTag && Records[Next].Retrace == retrace &&
      Records[Next].Point == point)
    DosExit(0);
}

bool DemoFileOutcome(const std::string& path, DemoOutcome& outcome) {
  std::string bytes;
  if (!DosReadRegularFile(path, MaxDemoBytes, bytes)) return false;
  const DemoFile file = ParseDemo(std::vector<uint8_t>(bytes.begin(), bytes.end()), path, uint8_t(DemoProgram::Game));
  if (!file.Error.empty() || file.Outcomes.empty()) return false;
  outcome = file.Outcomes.back();
  return true;
}
