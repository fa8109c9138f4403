#pragma once
// Where the battle screen draws what a player presses, in the window's pixels (y down): the buy and
// Battle buttons that a press would reach now and every player slot with the unit standing on it.
// One line:
//
//     Layout 540x960 buyMeele=84,836 buyRange=456,836 battle=270,898 (0,0)=114,650 (2,0)=270,650:Danh_Gan_1
//     ...
//
// `merge-legion --print-layout` logs it after every frame in which it changed while the board waits
// for the player (Prepare, the loading cover gone), so a report of a press that missed shows where things
// were, and a test can drive the real window from outside. A slot held for a unit that could not be placed
// shows that unit with "(held)".
#include <string>

class LayoutReport {
public:
    // The line for the battle scene now shown; empty unless it is ready, uncovered and in Prepare.
    static std::string Describe();
    // Once a frame, after drawing: logs the line when it differs from the last one logged.
    void AfterFrame();

private:
    std::string last_;
};
