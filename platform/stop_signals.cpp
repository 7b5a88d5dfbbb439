#include "platform/stop_signals.h"

#include <atomic>

namespace platform {
namespace {

// Written by the handler only; a lock-free atomic may be touched there.
std::atomic<bool> raised{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void NoteStop(int) {
    raised.store(true);
}

}  // namespace

StopSignals::StopSignals() {
    raised.store(false);
    struct sigaction stop {};
    stop.sa_handler = NoteStop;
    sigemptyset(&stop.sa_mask);
    // A system call the signal interrupts goes on: the command itself looks at the request.
    stop.sa_flags = SA_RESTART;
    sigaction(SIGINT, &stop, &oldInt_);
    sigaction(SIGTERM, &stop, &oldTerm_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
}

bool StopSignals::Raised() {
    return raised.load();
}

}  // namespace platform
