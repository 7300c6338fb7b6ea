#include "CDlgSelLang.h"

#include "LangChoice.h"
#include "SkinCtrlLookup.h"
#include "UnsavedFile.h"
#include "textkeys/LangKeys.h"

#include <cerrno>

namespace {

constexpr int kPictureModule = 1000;
constexpr int kPrimaryMask = 0x3FF;

struct Language {
    int control;
    int id;
};
// In the order of the items.
constexpr Language kLanguages[] = {{1006, 2052}, {1007, 4}, {1008, 9}, {1010, 17}, {1011, 18}, {1009, 10}};

// Places as in the skin layout, so the popup keeps its look without a skin. The close button is
// made last so that the popup opens on the languages; Tab still meets it before them, as shown.
const DialogItem kItems[] = {
    {CDlgSelLang::kLabel, WC_STATICW, SS_LEFT, {20, 36, 280, 70}},
    {CDlgSelLang::kCombo, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | WS_VSCROLL | WS_TABSTOP,
     {20, 72, 280, 200}},
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {50, 130, 130, 156}, false, L"OK"},
    {IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {170, 130, 250, 156}, false, L"Cancel"},
    {CDlgSelLang::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {272, 5, 292, 25}, false, L"X"},
};
const DialogTemplateRegistration kRegistration{{CDlgSelLang::IDD, WS_POPUP, 0, {300, 170}, L"", kItems}};

} // namespace

BEGIN_MESSAGE_MAP(CDlgSelLang, CDialogPopup)
    ON_BN_CLICKED(CDlgSelLang::kClose, &CDlgSelLang::OnCloseButton)
END_MESSAGE_MAP()

CDlgSelLang::CDlgSelLang(CWnd* parent) : CDialogPopup(IDD, parent) {}

void CDlgSelLang::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kLabel, m_label);
    DDX_Control(dx, kClose, m_close);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, kCombo, m_combo);
}

BOOL CDlgSelLang::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_cancel, 4, 1);
    SkinButton(&m_ok, 4, 1);
    SkinStaticEx(&m_label, DT_NOPREFIX | DT_WORDBREAK | DT_BOTTOM);
    SkinComboBox(&m_combo, 4, 2);
    FillLanguages();
    const int stored = vudo::LoadLangID();
    SelectLanguage(stored != 0 ? stored : vudo::GetCurrentLangID());
    return TRUE;
}

void CDlgSelLang::FillLanguages()
{
    for (const Language& language : kLanguages) {
        HBITMAP picture = GetSkinCtrlPicture(kPictureModule, language.control);
        if (picture == nullptr)
            continue;
        const int index = m_combo.InsertPicture(m_combo.GetCount(), picture);
        if (index >= 0)
            m_combo.SetItemData(index, static_cast<DWORD>(language.id));
    }
}

void CDlgSelLang::SelectLanguage(int language_id)
{
    const int count = m_combo.GetCount();
    const auto select_first = [&](auto matches) {
        for (int i = 0; i < count; ++i) {
            if (matches(static_cast<int>(m_combo.GetItemData(i)))) {
                m_combo.SetCurSel(i);
                return true;
            }
        }
        return false;
    };
    const int primary = language_id & kPrimaryMask;
    if (select_first([&](int data) { return data == language_id; }))
        return;
    if (select_first([&](int data) { return data == primary; }))
        return;
    select_first([&](int data) { return (data & kPrimaryMask) == primary; });
}

void CDlgSelLang::OnOK()
{
    const int selected = m_combo.GetCurSel();
    if (selected < 0)
        return;
    const int language_id = static_cast<int>(m_combo.GetItemData(selected));
    if (language_id != vudo::LoadLangID() && !vudo::SaveLangID(language_id)) {
        TellUnsaved(errno);
        return;
    }
    EndDialog(IDOK);
}

// A choice that is not stored would be lost at the next start without a word: the user hears
// which file and why, and the popup stays open to try again or cancel.
void CDlgSelLang::TellUnsaved(int error)
{
    ShowMessage(TellUnsavedFile(IDS_LANGUAGE_NOT_SAVED, vudo::LangIdFileName(), error), 0);
}

void CDlgSelLang::OnCloseButton() { OnCancel(); }

void ShowLanguagePicker(CWnd* parent)
{
    CDlgSelLang picker(parent);
    picker.DoModal();
}
