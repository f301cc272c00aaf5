/*
 * Turns the verdict on a replayed demo into a report, as text for a reader or as one JSON object
 * for a program. Both forms are built from the same DemoVerdict and share the helpers for digests
 * and times. HeaderRead decides how much of the verdict is shown: the text drops whole lines
 * without it, whereas the JSON keeps all its keys.
 */
#include "pc/demo_report.h"

#include <cstdio>

#include "pc/machine.h"

namespace {

// Zero-padded to 16 digits, so digests have equal length; the 17th byte holds the null.
std::string Hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", (unsigned long long)v);
  return text;
}

// The rate is in thousandths of a hertz, hence the factor 1000: at a rate of 50000, 125 retraces
// give 2.5.
std::string Seconds(uint64_t retraces) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", double(retraces) * 1000.0 / RetraceRateMilliHz);
  return text;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x7F) {
      // Names come from files anyone can write: whatever is not plain
      // ASCII goes out as its byte's code, so the object stays valid JSON.
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

const char* ProgramName(DemoProgram program) { return program == DemoProgram::Editor ? "editor" : "game"; }

}  // namespace

std::string DemoReportText(const std::string& path, const DemoVerdict& v) {
  std::string text = "Demo " + path + "\n";
  // The version is the one built into the running program, not one read from the demo.
  text += "  program:       " + std::string(v.Program == DemoProgram::Editor ? "bramboberry-editor " : "bramboberry ") +
          BRAMBOBERRY_VERSION + "\n";
  if (v.HeaderRead) {
    text += "  rules:         " + std::to_string(v.Rules) + "\n";
    text += "  level file:    " + v.Outcome.Set + ", digest " + Hex(v.Levels) + "\n";
  }
  for (size_t i = 0; i < v.Outcome.Players.size(); ++i) {
    const DemoPlayer& p = v.Outcome.Players[i];
    char line[160];
    std::snprintf(line, sizeof line, "  player %zu:      %-8s  score %d, level %d, lives %d\n", i + 1, p.Name.c_str(),
                  int(p.Score), p.Level, p.Lives);
    text += line;
  }
  for (const DemoHallPlace& h : v.Outcome.HallOfFame)
    text += "  hall of fame:  place " + std::to_string(h.Place) + ", " + h.Name + " " + std::to_string(h.Score) + "\n";
  if (v.HeaderRead)
    text += "  time:          " + Seconds(v.Retraces) + " s (" + std::to_string(v.Retraces) + " retraces)\n";
  text +=
      "A replay shows that these inputs produce this result; it cannot show that a person played them,\n"
      "or at full speed.\n";
  // The verdict is the last line; the reason appears only when the demo did not verify.
  text += v.Verified ? "verified\n" : v.Reason + "\n";
  return text;
}

// Unlike the text, this gives the reason in either case and ends without a newline.
std::string DemoReportJson(const DemoVerdict& v) {
  std::string json = "{\"verified\": " + std::string(v.Verified ? "true" : "false");
  json += ", \"reason\": " + JsonString(v.Reason);
  json += ", \"program\": \"" + std::string(ProgramName(v.Program)) + "\"";
  json += ", \"version\": " + JsonString(BRAMBOBERRY_VERSION);
  json += ", \"rules\": " + std::to_string(v.Rules);
  // The digest goes out as a string because many JSON readers hold numbers as doubles, exact only
  // up to 2^53. It is empty when no header was read.
  json += ", \"levels\": \"" + (v.HeaderRead ? Hex(v.Levels) : std::string()) + "\"";
  json += ", \"set\": " + JsonString(v.Outcome.Set);
  json += ", \"players\": [";
  for (size_t i = 0; i < v.Outcome.Players.size(); ++i) {
    const DemoPlayer& p = v.Outcome.Players[i];
    // The std::string is needed here: the separator is a plain char pointer, and two of those
    // cannot be joined with +.
    json += (i > 0 ? ", " : "") + std::string("{\"name\": ") + JsonString(p.Name) +
            ", \"score\": " + std::to_string(p.Score) + ", \"level\": " + std::to_string(p.Level) +
            ", \"lives\": " + std::to_string(p.Lives) + "}";
  }
  json += "], \"halloffame\": [";
  for (size_t i = 0; i < v.Outcome.HallOfFame.size(); ++i) {
    const DemoHallPlace& h = v.Outcome.HallOfFame[i];
    json += (i > 0 ? ", " : "") + std::string("{\"place\": ") + std::to_string(h.Place) +
            ", \"name\": " + JsonString(h.Name) + ", \"score\": " + std::to_string(h.Score) + "}";
  }
  json += "], \"retraces\": " + std::to_string(v.Retraces) + ", \"seconds\": " + Seconds(v.Retraces) + "}";
  return json;
}
