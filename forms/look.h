#pragma once
// The toolkit's colour scheme (classic text-mode look): grey menu bar with red access letters,
// green highlight, blue desktop, grey dialogs with white frames, green buttons with shadows.
#include <cstdint>

namespace forms::look {

constexpr std::uint8_t kDesktopFg = 7, kDesktopBg = 1;
constexpr char32_t kDesktopChar = U'░';
constexpr std::uint8_t kMenuFg = 0, kMenuBg = 7, kMenuAccessFg = 4;
constexpr std::uint8_t kMenuSelFg = 0, kMenuSelBg = 2, kMenuSelAccessFg = 4;
constexpr std::uint8_t kMenuDisabledFg = 8;
constexpr std::uint8_t kWindowFrameFg = 15;
constexpr std::uint8_t kWindowTitleFg = 15;
constexpr std::uint8_t kInactiveFrameFg = 8;
constexpr std::uint8_t kButtonFocusFg = 15;
constexpr std::uint8_t kButtonDefaultFg = 11;
constexpr std::uint8_t kButtonAccessFg = 14;
constexpr std::uint8_t kDisabledFg = 8;

}  // namespace forms::look
