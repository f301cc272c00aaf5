#include <string>
#include <vector>

#include "leveledit/editor.h"
#include "pc/demo.h"
#include "shell/command_line.h"
#include "shell/datadir.h"
#include "shell/levelsets.h"

int main(int argc, char** argv) {
  const ProgramText text{"bramboberry-editor", "The level editor of Shooting Bramboberry.", ForEditor};
  CommandLine line = ParseCommandLine(argc, argv, text);
  if (line.Exit) return line.ExitCode;
  if (!EnterPlayersDataDir(line.DataDir, LevelFileName, text.Command)) return 1;
  if (!EnterLevelSet(line.Levels, true, text.Command)) return 2;
  // The editor reads its switch from what is left, as it did from DOS; a
  // demo replayed brings the switch it was recorded with.
  EditorDemoSetUp();
  std::vector<std::string> rest = line.Demo;
  rest.insert(rest.end(), line.Args.begin() + 1, line.Args.end());
  rest = DemoStart(DemoProgram::Editor, rest);
  rest.insert(rest.begin(), line.Args[0]);
  std::vector<char*> args;
  for (std::string& arg : rest) args.push_back(arg.data());
  args.push_back(nullptr);
  return EditorMain(int(rest.size()), args.data());
}
