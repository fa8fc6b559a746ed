/*
 * Formats the current UTC time as a fixed-width ISO-style text with microseconds.
 */
#include "Storage.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace quenor::ranking {

std::string utcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    // The remainder keeps only the microseconds within the current second, e.g. 1234567 µs since
    // the epoch gives 234567.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    // gmtime_r writes into the caller's struct, so concurrent calls do not share any state.
    gmtime_r(&seconds, &utc);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long long>(micros));
    return buffer;
}

}  // namespace quenor::ranking
