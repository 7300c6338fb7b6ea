/*
 * Checks what the balloon functions hand to the balloon host. A recording host stands in for the
 * balloon window and keeps a copy of each content, so a test calls a function and then looks at
 * the recorded fields. The host is a single process-wide pointer, set before each test and cleared
 * after it.
 */
#include "Balloon.h"
#include "font_manager.h"

#include "gdi/CFont.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RecordingBalloon : vudo::IBalloonHost {
    void ShowGlobalBalloon(const vudo::BalloonContent& content) override { shown.push_back(content); }
    void HideGlobalBalloon() override { ++hidden; }

    std::vector<vudo::BalloonContent> shown;
    int hidden = 0;
};

class Balloon : public testing::Test {
protected:
    void SetUp() override
    {
        vudo::SetBalloonHost(&balloon);
    }
    void TearDown() override
    {
        // The host is a member of this fixture, so the pointer must be cleared before the fixture
        // goes away.
        vudo::SetBalloonHost(nullptr);
        vudo::get_font_manager().get_font(vudo::kReleaseAllFonts);
    }

    static HFONT Font(int id) { return vudo::get_font_manager().get_font(id)->GetSafeHandle(); }

    RecordingBalloon balloon;
};

TEST_F(Balloon, AtAPointShowsTheTextInTheTitlePlace)
{
    // The call returns the host that took the balloon, and a time of 0 becomes the default of 2000
    // ms.
    EXPECT_EQ(ShowBalloonAt(120, -5, L"Invalid address", 0), &balloon);
    ASSERT_EQ(balloon.shown.size(), 1u);
    const vudo::BalloonContent& content = balloon.shown[0];
    EXPECT_EQ(content.anchor.x, 120);
    EXPECT_EQ(content.anchor.y, -5);
    EXPECT_EQ(content.title, L"Invalid address");
    EXPECT_EQ(content.title_font, Font(6));
    EXPECT_EQ(content.text, L"");
    EXPECT_EQ(content.text_font, nullptr);
    EXPECT_EQ(content.icon, nullptr);
    EXPECT_EQ(content.timeout_ms, 2000u);
    EXPECT_EQ(content.width, 0);
    EXPECT_EQ(content.height, 0);
    EXPECT_EQ(content.layout, 0);
}

TEST_F(Balloon, TitledShowsTitleAndTextInTheirFonts)
{
    ShowBalloonTitled(1, 2, L"text", L"title", 5000);
    ASSERT_EQ(balloon.shown.size(), 1u);
    EXPECT_EQ(balloon.shown[0].title, L"title");
    EXPECT_EQ(balloon.shown[0].title_font, Font(5));
    EXPECT_EQ(balloon.shown[0].text, L"text");
    EXPECT_EQ(balloon.shown[0].text_font, Font(6));
    EXPECT_EQ(balloon.shown[0].timeout_ms, 5000u);
    HideBalloon();
    EXPECT_EQ(balloon.hidden, 1);
}

TEST_F(Balloon, WithoutABalloonWindowNothingIsShown)
{
    // With no host both calls must do nothing, and the show call returns null.
    vudo::SetBalloonHost(nullptr);
    EXPECT_EQ(ShowBalloonAt(0, 0, L"x", 0), nullptr);
    HideBalloon();
    EXPECT_TRUE(balloon.shown.empty());
    EXPECT_EQ(balloon.hidden, 0);
}

} // namespace
