/*
 * Rings the backend's bell twice, blocking the calling thread for the gap between them.
 */
#include "ui/success_signal.h"

#include <chrono>
#include <thread>

#include "forms/backend.h"

namespace ui {

void SuccessSignal(forms::Backend& backend) {
    backend.Bell();
    std::this_thread::sleep_for(std::chrono::milliseconds(kSuccessSignalGapMs));
    backend.Bell();
}

}  // namespace ui
