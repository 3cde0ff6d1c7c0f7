#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The keyboard keys the input state tracks. Letters and digits cover the developer keys; the rest
// are what a desktop frontend or a scenario script is likely to send.
enum class KeyCode : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// "A", "Alpha0", "Space", "F1", ...: the names scenario scripts use. "None" for KeyCode::None.
std::string_view KeyCodeName(KeyCode key);
// The key of that exact name (case-sensitive, also "0".."9" for the digits); nothing for an unknown
// name, for "None" and for "Count".
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace platform
