#pragma once

#include "platform/core/win32_types.h"

// Draw states of the skinned buttons: also the column of a state in a picture sheet.
enum ButtonDrawState { kDrawNormal = 0, kDrawHover = 1, kDrawPressed = 2, kDrawDisabled = 3 };

// Hover and pressed together give pressed; either alone gives hover (a button held down
// while the pointer wandered off shows the hover cell); disabled overrides all.
int ButtonDrawStateOf(bool hover, bool pressed, bool disabled);

// The column or row of a picture sheet that a value selects: values beyond the sheet fall
// back to the first cell, so a 3-column sheet shows a disabled button with its normal cell.
int SheetCell(int value, int count);

// A check box's stored state after SetCheck: anything but 0 and 1 is the third state on a
// three-state box and "checked" on a two-state one.
int NormalizedCheckState(int state, bool three_state);
// The state an automatic check box moves to when clicked.
int NextAutoCheckState(int state, bool three_state);

// What the creation style of a button says about it (the BS_* type in the low five bits).
struct ButtonStyle {
    DWORD type = 0;
    bool push = false;
    bool default_push = false;
    bool check_box = false;
    bool auto_check = false;
    bool three_state = false;
    bool radio = false;
    bool auto_radio = false;
    bool left_text = false;
    bool flat = false;
};
ButtonStyle ParseButtonStyle(DWORD style);
