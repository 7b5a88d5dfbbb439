#pragma once
// SIGINT and SIGTERM caught for as long as the object lives, as a request to stop that a long
// batch command looks at between its steps; the handling they had before comes back after.
#include <csignal>

namespace platform {

class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // One of the two signals has come since the object was made.
    static bool Raised();

  private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

}  // namespace platform
