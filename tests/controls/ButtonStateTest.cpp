/*
 * Tests the rules that turn button flags, sheet sizes, check values and raw style bits into
 * drawing and toggling decisions. No window is created: each test passes plain numbers and
 * compares the result.
 */
#include "ButtonState.h"

#include <gtest/gtest.h>

TEST(ButtonState, DrawStateFromHoverPressedAndDisabled)
{
    struct Case {
        bool hover, pressed, disabled;
        int state;
    };
    const Case cases[] = {
        {false, false, false, kDrawNormal}, {true, false, false, kDrawHover},
        // Held down and dragged off the button: hover cell, not pressed.
        {false, true, false, kDrawHover},   {true, true, false, kDrawPressed},
        {true, true, true, kDrawDisabled},  {false, false, true, kDrawDisabled},
    };
    // The flags streamed after a mismatch name the failing row, for example 110 for hover and
    // pressed without disabled.
    for (const Case& c : cases)
        EXPECT_EQ(ButtonDrawStateOf(c.hover, c.pressed, c.disabled), c.state)
            << c.hover << c.pressed << c.disabled;
}

TEST(ButtonState, ValuesBeyondTheSheetUseTheFirstCell)
{
    // The second argument is the number of cells. An index from 0 to count - 1 is kept, and one
    // outside, negative included, gives cell 0.
    EXPECT_EQ(SheetCell(kDrawDisabled, 4), 3);
    EXPECT_EQ(SheetCell(kDrawDisabled, 3), 0);  // 3 x 1 sheet: disabled shows normal
    EXPECT_EQ(SheetCell(2, 2), 0);              // indeterminate box on a 2-row sheet: unchecked row
    EXPECT_EQ(SheetCell(1, 2), 1);
    EXPECT_EQ(SheetCell(-1, 4), 0);
}

TEST(ButtonState, CheckStatesNormaliseAndCycle)
{
    // Without the third state 5 and -1 both become 1; with it 5 is capped at 2.
    EXPECT_EQ(NormalizedCheckState(5, false), 1);
    EXPECT_EQ(NormalizedCheckState(5, true), 2);
    EXPECT_EQ(NormalizedCheckState(-1, false), 1);
    EXPECT_EQ(NormalizedCheckState(0, true), 0);

    EXPECT_EQ(NextAutoCheckState(0, false), 1);
    EXPECT_EQ(NextAutoCheckState(1, false), 0);
    EXPECT_EQ(NextAutoCheckState(0, true), 1);
    EXPECT_EQ(NextAutoCheckState(1, true), 2);
    EXPECT_EQ(NextAutoCheckState(2, true), 0);
}

TEST(ButtonState, StyleTypesAndFlags)
{
    EXPECT_TRUE(ParseButtonStyle(0x01).default_push);
    // The low bits pick one button type, while 0x20 and 0x8000 are independent flags added to it.
    const ButtonStyle auto3 = ParseButtonStyle(0x06 | 0x20 | 0x8000);
    EXPECT_TRUE(auto3.check_box && auto3.auto_check && auto3.three_state && auto3.left_text && auto3.flat);
    const ButtonStyle radio = ParseButtonStyle(0x09);
    EXPECT_TRUE(radio.radio && radio.auto_radio);
    EXPECT_FALSE(ParseButtonStyle(0x04).auto_radio);
    const ButtonStyle owner = ParseButtonStyle(0x0B);
    EXPECT_FALSE(owner.push || owner.check_box || owner.radio);
}
