/*
 * Sends a recorded demo to a server and waits for its verdict. SubmitDemo reads the file, posts
 * it, prints the page of the queued run, then asks for that run again and again until it is
 * verified, rejected or the wait is over. Each exchange goes through Request and Parse, so a
 * failed transfer or an odd answer arrives as plain data, not as an exception.
 */
#include "shell/submit.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

using nlohmann::json;

namespace {

constexpr size_t MaxDemoBytes = 1 << 20;  // what the server takes
constexpr size_t MaxAnswerBytes = 1 << 20;
constexpr auto VerdictWait = std::chrono::minutes(2);
constexpr auto PollInterval = std::chrono::milliseconds(500);

struct Answer {
  long Status = 0;
  std::string Body;
  std::string Error;  // the transfer failed: why
};

// libcurl calls this for each piece of the body. Returning fewer bytes than were offered makes it
// stop with a write error, which Request then reports in Error.
size_t Collect(char* data, size_t size, size_t count, void* into) {
  auto* body = static_cast<std::string*>(into);
  if (body->size() + size * count > MaxAnswerBytes) return 0;  // ends the transfer
  body->append(data, size * count);
  return size * count;
}

// One request; 'body' non-null makes it a POST of the demo.
Answer Request(const std::string& url, const std::string* body) {
  // Status stays 0 when no HTTP answer came, so a caller that tests for one code also catches
  // that.
  Answer answer;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    answer.Error = "cannot start libcurl";
    return answer;
  }
  char error[CURL_ERROR_SIZE] = "";
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  // Keeps libcurl from using signals for its timeouts.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "bramboberry/" BRAMBOBERRY_VERSION);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.Body);
  if (body != nullptr) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl does not copy these bytes, so the demo must outlive the transfer. The explicit size
    // lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
  }
  const CURLcode code = curl_easy_perform(curl);
  if (code != CURLE_OK) answer.Error = error[0] != 0 ? error : curl_easy_strerror(code);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.Status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return answer;
}

// The server's JSON answer, or null when it sent none.
json Parse(const Answer& answer) {
  // The false turns off exceptions: bad JSON gives a discarded value, which is no object and so
  // becomes null. Text and contains accept null and simply find nothing.
  json value = json::parse(answer.Body, nullptr, false);
  return value.is_object() ? value : json();
}

std::string Text(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// The run must be an object, since value() throws on null; the caller makes sure by finding a
// status in it first.
void PrintVerdict(const json& run) {
  if (Text(run, "status") == "rejected") {
    std::printf("rejected: %s\n", Text(run, "reason").c_str());
    return;
  }
  std::printf("verified\n");
  const json& result = run.value("result", json());
  if (!result.is_object() || !result.contains("players") || !result["players"].is_array()) return;
  for (const json& player : result["players"]) {
    if (!player.is_object()) continue;
    // Score and level are printed as JSON, whatever their type: 1200 shows as 1200, a missing one
    // as null.
    std::printf("  %-8s %10s  level %s\n", Text(player, "name").c_str(), player.value("score", json()).dump().c_str(),
                player.value("level", json()).dump().c_str());
  }
}

}  // namespace

// Returns 0 for verified, 1 for rejected or no verdict in time, and 2 when the demo could not be
// read or submitted.
int SubmitDemo(const std::string& file, const std::string& server) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  const std::string demo = bytes.str();
  if (!in || in.bad() || demo.empty()) {
    std::fprintf(stderr, "bramboberry: cannot read the demo %s\n", file.c_str());
    return 2;
  }
  if (demo.size() > MaxDemoBytes) {
    std::fprintf(stderr, "bramboberry: %s is larger than the 1 MiB a server takes\n", file.c_str());
    return 2;
  }
  // Trailing slashes go, so that adding "/api/runs" gives no double slash.
  std::string base = server;
  while (!base.empty() && base.back() == '/') base.pop_back();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const Answer sent = Request(base + "/api/runs", &demo);
  const json queued = Parse(sent);
  if (!sent.Error.empty() || sent.Status != 202 || !queued.contains("id") || !queued["id"].is_number_integer()) {
    // The most direct reason wins: the transfer's error, then the server's own "error" text, then
    // the bare status number.
    const std::string why = !sent.Error.empty()              ? sent.Error
                            : !Text(queued, "error").empty() ? Text(queued, "error")
                                                             : "the server answered " + std::to_string(sent.Status);
    std::fprintf(stderr, "bramboberry: cannot submit %s to %s: %s\n", file.c_str(), base.c_str(), why.c_str());
    curl_global_cleanup();
    return 2;
  }
  const std::string id = std::to_string(queued["id"].get<long long>());
  std::printf("%s/runs/%s\n", base.c_str(), id.c_str());
  // Shows the page before the wait even when the output is a pipe.
  std::fflush(stdout);
  int code = 1;
  const auto deadline = std::chrono::steady_clock::now() + VerdictWait;
  for (;;) {
    // A failed poll has an empty status and is just tried again.
    const json run = Parse(Request(base + "/api/runs/" + id, nullptr));
    const std::string status = Text(run, "status");
    if (status == "verified" || status == "rejected") {
      PrintVerdict(run);
      code = status == "verified" ? 0 : 1;
      break;
    }
    // Tested after each poll, so there is at least one. A poll begun just before the two minutes
    // are up may run its full 30 seconds beyond them.
    if (std::chrono::steady_clock::now() >= deadline) {
      std::printf("not verified yet; the page above will show the verdict\n");
      break;
    }
    std::this_thread::sleep_for(PollInterval);
  }
  curl_global_cleanup();
  return code;
}
