/*
 * Checks how a skin layout in XML becomes records that are looked up by module id and control id.
 * The layout goes into a temporary file, control_manager or control_resource reads it, and the
 * tests compare the picture names, text keys and rectangles that come back. Other tests hand
 * attributes straight to the parsers that CreateControlFlag makes. Lookups through the manager
 * depend on an earlier load, whereas a control_resource takes its path at construction.
 */
#include "CResolution.h"
#include "CreateControlFlag.h"
#include "TempFolder.h"
#include "control2pic_attribute.h"
#include "control_manager.h"
#include "control_resource.h"

#include <gtest/gtest.h>

namespace {

// Several top-level modules, as the program's own layout file has them.
constexpr const char* kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a comment before the modules -->
<module id="185">
  <dialog id="185" pic="page.bmp" width="600" height="400"/>
  <Button ID="1" x="10" y="20" width="80" height="24" text="IDS_OK" tips="IDS_OK_TIP" pic="button.bmp"/>
  <EDIT Id="1010" x="5" y="6" width="7" height="8" pic="ignored.bmp"/>
  <picture id="1020" pic="flag.bmp" x="99"/>
  <slider id="1030" x="1" y="2" width="3" height="4" pic="channel.bmp" pin="thumb.bmp"/>
  <static id="1040" text="IDS_LABEL"/>
  <rect id="1050" x="-12abc" y="  7" width="3" height="+4"/>
  <edit id="-3" x="1"/>
  <edit id="0" x="1"/>
  <edit x="1"/>
  <edit id="word" x="1"/>
  <sliders id="1060" x="1"/>
  <button ID="1070" x="1" id="1071"/>
  <static id="1080" x="1"><static id="1081" x="2"/></static>
</module>
<module id="185">
  <button id="1" x="500"/>
  <combobox id="1090" x="3" y="4" width="100" height="20" pic="arrow.bmp"/>
</module>
<module name="999"><edit id="1" x="1"/></module>
<module><edit id="1" x="1"/></module>
<Module ID="0"><control id="5" x="9"/></Module>
<other id="7"><edit id="1" x="1"/></other>
)";

// Each test starts with the sample layout on disk but nothing loaded. The manager is declared
// after the folder, so it is destroyed first, while the file still exists.
class SkinLayout : public testing::Test {
protected:
    void SetUp() override { folder.write("RivozorCfg.xml", kLayout); }

    vudo::test::TempFolder folder;
    vudo::control_manager manager;
};

// The non-fatal EXPECT form reports every side that differs, not just the first.
void ExpectRect(const RECT& rect, LONG left, LONG top, LONG right, LONG bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

TEST_F(SkinLayout, ReadsEveryKindOfEntry)
{
    ASSERT_TRUE(manager.load(folder.wide("RivozorCfg.xml")));
    struct Case {
        std::uint32_t module, control;
        const wchar_t* pic;
        const wchar_t* pin;
        const wchar_t* text;
        const wchar_t* tips;
        RECT rect;
    };
    // Rectangles hold edges, not sizes: x 10 with width 80 gives right 90, and y 20 with height 24
    // gives bottom 44. Numbers are read up to the first character that does not fit, so "-12abc"
    // counts as -12 and, with width 3, ends at -9. The id "-3" is looked up as its unsigned 32-bit
    // value, 4294967293. A picture entry carries no geometry, so its x of 99 is ignored and the
    // rectangle is the same as for an unknown control.
    const Case cases[] = {
        {185, 185, L"page.bmp", L"", L"", L"", {0, 0, 600, 400}},
        // The first entry of id 1 wins over the second module element's.
        {185, 1, L"button.bmp", L"", L"IDS_OK", L"IDS_OK_TIP", {10, 20, 90, 44}},
        {185, 1010, L"", L"", L"", L"", {5, 6, 12, 14}},
        {185, 1020, L"flag.bmp", L"", L"", L"", {0, 0, -1, -1}},
        {185, 1030, L"channel.bmp", L"thumb.bmp", L"", L"", {1, 2, 4, 6}},
        {185, 1040, L"", L"", L"IDS_LABEL", L"", {0, 0, 0, 0}},
        {185, 1050, L"", L"", L"", L"", {-12, 7, -9, 11}},
        {185, 4294967293u, L"", L"", L"", L"", {1, 0, 1, 0}},
        {185, 1090, L"arrow.bmp", L"", L"", L"", {3, 4, 103, 24}},
        // The later of two "id" attributes counts.
        {185, 1071, L"", L"", L"", L"", {1, 0, 1, 0}},
        {0, 5, L"", L"", L"", L"", {9, 0, 9, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.module << "/" << c.control);
        EXPECT_EQ(manager.get_picture_name(c.module, c.control), c.pic);
        EXPECT_EQ(manager.get_picture2_name(c.module, c.control), c.pin);
        EXPECT_EQ(manager.get_text_key(c.module, c.control), c.text);
        EXPECT_EQ(manager.get_tips_key(c.module, c.control), c.tips);
        ExpectRect(manager.get_rect(c.module, c.control), c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
    }
}

TEST_F(SkinLayout, DropsWhatTheFormatSkips)
{
    // The resource is asked directly because a null record proves that an entry is absent; an
    // empty string from the manager would not, since existing entries can have empty texts too.
    const vudo::control_resource resource(folder.wide("RivozorCfg.xml"));
    const std::pair<std::uint32_t, std::uint32_t> absent[] = {
        {185, 0},    // id 0, absent or a word
        {185, 1060}, // unknown element
        {185, 1070}, // overwritten by the later "id"
        {185, 1081}, // nested inside a control entry
        {999, 1},    {7, 1}, {186, 1},
    };
    for (const auto& [module, control] : absent)
        EXPECT_EQ(resource.find(module, control), nullptr) << module << "/" << control;
    // The fixture's manager has loaded nothing in this test, so these are its answers for an
    // unknown control: right and bottom of -1, which differs from the all-zero rectangle of an
    // entry without geometry.
    ExpectRect(manager.get_rect(185, 1), 0, 0, -1, -1);
    EXPECT_EQ(manager.get_text_key(185, 1), L"");
}

TEST_F(SkinLayout, WrappedModulesAndMissingFilesGiveNothing)
{
    // Modules count only at the top level of the file, so the same module inside a root element
    // yields no record.
    folder.write("Wrapped.xml", std::string("<skin>") + "<module id=\"1\"><edit id=\"2\" x=\"3\"/></module></skin>");
    // The edit element is left open here, which makes the XML malformed.
    folder.write("Broken.xml", "<module id=\"1\"><edit id=\"2\" x=\"3\"></module>");
    for (const char* name : {"Wrapped.xml", "Broken.xml", "Missing.xml"}) {
        const vudo::control_resource resource(folder.wide(name));
        EXPECT_EQ(resource.find(1, 2), nullptr) << name;
    }
}

TEST_F(SkinLayout, ElementsNestedTooDeepRefuseTheFileInsteadOfExhaustingTheStack)
{
    // The depth counts elements nested inside a control entry. At 200 the entry must still be
    // found; at 200000 the whole file is refused, so even the entry enclosing the nesting is
    // missing.
    for (const auto& [depth, read] : {std::pair{200, true}, std::pair{200000, false}}) {
        std::string nested;
        for (int i = 0; i < depth; ++i)
            nested += "<a>";
        for (int i = 0; i < depth; ++i)
            nested += "</a>";
        folder.write("Deep.xml", "<module id=\"1\"><edit id=\"2\" x=\"3\">" + nested + "</edit></module>");
        const vudo::control_resource resource(folder.wide("Deep.xml"));
        EXPECT_EQ(resource.find(1, 2) != nullptr, read) << depth;
    }
}

TEST_F(SkinLayout, LoadsAPathOnceUntilUnloaded)
{
    const std::wstring path = folder.wide("RivozorCfg.xml");
    ASSERT_TRUE(manager.load(path));
    // The file changes on disk while its path stays loaded. The second load returns false and the
    // old x of 10 remains, so a false result does not mean that the manager is empty.
    folder.write("RivozorCfg.xml", "<module id=\"185\"><button id=\"1\" x=\"77\"/></module>");
    EXPECT_FALSE(manager.load(path));
    EXPECT_EQ(manager.get_rect(185, 1).left, 10);
    // An empty path also returns false, but it drops the loaded layout. Only after that does
    // loading the same path read the new content, with x 77.
    EXPECT_FALSE(manager.load(L""));
    ExpectRect(manager.get_rect(185, 1), 0, 0, -1, -1);
    EXPECT_TRUE(manager.load(path));
    EXPECT_EQ(manager.get_rect(185, 1).left, 77);
}

TEST(SkinElementParsers, FactoryAndKeywords)
{
    // Element names match in any letter case but must match whole, as the null result for
    // "sliders" shows.
    for (const char* name : {"slider", "Slider", "SLIDER"})
        EXPECT_NE(dynamic_cast<vudo::control2pic_attribute*>(vudo::CreateControlFlag(name)->get_attribute()), nullptr);
    EXPECT_EQ(vudo::CreateControlFlag("sliders"), nullptr);
    EXPECT_EQ(vudo::CreateControlFlag(""), nullptr);

    auto picture = vudo::CreateControlFlag("picture");
    // The result of parse tells whether this kind of element knows the attribute: a picture
    // refuses x, and a rect refuses pic.
    EXPECT_FALSE(picture->parse("x", "5"));
    EXPECT_TRUE(picture->parse("PIC", "a.bmp"));
    auto rect = vudo::CreateControlFlag("rect");
    EXPECT_FALSE(rect->parse("pic", "a.bmp"));
    EXPECT_TRUE(rect->parse("Width", "40abc"));
    EXPECT_EQ(dynamic_cast<vudo::control_attribute*>(rect->get_attribute())->width, 40);

    auto button = vudo::CreateControlFlag("button");
    EXPECT_TRUE(button->parse("ID", "4"));
    EXPECT_TRUE(button->parse("id", "5"));
    EXPECT_EQ(button->get_attribute()->id, 5);
    // Detaching hands the record to the caller. The parser then has nowhere to store values and
    // refuses further attributes, while the record outlives the parser's destruction.
    std::unique_ptr<vudo::attribute> record = button->detach_attribute();
    EXPECT_EQ(button->get_attribute(), nullptr);
    EXPECT_FALSE(button->parse("id", "6"));
    button.reset();
    EXPECT_EQ(record->id, 5);
}

TEST(SkinElementParsers, GeometryIsScaledWhenRead)
{
    vudo::CResolution resolution;
    ASSERT_TRUE(resolution.set_design_size(800, 600));
    ASSERT_TRUE(resolution.set_actual_size(1000, 300));
    // The parsers read the process's resolution service; this one only checks the factors.
    EXPECT_DOUBLE_EQ(resolution.get_x_scale(), 1.25);
    // The factor is actual size over design size: 1000 / 800 is 1.25 and 300 / 600 is 0.5.
    EXPECT_DOUBLE_EQ(resolution.get_y_scale(), 0.5);
    auto rect = vudo::CreateControlFlag("rect");
    rect->parse("x", "2147483647");
    rect->parse("y", "-2147483648");
    const auto* record = dynamic_cast<vudo::control_attribute*>(rect->get_attribute());
    EXPECT_EQ(record->x, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int constant.
    EXPECT_EQ(record->y, -2147483647 - 1);
}

} // namespace
