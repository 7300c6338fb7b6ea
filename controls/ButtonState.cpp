/*
 * Pure helpers that turn a button's flags, check states and style bits into the values its drawing
 * and clicking work with; nothing here keeps state.
 */
#include "ButtonState.h"

namespace {

constexpr DWORD kTypeMask = 0x1F;
constexpr DWORD kLeftText = 0x20;
constexpr DWORD kFlat = 0x8000;

} // namespace

int ButtonDrawStateOf(bool hover, bool pressed, bool disabled)
{
    if (disabled)
        return kDrawDisabled;
    if (hover && pressed)
        return kDrawPressed;
    return (hover || pressed) ? kDrawHover : kDrawNormal;
}

int SheetCell(int value, int count)
{
    return (value >= 0 && value < count) ? value : 0;
}

int NormalizedCheckState(int state, bool three_state)
{
    if (state == 0 || state == 1)
        return state;
    return three_state ? 2 : 1;
}

int NextAutoCheckState(int state, bool three_state)
{
    // Three states run 0, 1, 2, 0; two states swap 0 and 1.
    return three_state ? (state + 1) % 3 : (state + 1) & 1;
}

ButtonStyle ParseButtonStyle(DWORD style)
{
    ButtonStyle parsed;
    parsed.type = style & kTypeMask;
    parsed.left_text = (style & kLeftText) != 0;
    parsed.flat = (style & kFlat) != 0;
    // Types without a case keep their number in parsed.type and leave the kind flags false. Style
    // 0x8003 gives type 3 with check_box, auto_check and flat set.
    switch (parsed.type) {
    case 0: parsed.push = true; break;
    case 1: parsed.push = parsed.default_push = true; break;
    case 2: parsed.check_box = true; break;
    case 3: parsed.check_box = parsed.auto_check = true; break;
    case 4: parsed.radio = true; break;
    case 5: parsed.check_box = parsed.three_state = true; break;
    case 6: parsed.check_box = parsed.auto_check = parsed.three_state = true; break;
    case 9: parsed.radio = parsed.auto_radio = true; break;
    default: break;
    }
    return parsed;
}
