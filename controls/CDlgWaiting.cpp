#include "CDlgWaiting.h"

#include "LangText.h"
#include "textkeys/LangKeys.h"

namespace {

CDlgWaiting* g_box = nullptr;
std::uint8_t g_state = 0;

// Places as in the skin layout, so the box keeps its look without a skin. Cancel, the one thing
// to work while the window beneath waits disabled, opens with the focus: Space or Enter on it asks
// to stop as a click does (Enter and Escape elsewhere still leave the box alone).
const DialogItem kItems[] = {
    {CDlgWaiting::kMessage, WC_STATICW, SS_CENTER, {20, 45, 280, 67}},
    {CDlgWaiting::kLabel, WC_STATICW, SS_CENTER, {20, 70, 280, 92}},
    {CDlgWaiting::kCancel, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {110, 100, 190, 126}, false, L"Cancel"},
};
const DialogTemplateRegistration kRegistration{{CDlgWaiting::IDD, WS_POPUP, 0, {300, 140}, L"", kItems}};

} // namespace

BEGIN_MESSAGE_MAP(CDlgWaiting, CDialogPopup)
    ON_BN_CLICKED(CDlgWaiting::kCancel, &CDlgWaiting::OnCancelButton)
END_MESSAGE_MAP()

CDlgWaiting::CDlgWaiting(const std::wstring& title, const std::wstring& message, CWnd* parent)
    : CDialogPopup(IDD, parent)
    , m_message(message)
    , m_title(title)
{
}

void CDlgWaiting::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kLabel, m_label);
    DDX_Control(dx, kMessage, m_messageCtrl);
    DDX_Control(dx, kCancel, m_cancel);
}

BOOL CDlgWaiting::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinButton(&m_cancel, 4, 1);
    SkinStatic(&m_label);
    SkinStatic(&m_messageCtrl);
    m_messageCtrl.SetText(m_message, 0);
    m_label.SetText(GetLangText(IDS_WAITTING), 0);
    for (CTsStaticText* label : {&m_messageCtrl, &m_label}) {
        label->SetTextColor(0xFFFFFF);
        label->SetText(label->GetText(), DT_CENTER);
    }
    SetRoundRegion(10, 10, 0);
    return TRUE;
}

void CDlgWaiting::OnCancelButton() { g_state = 3; }

void CDlgWaiting::PostNcDestroy()
{
    CDialogPopup::PostNcDestroy();
    if (g_box != this)
        return;
    g_box = nullptr;
    g_state = 0;
    delete this;
}

void ShowWaitingBox(const std::wstring& title, const std::wstring& message, CWnd* parent)
{
    if (g_box != nullptr || !IsValidWindow(parent))
        return;
    auto* box = new CDlgWaiting(title, message, nullptr);
    if (!box->Create(CDlgWaiting::IDD, parent)) {
        delete box;
        return;
    }
    g_box = box;
    box->CenterWindow();
    box->ShowWindow(SW_SHOW);
    g_state = 1;
}

void CloseWaitingBox()
{
    if (g_box == nullptr || !IsValidWindow(g_box))
        return;
    CDlgWaiting* box = g_box;
    g_box = nullptr;
    box->DestroyWindow();
    delete box;
    g_state = 0;
}

std::uint8_t GetWaitingState() { return g_state; }

void SetWaitingState(std::uint8_t state) { g_state = state; }

CDlgWaiting* GetWaitingBox() { return g_box; }
