#pragma once
// The keys the game reads: arrows (swipes), Space, 1/2/3 and Q (skill buttons), Escape (the back
// key), and Enter/Backspace for text entry.
namespace dv::engine {

enum class Key { Left, Right, Up, Down, Space, Digit1, Digit2, Digit3, Q, Escape, Enter, Backspace };

}  // namespace dv::engine
