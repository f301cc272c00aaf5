// How often one address may submit: a bucket of 'perMinute' tokens per
// address, refilled evenly over a minute, so a burst of that many is
// allowed and then one every 60/perMinute seconds.
#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  // perMinute 0 lets everything through.
  explicit RateLimit(int perMinute) : PerMinute(perMinute) {}
  // Takes a token for 'address' at 'now'; false (and the seconds until the
  // next token in 'retryAfter') when its bucket is empty.
  bool Allow(const std::string& address, Clock::time_point now, int& retryAfter);

 private:
  struct Bucket {
    double Tokens;
    Clock::time_point Filled;
  };
  void ForgetFullBuckets(Clock::time_point now);
  int PerMinute;
  std::mutex Lock;
  std::unordered_map<std::string, Bucket> Buckets;
};
