#pragma once
// The arithmetic of a one-cell-thick scroll bar: a range Min..Max with a Value, an arrow at
// each end, and a one-cell thumb on the track between them. Used by HScrollBar and by the
// vertical bar of a text box.
#include <algorithm>
#include <cstdint>

namespace forms {

enum class ScrollPart {
    LessArrow,  // left or top arrow: Value - SmallChange
    LessTrack,  // track before the thumb: Value - LargeChange
    Thumb,
    MoreTrack,  // track after the thumb: Value + LargeChange
    MoreArrow,  // right or bottom arrow: Value + SmallChange
};

struct ScrollModel {
    int min = 0;
    int max = 32767;
    int value = 0;
    int smallChange = 1;
    int largeChange = 1;

    int Low() const { return std::min(min, max); }
    int High() const { return std::max(min, max); }
    int Clamp(int v) const { return std::clamp(v, Low(), High()); }

    // Cells of the track between the arrows, for a bar length cells long.
    static int TrackCells(int length) { return std::max(length - 2, 1); }

    // Track cell (0-based, after the first arrow) where the thumb is drawn.
    int ThumbCell(int length) const {
        const int cells = TrackCells(length);
        const std::int64_t span = std::int64_t(High()) - Low();
        if (span <= 0 || cells <= 1) return 0;
        const std::int64_t offset = std::int64_t(Clamp(value)) - Low();
        return static_cast<int>((offset * (cells - 1) * 2 + span) / (span * 2));
    }

    // The value a thumb dragged to a track cell stands for.
    int ValueAtTrackCell(int cell, int length) const {
        const int cells = TrackCells(length);
        cell = std::clamp(cell, 0, cells - 1);
        const std::int64_t span = std::int64_t(High()) - Low();
        if (cells <= 1) return Low();
        return static_cast<int>(Low() + (cell * span * 2 + (cells - 1)) / (std::int64_t(cells - 1) * 2));
    }

    // Which part of a bar length cells long lies at cell pos (0 = first arrow).
    ScrollPart PartAt(int pos, int length) const {
        if (pos <= 0) return ScrollPart::LessArrow;
        if (pos >= length - 1) return ScrollPart::MoreArrow;
        const int thumb = ThumbCell(length) + 1;
        if (pos < thumb) return ScrollPart::LessTrack;
        if (pos > thumb) return ScrollPart::MoreTrack;
        return ScrollPart::Thumb;
    }

    // The value after a click on an arrow or the track.
    int ValueAfter(ScrollPart part) const {
        const std::int64_t v = value;
        std::int64_t next = v;
        switch (part) {
            case ScrollPart::LessArrow: next = v - smallChange; break;
            case ScrollPart::MoreArrow: next = v + smallChange; break;
            case ScrollPart::LessTrack: next = v - largeChange; break;
            case ScrollPart::MoreTrack: next = v + largeChange; break;
            case ScrollPart::Thumb: break;
        }
        return static_cast<int>(std::clamp<std::int64_t>(next, Low(), High()));
    }
};

}  // namespace forms
