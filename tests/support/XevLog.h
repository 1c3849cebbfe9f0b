#pragma once
// What xev logged, read back as events. xev writes each event as a header line
// ("KeyPress event, serial ..."), a line with the windows, time and places
// ("root 0x.., subw 0x0, time .., (x,y), root:(X,Y),") and a line with the state and the
// key or button ("state 0x10, keycode 38 (keysym 0x61, a), ..." / "state 0x0, button 1, ...").

#include <string>
#include <vector>

namespace dwell::test {

struct XevKeyPress {
    unsigned state;      // the modifier mask at the press
    std::string keysym;  // its name: "a", "Num_Lock"
};

struct XevButton {
    std::string kind;  // "ButtonPress" or "ButtonRelease"
    int button;
    int rootX, rootY;  // where on the screen
};

// The KeyPress events of a log, in order.
std::vector<XevKeyPress> xevKeyPresses(const std::string& log);
// The keysyms of those presses, in order.
std::vector<std::string> xevPressedKeysyms(const std::string& log);
// How many presses of keysym a log holds.
long xevPressesOf(const std::string& log, const std::string& keysym);
// The button events of a log, in order.
std::vector<XevButton> xevButtons(const std::string& log);

}  // namespace dwell::test
