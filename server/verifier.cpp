/*
 * Runs one program on one demo in a throwaway folder and collects how it ended and what it
 * printed. RunVerifier prepares the folder, the arguments and two pipes, then forks; the child
 * goes through BecomeVerifier, which sets the limits and executes the program, while the parent
 * reads both pipes against a deadline. Afterwards the child's process group is killed, the child
 * is reaped and the folder removed. The work is kept in locals and a folder of its own, which lets
 * several threads call it at once.
 */
#include "server/verifier.h"

#include "server/server_files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Standard output keeps its first 1048576 bytes, standard error its last 2000, where the final
// message stands.
constexpr size_t MaxOutput = 1 << 20;
constexpr size_t MaxErrorKept = 2000;

// A pipe or file may take fewer bytes than offered, so the rest is written again from 'done'.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The search goes on behind the inserted text, so a replacement that contains 'what' is not
// replaced again. 'what' must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

void Limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  setrlimit(resource, &limit);
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void BecomeVerifier(const VerifierSetup& setup, const char* dir, char* const* argv, char* const* envp,
                                 int out, int err, pid_t parent) {
  // The verifier dies with the worker that started it, even by kill -9.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl took effect, no death signal would come; the changed parent id
  // shows it.
  if (getppid() != parent) _exit(127);
  // A group of its own lets the parent kill the program and its descendants in that group without
  // hitting the server.
  setpgid(0, 0);
  // The server's own signal handling is not the verifier's.
  sigset_t none;
  // A blocked signal mask and ignored signals survive exec, so both are reset here.
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  // With 60 seconds, SIGXCPU comes at 60 and SIGKILL at 61, even if the program catches the first.
  Limit(RLIMIT_CPU, rlim_t(setup.CpuSeconds), rlim_t(setup.CpuSeconds) + 1);
  if (setup.MemoryBytes > 0) Limit(RLIMIT_AS, rlim_t(setup.MemoryBytes), rlim_t(setup.MemoryBytes));
  Limit(RLIMIT_FSIZE, 16 << 20, 16 << 20);
  Limit(RLIMIT_NOFILE, 64, 64);
  Limit(RLIMIT_CORE, 0, 0);
  const int null = open("/dev/null", O_RDONLY);
  // The copies made by dup2 lose the close-on-exec flag, so these three stay open in the program.
  if (null < 0 || dup2(null, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(dir) != 0) _exit(127);
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  execve(argv[0], argv, envp);
  // Reached when execve fails; the parent then sees a started child with exit code 127. _exit
  // leaves the stdio buffers copied from the server unflushed.
  _exit(127);
}

}  // namespace

VerifierRun RunVerifier(const VerifierSetup& setup, const std::string& demo) {
  VerifierRun run;
  std::string dir = setup.WorkDir + "/replay-XXXXXX";
  // mkdtemp writes the unique name over the X's in place.
  if (mkdtemp(dir.data()) == nullptr) {
    run.Error = "cannot make a scratch folder in " + setup.WorkDir + ": " + std::strerror(errno);
    return run;
  }
  const std::string demoPath = dir + "/run.dem";
  const int demoFile = open(demoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const bool written = demoFile >= 0 && WriteAll(demoFile, demo) && close(demoFile) == 0;
  if (!written) {
    run.Error = "cannot write the demo into " + dir;
    RemoveTree(dir);
    return run;
  }

  // Everything the child needs is made before the fork.
  // --no-autorecord: the game data folder is only read, whatever a replay does.
  const std::vector<std::string> args = {setup.Program, "--data-dir", setup.GameData, "--no-autorecord",
                                         "--verify",    "--json",     demoPath};
  // This list replaces the server's environment, so none of its other variables reach the child.
  const std::vector<std::string> env = {
      "HOME=" + dir,        "TMPDIR=" + dir, "XDG_DATA_HOME=" + dir,  "XDG_CONFIG_HOME=" + dir,
      "PATH=/usr/bin:/bin", "LC_ALL=C",      "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"};
  std::vector<char*> argv, envp;
  // These pointers lead into 'args' and 'env', which must stay unchanged until the child has
  // called execve.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  int out[2], err[2];
  // Close-on-exec keeps a verifier started by another thread from holding these write ends, which
  // would delay the end of file here.
  if (pipe2(out, O_CLOEXEC) != 0) {
    run.Error = std::string("cannot make a pipe: ") + std::strerror(errno);
    RemoveTree(dir);
    return run;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    run.Error = std::string("cannot make a pipe: ") + std::strerror(errno);
    close(out[0]);
    close(out[1]);
    RemoveTree(dir);
    return run;
  }
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) BecomeVerifier(setup, dir.c_str(), argv.data(), envp.data(), out[1], err[1], parent);
  // The parent's write ends must go, or its reads would not reach end of file after the child
  // exits.
  close(out[1]);
  close(err[1]);
  if (child < 0) {
    run.Error = std::string("cannot start the verifier: ") + std::strerror(errno);
    close(out[0]);
    close(err[0]);
    RemoveTree(dir);
    return run;
  }
  run.Started = true;
  setpgid(child, child);  // also here, so the group exists before any kill below

  // Read both pipes until they close or the time is up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(setup.TimeoutSeconds);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The time left is cut to whole milliseconds, so 0.6 ms already counts as time up.
    if (left.count() <= 0) {
      run.TimedOut = true;
      break;
    }
    if (poll(fds, 2, int(left.count())) < 0 && errno != EINTR) break;
    for (pollfd& p : fds) {
      if (p.fd < 0 || p.revents == 0) continue;
      const ssize_t n = read(p.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(p.fd);
        // poll skips negative descriptors, so the other pipe can be read on alone.
        p.fd = -1;
        --open;
        continue;
      }
      std::string& into = p.fd == out[0] ? run.Output : run.Error;
      if (p.fd == out[0]) {
        // Past the limit the bytes are read and dropped, so the child does not block on a full
        // pipe. With 1048570 bytes held and 100 read, 6 are appended.
        into.append(buffer, std::min(size_t(n), MaxOutput - std::min(MaxOutput, into.size())));
      } else {
        into.append(buffer, size_t(n));
        if (into.size() > MaxErrorKept) into.erase(0, into.size() - MaxErrorKept);
      }
    }
  }
  // Done before waitpid: until the child is reaped its process id, and so the group's, cannot be
  // reused.
  kill(-child, SIGKILL);  // whatever is left of its group
  for (pollfd& p : fds)
    if (p.fd >= 0) close(p.fd);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
  // At a timeout the SIGKILL is the parent's own and is not reported as a signal.
  if (WIFSIGNALED(status) && !run.TimedOut) run.Signal = WTERMSIG(status);
  RemoveTree(dir);
  // The scratch folder is nobody's business outside the server.
  ReplaceAll(run.Output, "The demo " + demoPath, "The demo");
  // Comes after the longer pattern; the other way round the text would read "The demo The demo".
  ReplaceAll(run.Output, demoPath, "The demo");
  return run;
}
