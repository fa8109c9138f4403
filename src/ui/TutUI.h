#pragma once
// The controls a tutorial step can point at; a TutItem on the control carries its value.
enum class TutUI : int {
    BtnBuyRange = 0,
    BtnBuyMeele = 1,
    ChangeMeelePositon = 2,  // the marked slot of the board
    MergeMeele = 3,          // no script points at it
    BtnStart = 4,            // the Battle button
    MergeLineUI = 5,         // the bonus board, where a merge line is drawn
};

const char* ToString(TutUI ui);
