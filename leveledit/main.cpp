#include <string>
#include <vector>

#include "leveledit/editor.h"
#include "platform/demo.h"

int main(int argc, char** argv) {
  DemoDigestProgramState = EditorStateDigest;
  std::vector<std::string> args = DemoStart(DemoProgram::Editor, std::vector<std::string>(argv + 1, argv + argc));
  std::vector<char*> editorArgv{argv[0]};
  for (std::string& arg : args) editorArgv.push_back(arg.data());
  editorArgv.push_back(nullptr);
  return EditorMain(int(editorArgv.size() - 1), editorArgv.data());
}
