// The game's settings and hall of fame and the editor's level file, each
// met as something other than a plain file of its own: protected, a
// folder, a FIFO, a device, a link, with a link or a folder at the
// temporary name, in a folder that cannot be written, on a full disk. For
// every file and kind: what the program reads at its start, whether its
// write lands, what it says, and what is left behind. The programs run
// without root, so that permissions bind them as they bind a player; and
// as root in the player's folder, where only the permissions' owner bits
// and the links' owners stand in the way. Then the pads' settings file and
// F12's pictures, likewise.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>

#include "game/data/highscores.h"
#include "game/data/settings.h"
#include "host/headless/headless.h"
#include "host/pad.h"
#include "levels/levelfile.h"
#include "pc/dos.h"
#include "shell/screenshots.h"
#include "tests/faults/program_run.h"

namespace fs = std::filesystem;

namespace {

enum class Kind {
  Plain,
  ReadOnly,
  Unreadable,
  Folder,
  Fifo,
  Device,
  Link,
  LinkAtTemp,
  LinkAtTempOtherCase,
  FolderAtTemp,
  UnwritableFolder,
  DiskFull
};

struct KindCase {
  const char* Name;
  Kind What;
  bool Read;            // the program gets the file's contents
  bool Written;         // its write lands
  bool AsRoot = false;  // root runs the program in the player's folder
};

const KindCase Kinds[] = {
    {"Plain0600", Kind::Plain, true, true},
    {"ReadOnly", Kind::ReadOnly, true, false},
    {"Unreadable", Kind::Unreadable, false, false},
    {"Folder", Kind::Folder, false, false},
    {"Fifo", Kind::Fifo, false, false},
    {"LinkToDevZero", Kind::Device, false, false},
    {"LinkToAFileElsewhere", Kind::Link, true, true},
    {"LinkAtTheTemporaryName", Kind::LinkAtTemp, true, true},
    {"LinkAtTheTemporaryNameInLowerCase", Kind::LinkAtTempOtherCase, true, true},
    {"FolderAtTheTemporaryName", Kind::FolderAtTemp, true, true},
    {"InAFolderThatCannotBeWritten", Kind::UnwritableFolder, true, false},
    {"DiskFull", Kind::DiskFull, true, false},
    {"AsRootPlain0600", Kind::Plain, true, true, true},
    {"AsRootReadOnly", Kind::ReadOnly, true, false, true},
    {"AsRootUnreadable", Kind::Unreadable, true, false, true},
    {"AsRootThePlayersLinkToAFileElsewhere", Kind::Link, true, false, true},
    {"AsRootLinkAtTheTemporaryName", Kind::LinkAtTemp, true, true, true},
};

enum class File { Settings, HighScores, Levels };

struct FileCase {
  const char* Name;
  File Which;
  const char* FileName;
  const char* TempName;
  std::string ReadLine;                                // what the program reports reading the planted file
  std::string DefaultReadLine;                         // and on the defaults
  std::vector<std::string> ReadFailure, WriteFailure;  // what it says when reading or writing fails
};

const std::vector<std::string> MissingLevelLines = {
    "Missing level data - fatal error! Sorry - not enough data to run the game.",
    "See accompanying text file on contacting us, and downloading QVX freeware.", ""};

const FileCase Files[] = {
    {"Settings",
     File::Settings,
     "BRAMBO.INI",
     "BRM2.INI",
     "read 3 ann bob",
     "read 1 PLAYER 1 PLAYER 2",
     {"Cannot read BRAMBO.INI: the game goes on with the default settings."},
     {"Cannot write BRAMBO.INI: the settings are not saved."}},
    {"HallOfFame",
     File::HighScores,
     "BRAMBO.HI",
     "BRM2.HI",
     "read ann@99999",
     "read pib@10000",
     {"Cannot read BRAMBO.HI: the game goes on with the default hall of fame."},
     {"Cannot write BRAMBO.HI: the hall of fame is not saved."}},
    {"LevelFile", File::Levels, "BRAMBO.DAT", "BRM2.DAT", "read 7", "", MissingLevelLines, {"not saved"}},
};

constexpr uint8_t Level = 21;

// The planted contents: settings, a table and a level of the player's own.
std::vector<uint8_t> PlayersContents(File which) {
  switch (which) {
    case File::Settings: {
      const std::string text = "PLAYERS=3\r\nNAME1=ann\r\nNAME2=bob\r\n";
      return std::vector<uint8_t>(text.begin(), text.end());
    }
    case File::HighScores: {
      ReadHighScores();
      HighScores[1] = "ann@99999";
      WriteHighScores();
      return ReadFileBytes("BRAMBO.HI");
    }
    case File::Levels: {
      std::vector<uint8_t> bytes = ReadFileBytes(LevelFileName);
      bytes[size_t(Level - 1) * LevelRecordSize + 1] = 7;
      return bytes;
    }
  }
  return {};
}

// The new contents as the program writes them.
bool HoldsTheWrite(File which, const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  switch (which) {
    case File::Settings: {
      const std::string text(bytes.begin(), bytes.end());
      return text.rfind("LEVEL=", 0) == 0 && text.find("\r\nPLAYERS=5\r\n") != std::string::npos;
    }
    case File::HighScores: {
      std::string first, second;
      std::FILE* file = std::fopen(path.c_str(), "rb");
      if (file == nullptr) return false;
      ReadScrambledString(file, first);
      ReadScrambledString(file, second);
      std::fclose(file);
      return first == "ann@99999" && second == "newcomer@77777777";
    }
    case File::Levels:
      return bytes.size() > size_t(Level - 1) * LevelRecordSize + 1 &&
             bytes[size_t(Level - 1) * LevelRecordSize + 1] == 9;
  }
  return false;
}

// The disk is full from here to the end of the program: no file grows
// beyond 100 bytes (room enough for what the program says).
void FillTheDisk() {
  static std::optional<DiskFull> full;
  full.emplace(100);
}

// What the program does: starts on its file, says what it read, changes
// something and writes it back.
void RunProgram(File which, bool diskFull) {
  alarm(20);  // a program stuck on a FIFO is stuck for good
  switch (which) {
    case File::Settings:
      for (std::string& name : PlayerNames) name.clear();
      PlayerCount = 1;
      LoadDataFiles();
      DosWriteLine("read " + std::to_string(PlayerCount) + " " + PlayerNames[1] + " " + PlayerNames[2]);
      PlayerCount = 5;
      if (diskFull) FillTheDisk();
      WriteSettings();
      break;
    case File::HighScores:
      HighScores[1].clear();
      LoadDataFiles();
      DosWriteLine("read " + HighScores[1]);
      HighScores[2] = "newcomer@77777777";
      if (diskFull) FillTheDisk();
      WriteHighScores();
      break;
    case File::Levels: {
      Grid grid;
      ReadLevel(Level, grid);
      DosWriteLine("read " + std::to_string(grid[0][0].Kind));
      grid[0][0].Kind = 9;
      if (diskFull) FillTheDisk();
      DosWriteLine(SaveLevel(Level, grid) ? "saved" : "not saved");
      break;
    }
  }
  DosExit(0);
}

// Everything in the folder becomes the player's (nobody's, when the tests
// run as root), so that only the kind of file stands in the way.
void GiveToPlayer(const std::string& dir) {
  if (geteuid() != 0) return;
  lchown(dir.c_str(), 65534, 65534);
  for (const auto& entry : fs::recursive_directory_iterator(dir)) lchown(entry.path().c_str(), 65534, 65534);
}

uid_t OwnerOf(const std::string& path) {
  struct stat file;
  return stat(path.c_str(), &file) == 0 ? file.st_uid : uid_t(-1);
}

mode_t ModeOf(const std::string& path) {
  struct stat file;
  return stat(path.c_str(), &file) == 0 ? file.st_mode & 07777 : 0;
}

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.Name; }
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.Name; }

class HostileFileTest : public GameFilesTest, public ::testing::WithParamInterface<std::tuple<FileCase, KindCase>> {
 protected:
  void TearDown() override {
    chmod(WorkDir.c_str(), 0700);
    GameFilesTest::TearDown();
  }
};

TEST_P(HostileFileTest, ReadsWritesOrLeavesIt) {
  const FileCase& f = std::get<0>(GetParam());
  const KindCase& k = std::get<1>(GetParam());
  const std::vector<uint8_t> contents = PlayersContents(f.Which);
  const std::string name = f.FileName, temp = f.TempName;
  const std::string target = k.What == Kind::Link ? "elsewhere/players-file" : name;
  const std::string victim = "elsewhere/victim";
  fs::create_directory("elsewhere");
  WriteFileText(victim, "another file\n");
  fs::remove(name);
  mode_t mode = 0644;
  switch (k.What) {
    case Kind::Plain: mode = 0600; break;
    case Kind::ReadOnly: mode = 0444; break;
    case Kind::Unreadable: mode = 0; break;
    case Kind::Link:
      mode = 0640;
      fs::create_symlink("elsewhere/players-file", name);
      break;
    case Kind::Folder: fs::create_directory(name); break;
    case Kind::Fifo: ASSERT_EQ(mkfifo(name.c_str(), 0644), 0); break;
    case Kind::Device: fs::create_symlink("/dev/zero", name); break;
    case Kind::LinkAtTemp: fs::create_symlink(victim, temp); break;
    case Kind::LinkAtTempOtherCase: fs::create_symlink(victim, "brm2" + temp.substr(4)); break;
    case Kind::FolderAtTemp: fs::create_directory(temp); break;
    default: break;
  }
  const bool plantsAFile = k.What != Kind::Folder && k.What != Kind::Fifo && k.What != Kind::Device;
  if (plantsAFile) {
    WriteFileBytes(target, contents);
    chmod(target.c_str(), mode);
  }
  if (k.AsRoot && geteuid() != 0) GTEST_SKIP() << "not root";
  GiveToPlayer(WorkDir);
  if (k.What == Kind::UnwritableFolder) chmod(WorkDir.c_str(), 0555);

  const ProgramRun run = RunInChild([&] { RunProgram(f.Which, k.What == Kind::DiskFull); }, !k.AsRoot);
  if (WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 77) GTEST_SKIP() << "cannot give up root";
  // A level file that cannot be read is the fatal missing-file stop.
  const bool fatal = f.Which == File::Levels && !k.Read;
  ASSERT_TRUE(run.ExitedWith(fatal ? 1 : 0)) << run.Describe();
  chmod(WorkDir.c_str(), 0700);

  std::vector<std::string> said = k.Read ? std::vector<std::string>{} : f.ReadFailure;
  if (k.Read || f.Which != File::Levels) {
    said.push_back(k.Read ? f.ReadLine : f.DefaultReadLine);
    if (!k.Written) said.insert(said.end(), f.WriteFailure.begin(), f.WriteFailure.end());
    if (k.Written && f.Which == File::Levels) said.push_back("saved");
  }
  EXPECT_EQ(run.Lines, said) << run.Describe();

  // Written where the file is, with its permissions; or left exactly as
  // it was.
  if (k.Written) {
    EXPECT_TRUE(HoldsTheWrite(f.Which, target)) << target;
    EXPECT_EQ(ModeOf(target), mode);
    if (k.AsRoot) {
      EXPECT_EQ(OwnerOf(target), uid_t(65534)) << "the file stays the player's";
    }
  } else if (plantsAFile) {
    EXPECT_EQ(ModeOf(target), mode);
    chmod(target.c_str(), 0600);  // for the look inside, when the tests run without root
    EXPECT_EQ(ReadFileBytes(target), contents);
  }
  switch (k.What) {
    case Kind::Link: EXPECT_EQ(fs::read_symlink(name), "elsewhere/players-file"); break;
    case Kind::Folder: EXPECT_TRUE(fs::is_directory(fs::symlink_status(name))); break;
    case Kind::Fifo: EXPECT_TRUE(fs::is_fifo(fs::symlink_status(name))); break;
    case Kind::Device: EXPECT_EQ(fs::read_symlink(name), "/dev/zero"); break;
    case Kind::FolderAtTemp: EXPECT_TRUE(fs::is_directory(temp)); break;
    case Kind::LinkAtTempOtherCase: EXPECT_EQ(fs::read_symlink("brm2" + temp.substr(4)), victim); break;
    default: EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name; break;
  }
  // Nothing else was touched, and no temporary file is left anywhere.
  EXPECT_EQ(ReadFileText(victim), "another file\n");
  if (k.What != Kind::FolderAtTemp) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status("elsewhere/" + temp)));
  for (const std::string folder : {".", "elsewhere"})
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_NE(entry.path().filename().string().rfind(temp + ".", 0), 0u) << entry.path() << " left behind";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<FileCase, KindCase>>& info) {
  return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest,
                         ::testing::Combine(::testing::ValuesIn(Files), ::testing::ValuesIn(Kinds)), CaseName);

// The pads' gamepad.txt, met as something other than a small file: read
// only when it is one, at once, and what is said of it escaped.
struct PadCase {
  const char* Name;
  std::function<void(const std::string& path)> Plant;
  bool Used;         // its line "a = click-right" holds
  std::string Said;  // a part of what is said ("" for nothing)
};

const PadCase PadCases[] = {
    {"Plain", [](const std::string& p) { WriteFileText(p, "a = click-right\n"); }, true, ""},
    {"Missing", [](const std::string&) {}, false, ""},
    {"SparseTwoGigabytes",
     [](const std::string& p) {
       WriteFileText(p, "a = click-right\n");
       ASSERT_EQ(truncate(p.c_str(), 2l << 30), 0);
     },
     false, "larger than 64 KiB"},
    {"LinkToDevZero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, false, "not a file"},
    {"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false, "not a file"},
    {"Folder", [](const std::string& p) { fs::create_directory(p); }, false, "not a file"},
    {"BinaryBytes", [](const std::string& p) { WriteFileText(p, "a = click-right\n\x1b[2J\x01\xff = x\n"); }, true,
     "line 2 is not used: \\x1B[2J\\x01\\xFF = x\n"},
};

class HostilePadFileTest : public HeadlessTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(HostilePadFileTest, ReadOnlyWhenASmallFile) {
  const std::string path = WorkDir + "/gamepad.txt";
  GetParam().Plant(path);
  alarm(20);  // a read stuck on a FIFO is stuck for good
  std::string said;
  const PadSettings settings = LoadPadSettings(path, said);
  alarm(0);
  const PadAction& a = settings.Buttons[PadButtonA];
  EXPECT_EQ(a.What, PadAction::MouseButton);
  EXPECT_EQ(a.Value, GetParam().Used ? 1 : 0);
  if (GetParam().Said.empty()) {
    EXPECT_EQ(said, "");
  } else {
    EXPECT_NE(said.find(GetParam().Said), std::string::npos) << said;
  }
  for (const char c : said) EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7F)) << said;
}

std::string PadCaseName(const ::testing::TestParamInfo<PadCase>& info) { return info.param.Name; }
INSTANTIATE_TEST_SUITE_P(Pad, HostilePadFileTest, ::testing::ValuesIn(PadCases), PadCaseName);

// F12's pictures beside what a name may already hold: the first name that
// nothing has taken gets a new file, nothing is written through a link,
// and with all 9999 names taken that is said.
struct ShotCase {
  const char* Name;
  std::function<void()> Plant;
  std::string Saved;  // the name the picture gets ("" for none)
  std::vector<std::string> Said;
};

void TakeShotNames(int last) {
  for (int n = 1; n <= last; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "SHOT%04d.PNG", n);
    std::fclose(std::fopen(name, "wb"));
  }
}

const ShotCase ShotCases[] = {
    {"NoneYet", [] {}, "SHOT0001.PNG", {}},
    {"DanglingLink", [] { fs::create_symlink("elsewhere/picture.png", "SHOT0001.PNG"); }, "SHOT0002.PNG", {}},
    {"LinkToAFile",
     [] {
       WriteFileText("elsewhere/picture.png", "a picture\n");
       fs::create_symlink("elsewhere/picture.png", "SHOT0001.PNG");
     },
     "SHOT0002.PNG",
     {}},
    {"Folder", [] { fs::create_directory("SHOT0001.PNG"); }, "SHOT0002.PNG", {}},
    {"Fifo", [] { ASSERT_EQ(mkfifo("SHOT0001.PNG", 0644), 0); }, "SHOT0002.PNG", {}},
    {"OtherCase", [] { WriteFileText("shot0001.png", "a picture\n"); }, "SHOT0002.PNG", {}},
    {"AllButTheLastTaken", [] { TakeShotNames(9998); }, "SHOT9999.PNG", {}},
    {"AllTaken",
     [] { TakeShotNames(9999); },
     "",
     {"Cannot save the picture: SHOT0001.PNG to SHOT9999.PNG are all taken."}},
};

class HostileShotTest : public HeadlessTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(HostileShotTest, TakesTheFirstFreeNameAndWritesThroughNoLink) {
  fs::create_directory("elsewhere");
  GetParam().Plant();
  alarm(20);
  EXPECT_EQ(SaveScreenshot(), GetParam().Saved);
  alarm(0);
  EXPECT_EQ(HeadlessTextOutput(), GetParam().Said);
  if (!GetParam().Saved.empty()) {
    const std::vector<uint8_t> png = ReadFileBytes(GetParam().Saved);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(GetParam().Saved)));
  }
  // Nothing went outside the folder, through a link.
  if (fs::exists("elsewhere/picture.png")) {
    EXPECT_EQ(ReadFileText("elsewhere/picture.png"), "a picture\n");
  }
}

std::string ShotCaseName(const ::testing::TestParamInfo<ShotCase>& info) { return info.param.Name; }
INSTANTIATE_TEST_SUITE_P(Shots, HostileShotTest, ::testing::ValuesIn(ShotCases), ShotCaseName);

}  // namespace
