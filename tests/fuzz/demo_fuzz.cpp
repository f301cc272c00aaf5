// Demos through the reader and the replay, as --timedemo plays them in the
// play directory. The mutator changes records and their fields (kinds,
// stamps, buttons, motion, scan codes; records left out, doubled or moved)
// and every input gets its checksum made right, so that mutants get past
// the checksum to the record checks and the replay. Each input is played in
// a child process, which must end with 0 (as recorded), 1 (out of step, or
// its input ran out) or 2 (refused); anything else (a sanitizer's report,
// a signal, a replay that does not end) is a finding. The programs are the
// fuzz build's own, with the sanitizers, whose reports end them with 86.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "pc/digest.h"

namespace {

constexpr size_t HeaderEnd = 10;  // magic, format, program; then the rules version from format 2 on
constexpr uint8_t CheckpointTag = 6, EndTag = 7;

struct Record {
  uint8_t Tag;
  uint64_t Step, Point;
  int64_t A, B;
  uint64_t Fixed[4];  // a checkpoint's digest; the end's three digests
};

struct Demo {
  std::vector<uint8_t> Header;
  std::vector<Record> Records;
};

struct Cursor {
  const uint8_t* Data;
  size_t Size, At;
  bool Bad = false;
  uint8_t Byte() { return At < Size ? Data[At++] : (Bad = true, 0); }
  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = Byte();
      v |= uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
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
  void SkipBytes() {
    const uint64_t n = Varint();
    if (n > Size - At)
      Bad = true;
    else
      At += n;
  }
};

bool Parse(const uint8_t* data, size_t size, Demo& demo) {
  Cursor in{data, size, HeaderEnd};
  if (size < HeaderEnd) return false;
  if (data[8] >= 2) in.Varint();  // the rules version
  in.Fixed();
  in.Fixed();
  for (uint64_t n = in.Varint(), i = 0; i < n && i < 16 && !in.Bad; ++i) in.SkipBytes();
  for (int i = 0; i < 2; ++i)
    if (in.Byte() == 1) in.SkipBytes();
  if (in.Bad) return false;
  demo.Header.assign(data, data + in.At);
  while (!in.Bad) {
    Record r{};
    r.Tag = in.Byte();
    r.Step = in.Varint();
    if (r.Tag == 1 || r.Tag == 4) {
      r.Point = in.Varint();
      r.A = in.Byte();
      r.B = in.Byte();
    } else if (r.Tag == 2 || r.Tag == 3) {
      r.Point = in.Varint();
      r.A = in.Signed();
      r.B = in.Signed();
    } else if (r.Tag == 5) {
      r.Point = in.Varint();
    } else if (r.Tag == CheckpointTag) {
      r.Fixed[0] = in.Fixed();
    } else if (r.Tag == EndTag) {
      r.Point = in.Varint();
      for (int i = 0; i < 3; ++i) r.Fixed[i] = in.Fixed();
      demo.Records.push_back(r);
      return !in.Bad;
    } else {
      return false;
    }
    demo.Records.push_back(r);
  }
  return false;
}

void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
  for (; v >= 0x80; v >>= 7) out.push_back(uint8_t(v | 0x80));
  out.push_back(uint8_t(v));
}
void PutFixed(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// The checksum of everything before the last 8 bytes, into them.
void MakeChecksumRight(uint8_t* data, size_t size) {
  if (size < 8) return;
  StateDigest sum;
  sum.Bytes(data, size - 8);
  const uint64_t v = sum.Result();
  for (int i = 0; i < 8; ++i) data[size - 8 + size_t(i)] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> Write(const Demo& demo) {
  std::vector<uint8_t> out = demo.Header;
  for (const Record& r : demo.Records) {
    out.push_back(r.Tag);
    PutVarint(out, r.Step);
    if (r.Tag == 1 || r.Tag == 4) {
      PutVarint(out, r.Point);
      out.push_back(uint8_t(r.A));
      out.push_back(uint8_t(r.B));
    } else if (r.Tag == 2 || r.Tag == 3) {
      PutVarint(out, r.Point);
      PutVarint(out, uint64_t(r.A) << 1 ^ uint64_t(r.A >> 63));
      PutVarint(out, uint64_t(r.B) << 1 ^ uint64_t(r.B >> 63));
    } else if (r.Tag == 5) {
      PutVarint(out, r.Point);
    } else if (r.Tag == CheckpointTag) {
      PutFixed(out, r.Fixed[0]);
    } else {
      PutVarint(out, r.Point);
      for (int i = 0; i < 3; ++i) PutFixed(out, r.Fixed[i]);
    }
  }
  out.resize(out.size() + 8);
  MakeChecksumRight(out.data(), out.size());
  return out;
}

int64_t Interesting(std::mt19937_64& random) {
  static const int64_t Values[] = {0,         1,        2,     3,      127,    128,       255,       256,
                                   -1,        32767,    32768, -32768, -32769, INT32_MAX, INT32_MIN, int64_t(1) << 40,
                                   INT64_MAX, INT64_MIN};
  if (random() % 2) return Values[random() % (sizeof Values / sizeof Values[0])];
  return int64_t(random() % 1300) - 650;
}

void MutateRecords(Demo& demo, std::mt19937_64& random) {
  std::vector<Record>& records = demo.Records;
  if (records.size() < 2) return;
  const size_t i = random() % (records.size() - 1);  // the end stays last
  Record& r = records[i];
  switch (random() % 9) {
    case 0: r.Tag = uint8_t(1 + random() % 7); break;
    case 1: r.Step = random() % 3 ? random() % 40 : uint64_t(Interesting(random)); break;
    case 2: r.Point = random() % 3 ? random() % 200 : uint64_t(Interesting(random)); break;
    case 3: r.A = Interesting(random); break;
    case 4: r.B = Interesting(random); break;
    case 5: records.erase(records.begin() + long(i)); break;
    case 6: records.insert(records.begin() + long(i), r); break;
    case 7: std::swap(r, records[random() % (records.size() - 1)]); break;
    default: records.back().Step = random() % 100; break;
  }
}

// The replay runs in another process, whose coverage the fuzzer does not
// see: how it ended stands in for it, so that mutants that get further
// (out of step at a later retrace, refused for another reason) are kept.
__attribute__((section("__libfuzzer_extra_counters"))) uint8_t Outcomes[3 * 64];

void CountOutcome(int code, const std::string& said) {
  const size_t lineStart = said.rfind('\n', said.size() > 1 ? said.size() - 2 : 0);
  const std::string last = said.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
  size_t bucket = 0;
  const size_t at = last.find("retrace ");
  if (at != std::string::npos) {
    const uint64_t retrace = std::strtoull(last.c_str() + at + 8, nullptr, 10);
    bucket = retrace == 0 ? 1 : size_t(65 - __builtin_clzll(retrace));  // 2..64 by powers of two
  } else {
    for (const char c : last.substr(0, last.find_first_of("0123456789"))) bucket = (bucket * 31 + uint8_t(c)) % 64;
  }
  ++Outcomes[size_t(code) * 64 + bucket % 64];
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::mt19937_64 random(seed);
  Demo demo;
  if (random() % 8 != 0 && Parse(data, size, demo)) {
    for (int n = 1 + int(random() % 3); n > 0; --n) MutateRecords(demo, random);
    const std::vector<uint8_t> out = Write(demo);
    if (out.size() <= maxSize) {
      std::memcpy(data, out.data(), out.size());
      return out.size();
    }
  }
  size = LLVMFuzzerMutate(data, size, maxSize);
  MakeChecksumRight(data, size);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    char name[] = "/tmp/brambo-fuzz-demo-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  std::vector<uint8_t> bytes(data, data + size);
  MakeChecksumRight(bytes.data(), bytes.size());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  const bool editor = size > 9 && data[9] == 2;
  int out[2];
  if (pipe(out) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    alarm(20);
    if (chdir(BRAMBOBERRY_PLAY_DIR) != 0) _exit(3);
    setenv("ASAN_OPTIONS", "exitcode=86:detect_leaks=0", 1);
    setenv("UBSAN_OPTIONS", "exitcode=86:halt_on_error=1:print_stacktrace=1", 1);
    const char* program = editor ? BRAMBOBERRY_EDITOR : BRAMBOBERRY_GAME;
    execl(program, program, "--timedemo", path.c_str(), static_cast<char*>(nullptr));
    _exit(3);
  }
  if (child < 0) std::abort();
  close(out[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0)
      said.append(buffer, size_t(n));
    else if (errno != EINTR)
      break;
  }
  close(out[0]);
  int status = 0;
  // libFuzzer's timer interrupts the wait once a second.
  while (waitpid(child, &status, 0) != child)
    if (errno != EINTR) std::abort();
  const bool ended = WIFEXITED(status) && WEXITSTATUS(status) <= 2;
  if (!ended) {
    std::fprintf(stderr, "the replay %s %d\n", WIFEXITED(status) ? "ended with exit code" : "was ended by signal",
                 WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    std::abort();
  }
  CountOutcome(WEXITSTATUS(status), said);
  return 0;
}
