/*
 * Shows a modal box with the product name and the version read from the running program's own
 * file. The template is registered at program start under the ID the constructor passes on,
 * DoDataExchange ties the controls to members, and OnInitDialog skins and fills them. A missing
 * version leaves its field blank but does not keep the box from opening.
 */
#include "CDlgAbout.h"

#include "LangText.h"
#include "textkeys/LangKeys.h"

#include "AppPaths.h"
#include "VersionInfo.h"

#include <cwchar>

namespace {

// The fixed signature Windows defines for a VS_FIXEDFILEINFO; any other value means no usable
// version data was read.
constexpr uint32_t kFixedSignature = 0xFEEF04BD;

// Places as in the skin layout, so the popup keeps its look without a skin. The close button is
// made last so that the popup opens on OK; Tab still meets it before OK, as shown.
const DialogItem kItems[] = {
    {CDlgAbout::kProductLabel, WC_STATICW, SS_LEFT, {20, 45, 340, 67}},
    {CDlgAbout::kProductName, WC_STATICW, SS_LEFT, {20, 70, 340, 114}},
    {CDlgAbout::kVersionLabel, WC_STATICW, SS_LEFT, {20, 125, 120, 147}},
    {CDlgAbout::kVersion, WC_STATICW, SS_LEFT, {130, 125, 340, 147}},
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {140, 160, 220, 186}, false, L"OK"},
    {CDlgAbout::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {332, 5, 352, 25}, false, L"X"},
};
// Registered during static initialization, so kItems has to stand above it in this file. The item
// rectangles lie within the 360 by 200 size given here.
const DialogTemplateRegistration kRegistration{{CDlgAbout::IDD, WS_POPUP, 0, {360, 200}, L"", kItems}};

} // namespace

BEGIN_MESSAGE_MAP(CDlgAbout, CDialogPopup)
    ON_BN_CLICKED(CDlgAbout::kClose, &CDlgAbout::OnCloseButton)
END_MESSAGE_MAP()

CDlgAbout::CDlgAbout(CWnd* parent) : CDialogPopup(IDD, parent) {}

void CDlgAbout::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kVersionLabel, m_versionLabel);
    DDX_Control(dx, kVersion, m_version);
    DDX_Control(dx, kProductLabel, m_productLabel);
    DDX_Control(dx, kProductName, m_productName);
    DDX_Control(dx, kClose, m_close);
    DDX_Control(dx, IDOK, m_ok);
}

BOOL CDlgAbout::OnInitDialog()
{
    // The base class goes first: the skinning and text calls below need the controls already
    // attached to their windows.
    CDialogPopup::OnInitDialog();
    for (CTsStaticText* label : {&m_versionLabel, &m_version, &m_productLabel, &m_productName})
        SkinStatic(label);
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_ok, 4, 1);
    m_productName.SetText(GetLangText(IDS_PRODINFO), 0);
    std::wstring version;
    if (GetFileVersionText(version))
        m_version.SetText(version, 0);
    // TRUE leaves the initial focus to the dialog manager, which picks the first tab stop in
    // template order, here OK.
    return TRUE;
}

bool CDlgAbout::GetFileVersionText(std::wstring& out)
{
    const VS_FIXEDFILEINFO info = GetFixedFileInfoW(GetExePathW());
    // Checked before out is written, so a caller's text survives a failure.
    if (info.dwSignature != kFixedSignature)
        return false;
    out = FormatFileVersion(info);
    return true;
}

std::wstring CDlgAbout::FormatFileVersion(const VS_FIXEDFILEINFO& info)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%d.%d.%d.%d", static_cast<int>(info.dwFileVersionMS >> 16),
                  static_cast<int>(info.dwFileVersionMS & 0xFFFF), static_cast<int>(info.dwFileVersionLS >> 16),
                  static_cast<int>(info.dwFileVersionLS & 0xFFFF));
    return text;
}

// The close button has an ID of its own rather than IDCANCEL, so its click is routed by hand to
// the same ending as Escape.
void CDlgAbout::OnCloseButton() { OnCancel(); }

void ShowAboutBox(CWnd* parent)
{
    CDlgAbout box(parent);
    // Blocks until the box closes, which lets it live on the stack; the result is dropped because
    // either button merely closes it.
    box.DoModal();
}
