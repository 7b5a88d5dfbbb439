#pragma once
// The signal after a revised PGN file has been written: two short bells a moment apart
// (terminals have no speaker notes; the two bells stand for the rising pair of notes).
namespace forms {
class Backend;
}

namespace ui {

inline constexpr int kSuccessSignalGapMs = 150;

void SuccessSignal(forms::Backend& backend);

}  // namespace ui
