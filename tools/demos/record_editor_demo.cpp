// Records the editor's regression demo on the headless host: a session that
// paints, erases, drags, changes the kind, status and hits, copies a level,
// loads another, pastes into it, saves and leaves. Run in a copy of the
// play directory: record_editor_demo FILE.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "leveledit/editor.h"
#include "pc/demo.h"

// The driver's coordinates of a grid cell's middle.
static int CellX(int column) { return 2 * (66 + 14 * column + 7); }
static int CellY(int row) { return 1 + 14 * row + 7; }

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: record_editor_demo FILE\n");
    return 2;
  }
  HeadlessReset();
  EditorStateReset();
  EditorDemoSetUp();
  const std::vector<std::string> args = DemoStart(DemoProgram::Editor, {"--record", argv[1], "/PLUNK"});

  uint64_t at = 40;
  auto then = [&](uint64_t gap, std::function<void()> action) {
    at += gap;
    HeadlessAt(at, std::move(action));
  };
  auto click = [&](int button, int column, int row) {
    then(10, [=] { HeadlessMouseTo(CellX(column), CellY(row)); });
    then(3, [=] { HeadlessButton(button, true); });
    then(3, [=] { HeadlessButton(button, false); });
  };
  auto type = [&](const std::string& keys) {
    for (const char c : keys) then(12, [c] { HeadlessType(std::string(1, c)); });
  };
  click(0, 3, 2);
  type("1123");
  click(0, 5, 2);
  then(10, [] { HeadlessMouseTo(CellX(0), CellY(6)); });
  then(3, [] { HeadlessButton(0, true); });
  for (int column = 1; column < 18; ++column) then(2, [=] { HeadlessMouseTo(CellX(column), CellY(6)); });
  then(3, [] { HeadlessButton(0, false); });
  click(1, 5, 2);
  type("2");
  click(0, 9, 9);
  type("c");
  type("l");
  type("22\r");
  then(30, [] {});
  type("p");
  click(1, 17, 0);
  type("s");
  then(40, [] {});
  type("\x1b");

  std::vector<char*> editorArgv{argv[0]};
  std::vector<std::string> kept = args;
  for (std::string& arg : kept) editorArgv.push_back(arg.data());
  return EditorMain(int(editorArgv.size()), editorArgv.data());
}
