/*
 * Builds a popup from a table of controls, binds each control to a member, then skins and fills
 * them in OnInitDialog. The ids of the enum join the parts: a control's entry in the table, its
 * binding in DoDataExchange, its notification in the message map and the lookup of the picture
 * button's image must all use the same id. The popup's own handlers answer four notifications by
 * showing a message or a balloon, or by closing.
 */
#include "CGalleryPopup.h"

#include "FontDefinitions.h"
#include "SkinCtrlLookup.h"
#include "SkinFont.h"

namespace {

enum : int {
    kClose = 1105,
    kMessage = 10,
    kDisabled = 11,
    kCheck = 12,
    kChecked = 13,
    kRadio = 14,
    kChosen = 15,
    kLabel = 16,
    kEdit = 17,
    kCombo = 18,
    kSlider = 19,
    kLinks = 20,
    kGrid = 21,
    kPictureButton = 22,
    kHyperlink = 23,
};

// Places as in the gallery's layout, so the popup looks the same without it.
const DialogItem kItems[] = {
    {kClose, WC_BUTTONW, BS_PUSHBUTTON, {612, 5, 632, 25}},
    {kMessage, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {20, 45, 100, 71}, false, L"Message"},
    {kDisabled, WC_BUTTONW, BS_PUSHBUTTON | WS_DISABLED, {110, 45, 190, 71}, false, L"Disabled"},
    {kCheck, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {20, 85, 170, 105}},
    {kChecked, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {20, 110, 170, 130}},
    {kRadio, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_TABSTOP, {20, 135, 170, 155}},
    {kChosen, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_TABSTOP, {20, 160, 170, 180}},
    {kLabel, WC_STATICW, SS_LEFT, {200, 45, 400, 71}},
    {kEdit, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {200, 85, 380, 107}, false, L"", WS_EX_CLIENTEDGE},
    {kCombo, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
     {200, 120, 380, 220}},
    {kSlider, WC_STATICW, SS_NOTIFY, {20, 200, 180, 220}},
    {kLinks, WC_STATICW, SS_NOTIFY, {196, 180, 406, 310}},
    {kGrid, WC_STATICW, SS_LEFT, {20, 330, 620, 500}},
    {kPictureButton, WC_BUTTONW, BS_PUSHBUTTON, {430, 45, 505, 72}, false, L"Init"},
    {kHyperlink, WC_STATICW, SS_LEFT, {430, 90, 620, 110}, false, L"https://127.0.0.1:2004/"},
};
// The IDD given here is the one that the constructor hands to CDialogPopup, which ties the popup
// to this table of controls.
const DialogTemplateRegistration kRegistration{{CGalleryPopup::IDD, WS_POPUP, 0, {640, 520}, L"Gallery", kItems}};

} // namespace

// A static control reports clicks to its parent only with SS_NOTIFY, so the entry for kLinks
// depends on that style in kItems.
BEGIN_MESSAGE_MAP(CGalleryPopup, CDialogPopup)
    ON_BN_CLICKED(kMessage, &CGalleryPopup::OnMessage)
    ON_BN_CLICKED(kClose, &CGalleryPopup::OnCloseButton)
    ON_STN_CLICKED(kLinks, &CGalleryPopup::OnLink)
    ON_EN_SETFOCUS(kEdit, &CGalleryPopup::OnBalloon)
END_MESSAGE_MAP()

CGalleryPopup::CGalleryPopup(CWnd* parent)
    : CDialogPopup(IDD, parent)
{
}

void CGalleryPopup::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kClose, m_close);
    DDX_Control(dx, kMessage, m_message);
    DDX_Control(dx, kDisabled, m_disabled);
    DDX_Control(dx, kCheck, m_check);
    DDX_Control(dx, kChecked, m_checked);
    DDX_Control(dx, kRadio, m_radio);
    DDX_Control(dx, kChosen, m_chosen);
    DDX_Control(dx, kLabel, m_label);
    DDX_Control(dx, kEdit, m_edit);
    DDX_Control(dx, kCombo, m_combo);
    DDX_Control(dx, kSlider, m_slider);
    DDX_Control(dx, kLinks, m_links);
    DDX_Control(dx, kGrid, m_grid);
    DDX_Control(dx, kPictureButton, m_pictureButton);
    DDX_Control(dx, kHyperlink, m_hyperlink);
}

BOOL CGalleryPopup::OnInitDialog()
{
    // Has to come first: as in MFC, the base call runs DoDataExchange, and until then the members
    // have no window for the calls below to work on.
    CDialogPopup::OnInitDialog();
    SetTitle(L"Control gallery");
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_message, 4, 1);
    SkinButton(&m_disabled, 4, 1);
    for (CExCheckBox* box : {&m_check, &m_checked})
        SkinCheckBox(box, 4, 2);
    for (CExRadio* radio : {&m_radio, &m_chosen})
        SkinRadio(radio, 4, 2);
    SkinStatic(&m_label);
    SkinEditEx(&m_edit, 0xB3A8A4);
    SkinComboBox(&m_combo, 4, 1);
    SkinSlider(&m_slider);
    ApplyCtrlPictures(&m_slider, 1, 1);
    SkinView(&m_links, 2, 2);
    SetCaptionRegion();

    // The pages letter their controls from the language files; the gallery names them itself.
    m_message.SetText(L"Message");
    m_disabled.SetText(L"Disabled");
    m_check.SetText(L"Check box");
    m_checked.SetText(L"Checked");
    m_radio.SetText(L"Radio");
    m_chosen.SetText(L"Chosen radio");
    m_label.SetText(L"A transparent label", 0);
    m_checked.SetCheck(1);
    m_chosen.SetCheck(1);
    // A COLORREF holds blue, green, red from the high byte down: 0x5C3A1E is red 0x1E, green 0x3A,
    // blue 0x5C, a dark blue.
    m_label.SetTextColor(0x5C3A1E);
    m_edit.SetWindowText(L"192.168.1.10");
    // The combo has CBS_SORT, so an item's place comes from how it compares with the others and
    // not from the order of this list. Index 0 below is therefore the first item after sorting,
    // which need not be Tuesday.
    for (const wchar_t* item : {L"Tuesday", L"Monday", L"Wednesday"})
        m_combo.AddStringW(item);
    m_combo.SetCurSel(0);
    // The range goes in before the position, so that 40 is set on a scale that already runs from 0
    // to 100.
    m_slider.SetRange(0, 100, FALSE);
    m_slider.SetPos(40);
    m_links.SetItemStyle(2, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1), FALSE);
    m_links.AddItem(L"Network", true);
    m_links.AddItem(L"Disks", false);
    m_grid.SetFont(GetSkinFont(vudo::Font_Normal_Text::kId), FALSE);
    m_pictureButton.SetBitmap(GetSkinCtrlPicture(IDD, kPictureButton));
    m_pictureButton.SetTextColor(0x40342C);
    m_hyperlink.SetBackgroundColor(0xF5F2F0);  // the panel's colour
    return TRUE;
}

void CGalleryPopup::OnMessage()
{
    ShowMessageTitled(L"A message box widens itself until its text fits, up to the width of the screen.",
                      L"Message box", 1);
}

// Runs on EN_SETFOCUS, so the balloon comes each time the edit takes the focus, by Tab as well as
// by a click.
void CGalleryPopup::OnBalloon()
{
    ShowCtrlBalloon(&m_edit, L"A balloon points at the control it is about.", false, 0);
}

// Takes the path of a cancelled dialog; main counts IDCANCEL as a normal end and returns 0 for it.
void CGalleryPopup::OnCloseButton()
{
    OnCancel();
}

void CGalleryPopup::OnLink()
{
    // The click notification covers the whole panel, so a negative index has to be told apart from
    // an item. Index 0 is the first item, which is why the test is >= 0.
    if (m_links.GetClickedItem() >= 0)
        ShowMessage(L"A link of the panel was clicked.", 0);
}
