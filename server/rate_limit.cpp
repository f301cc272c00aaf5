#include "server/rate_limit.h"

#include <cmath>

namespace {
// Past this many addresses the full buckets are dropped: they hold nothing
// a new bucket would not, and the table stays small under a flood.
constexpr size_t MaxBuckets = 10000;
}  // namespace

bool RateLimit::Allow(const std::string& address, Clock::time_point now, int& retryAfter) {
  if (PerMinute <= 0) return true;
  std::lock_guard<std::mutex> hold(Lock);
  if (Buckets.size() >= MaxBuckets) ForgetFullBuckets(now);
  auto found = Buckets.try_emplace(address, Bucket{double(PerMinute), now}).first;
  Bucket& b = found->second;
  const double minutes = std::chrono::duration<double>(now - b.Filled).count() / 60;
  b.Tokens = std::min(double(PerMinute), b.Tokens + minutes * PerMinute);
  b.Filled = now;
  if (b.Tokens >= 1) {
    b.Tokens -= 1;
    return true;
  }
  retryAfter = int(std::ceil((1 - b.Tokens) * 60 / PerMinute));
  return false;
}

void RateLimit::ForgetFullBuckets(Clock::time_point now) {
  for (auto it = Buckets.begin(); it != Buckets.end();) {
    const double minutes = std::chrono::duration<double>(now - it->second.Filled).count() / 60;
    if (it->second.Tokens + minutes * PerMinute >= PerMinute) {
      it = Buckets.erase(it);
    } else {
      ++it;
    }
  }
}
