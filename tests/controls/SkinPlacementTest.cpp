/*
 * Runs the placing, fonts and texts of a skinned dialog against a small layout made for the test.
 * The fixture writes the layout to a folder of its own, loads it into the shared control manager
 * and then creates a dialog whose id is the layout's module id. The tests call the dialog's
 * placing, font and text methods for one control at a time and read the outcome back from that
 * control. Two tests go past the dialog's methods: one asks which setting class serves each
 * control, the other hands null controls straight to the settings interface.
 */
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "TextLine.h"

#include "CControlSetting.h"
#include "CDialogBase.h"
#include "FontDefinitions.h"
#include "buttonst_setting.h"
#include "combobox_setting.h"
#include "control_manager.h"
#include "edit_setting.h"
#include "excheckbox_setting.h"
#include "exradio_setting.h"
#include "font_manager.h"
#include "static_setting.h"
#include "gdi/CFont.h"

#include <gtest/gtest.h>

#include <QString>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace {

// The layout in SetUp carries this number again as its module id, written out as text, so the two
// have to change together.
constexpr UINT kDialogId = 9205;

// Rectangles are left, top, right, bottom. The sizes here matter where the layout leaves one open:
// item 14 is 100 by 20, and the edit is expected to keep that after it moves. Items 11, 12 and 17
// have no entry in the layout.
const DialogItem kItems[] = {
    {10, WC_BUTTONW, BS_PUSHBUTTON, {5, 5, 85, 31}},
    {11, WC_BUTTONW, BS_AUTOCHECKBOX, {5, 40, 120, 60}},
    {12, WC_BUTTONW, BS_AUTORADIOBUTTON, {5, 70, 120, 90}},
    {13, WC_STATICW, SS_LEFT, {5, 100, 120, 120}},
    {14, WC_EDITW, ES_AUTOHSCROLL, {130, 5, 230, 25}, false, L"", WS_EX_CLIENTEDGE},
    {15, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, {130, 40, 230, 140}},
    {16, WC_STATICW, SS_LEFT, {130, 100, 230, 120}, false, L"plain"},
    {17, WC_BUTTONW, BS_AUTOCHECKBOX, {240, 5, 300, 25}, false, L"plain"},
};
// No test names this object; constructing it is its whole use, and Create afterwards asks for the
// template by id alone.
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {320, 160}, L"Skin", kItems}};

// Holds one control of each skinned kind, and plain_check as the contrast: a check box that must
// fall back to the general setting.
class SkinDialog : public CDialogBase {
public:
    SkinDialog() : CDialogBase(kDialogId, nullptr) {}
    CTsButtonST button;
    CExCheckBox check;
    CExRadio radio;
    CTsStaticText label;
    CTsEditBase edit;
    CTsWComboBox combo;
    CTsCheckBox plain_check;

protected:
    // Ties the members to the windows of the template while the dialog initialises. Item 16 is
    // left out on purpose of the tests, which reach it through GetDlgItem as a static without a
    // member here.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 10, button);
        DDX_Control(dx, 11, check);
        DDX_Control(dx, 12, radio);
        DDX_Control(dx, 13, label);
        DDX_Control(dx, 14, edit);
        DDX_Control(dx, 15, combo);
        DDX_Control(dx, 17, plain_check);
    }
};

class SkinPlacement : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("controls-skin-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before load reads it. A width or height of 0 leaves that side open, to be
        // filled from the control's present size.
        std::ofstream(folder / "layout.xml") << R"(<module id="9205">
  <button id="10" x="20" y="20" width="80" height="26" text="IDS_OK"/>
  <static id="13" x="10" y="20" width="10" height="0"/>
  <edit id="14" x="50" y="60" width="0" height="0"/>
  <combobox id="15" x="140" y="40" width="120" height="0"/>
  <picture id="16" pic="none.bmp"/>
</module>)";
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(vudo::get_control_manager().load((folder / "layout.xml").wstring()));
        ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
    }
    void TearDown() override
    {
        // The window goes first, while its layout is still loaded; the folder goes last.
        dialog.DestroyWindow();
        vudo::get_control_manager().load(L"");
        std::filesystem::remove_all(folder);
    }

    // Gives the rectangle relative to the dialog, the same coordinates that the template and the
    // layout use.
    RECT Placed(CWnd* control) { return dialog.GetChildRect(control); }

    std::filesystem::path folder;
    SkinDialog dialog;
};

} // namespace

TEST_F(SkinPlacement, EachKindGetsItsSetting)
{
    const auto kind = [](CWnd* control) -> std::type_index {
        // Binding a reference matters: typeid of a reference to a polymorphic object names the
        // object's own class, while typeid of the pointer would name only the declared one. The
        // result is dereferenced unchecked, so setting_for has to return an object even for a null
        // control.
        const auto& setting = *vudo::CControlSetting::setting_for(control);
        return typeid(setting);
    };
    EXPECT_EQ(kind(&dialog.button), typeid(vudo::buttonst_setting));
    EXPECT_EQ(kind(&dialog.check), typeid(vudo::excheckbox_setting));
    EXPECT_EQ(kind(&dialog.radio), typeid(vudo::exradio_setting));
    EXPECT_EQ(kind(&dialog.label), typeid(vudo::static_setting));
    EXPECT_EQ(kind(&dialog.edit), typeid(vudo::edit_setting));
    EXPECT_EQ(kind(&dialog.combo), typeid(vudo::combobox_setting));
    // The general setting is the fallback, both for a control of no skinned kind and for no
    // control at all.
    EXPECT_EQ(kind(&dialog.plain_check), typeid(vudo::control_setting));
    EXPECT_EQ(kind(nullptr), typeid(vudo::control_setting));
}

TEST_F(SkinPlacement, RectanglesAreCompletedFromThePlacement)
{
    struct Case {
        CWnd* control;
        RECT placed;
    };
    // All four sides come from the entry: 20 + 80 gives right 100 and 20 + 26 gives bottom 46.
    dialog.ApplyCtrlRect(&dialog.button);
    dialog.ApplyCtrlRect(&dialog.label);   // width 10, height open: keeps 20
    dialog.ApplyCtrlRect(&dialog.edit);    // moved, size kept
    dialog.ApplyCtrlRect(dialog.GetDlgItem(16));  // a picture entry: stays
    // The label takes width 10 from the layout, so right is 20, and keeps its template height of
    // 120 - 100 = 20, so bottom is 40. The edit keeps 100 by 20 from its new corner 50, 60 and
    // ends at 150, 80.
    const Case cases[] = {
        {&dialog.button, {20, 20, 100, 46}},
        {&dialog.label, {10, 20, 20, 40}},
        {&dialog.edit, {50, 60, 150, 80}},
        {dialog.GetDlgItem(16), {130, 100, 230, 120}},
    };
    for (const Case& c : cases) {
        const RECT r = Placed(c.control);
        EXPECT_EQ(r.left, c.placed.left);
        EXPECT_EQ(r.top, c.placed.top);
        EXPECT_EQ(r.right, c.placed.right);
        EXPECT_EQ(r.bottom, c.placed.bottom);
    }
}

TEST_F(SkinPlacement, KindsTakeTheirFontsAndTexts)
{
    // Compares handles, not looks: a second font of the same face and size would fail, so the
    // control must hold the font manager's own font.
    const auto font_of = [](int id) { return vudo::get_font_manager().get_font(id)->GetSafeHandle(); };
    dialog.SkinButton(&dialog.button, 4, 1);
    EXPECT_EQ(dialog.button.GetFont(), font_of(vudo::Font_Checkbox::kId));
    // Skinning left the check box font on the button; applying the text puts the button font in
    // its place, so the later of the two calls decides.
    dialog.ApplyCtrlText(&dialog.button, 0);
    EXPECT_EQ(dialog.button.GetFont(), font_of(vudo::Font_Normal_Button::kId));

    dialog.SkinEdit(&dialog.edit);
    EXPECT_EQ(dialog.edit.GetFont(), font_of(vudo::Font_Edit::kId));
    EXPECT_EQ(dialog.edit.GetBorderColor(), 0u);

    dialog.SkinComboBox(&dialog.combo, 4, 1);
    EXPECT_EQ(dialog.combo.GetFont(), font_of(vudo::Font_Combobox::kId));

    // A check box that is not of the skinned kind takes the text as its window text.
    dialog.SetCtrlText(&dialog.plain_check, L"window text", 0);
    EXPECT_EQ(dialog.plain_check.GetWindowText(), L"window text");
    // An entry without a text key replaces the text with the empty key's (empty) text.
    dialog.ApplyCtrlText(dialog.GetDlgItem(16), 0);
    EXPECT_EQ(dialog.GetDlgItem(16)->GetWindowText(), L"");
    dialog.SetCtrlText(&dialog.label, L"label", 0);
    EXPECT_EQ(dialog.label.GetText(), L"label");
    EXPECT_EQ(dialog.label.GetFont(), font_of(vudo::Font_Normal_Text::kId));
}

// A label, an edit and a combo box the skin places on one row, in one face, read as one line:
// the combo box, taller than the row by its frame, stands centred on it, and the edit centres
// its line as the label does. Rows of either parity, in faces of either parity.
TEST_F(SkinPlacement, ALabelReadsOnTheLineOfTheBoxesBesideIt)
{
    // Neither letter reaches below the baseline. The combo box is a drop-down list, which shows
    // text only once an item is selected, hence SetCurSel.
    dialog.combo.AddStringW(L"Hx");
    dialog.combo.SetCurSel(0);
    dialog.edit.SetWindowText(L"Hx");
    dialog.SetCtrlText(&dialog.label, L"Hx", 0);
    CWnd* const controls[] = {&dialog.label, &dialog.edit, &dialog.combo};
    for (const wchar_t* face : {L"Calibri", L"Times New Roman"}) {
        for (const int height : {21, 22}) {
            LOGFONTW description{};
            // A negative height asks for a character height of 14 pixels; a positive one would
            // include the internal leading.
            description.lfHeight = -14;
            // Copying at most LF_FACESIZE - 1 characters into the zeroed structure leaves the
            // terminator in place.
            std::wcsncpy(description.lfFaceName, face, LF_FACESIZE - 1);
            CFont font;
            ASSERT_TRUE(font.CreateFontIndirect(&description));
            // Three boxes side by side with the same top and bottom, so baselines can be compared
            // directly as heights in the dialog.
            const RECT rows[] = {{10, 128, 100, 128 + height}, {110, 128, 200, 128 + height}, {210, 128, 300, 128 + height}};
            for (int i = 0; i < 3; ++i) {
                dialog.SetCtrlRect(controls[i], rows[i]);
                dialog.SetCtrlFont(controls[i], &font);
            }
            const int label = uidrive::FirstWordBaseline(dialog.label.GetSafeHwnd());
            // Stops here if no baseline was found for the label; otherwise three equal failures
            // could pass as agreement.
            ASSERT_GT(label, 0);
            const std::string what = ", " + std::to_string(height) + " px, " + QString::fromWCharArray(face).toStdString();
            EXPECT_EQ(uidrive::FirstWordBaseline(dialog.edit.GetSafeHwnd()), label) << "edit" << what;
            EXPECT_EQ(uidrive::FirstWordBaseline(dialog.combo.GetSafeHwnd()), label) << "combo box" << what;
            const RECT box = dialog.GetChildRect(&dialog.combo);
            // Both differences are negative when the box is taller than its row. A box of 27 on
            // the row of 21 would give -3 on each side; an odd excess could never balance, which
            // is why both row heights are tried.
            EXPECT_EQ(box.top - rows[2].top, rows[2].bottom - box.bottom) << "combo box" << what;
            // The font is local to this pass of the loop, so the controls are given a lasting one
            // before it is destroyed.
            for (CWnd* control : controls)
                dialog.ApplyCtrlFont(control, vudo::Font_Normal_Text::kId);
        }
    }
}

TEST_F(SkinPlacement, NullControlsAreLeftAlone)
{
    vudo::IControlSetting& settings = *vudo::get_control_setting();
    const RECT r{1, 2, 3, 4};
    settings.set_rect(nullptr, &r);
    settings.apply_text(nullptr, kDialogId, 0);
    settings.set_pictures(nullptr, nullptr, 4, 1);
    settings.set_tips(nullptr, nullptr, L"tip");
    // There is nothing to compare: getting here without a crash is the result.
    SUCCEED();
}
