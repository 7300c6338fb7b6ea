/*
 * Shows four values of the active NVR in one row and keeps them current. Refresh writes the values
 * into the controls and remembers their raw form in the m_last fields; CheckChanged, run by the
 * timer and by system information updates, compares the sources with those fields and calls
 * Refresh on a difference. The two must therefore cover the same values in the same form, or a
 * difference would never settle. Layout is separate: AlignLabels shifts the labels vertically
 * once, and Relayout shifts the whole row sideways when the window changes width.
 */
#include "CDlgNVRInfo.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "TLib/IPv4Text.h"
#include "TLib/assert_error.h"
#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"
#include "ui/dialog_template.h"

#include <algorithm>
#include <cstring>

namespace {

enum : int {
    kNameLabel = 1101,
    kSerialLabel = 1102,
    kAddressLabel = 1104,
    kVersionLabel = 1106,
    kName = 1107,
    kSerial = 1109,
    kAddress = 1111,
    kVersion = 1112,
};

const DialogItem kItems[] = {
    {kNameLabel, WC_STATICW, SS_RIGHT, {5, 10, 70, 32}},
    {kName, WC_STATICW, SS_LEFT, {75, 10, 225, 32}},
    {kSerialLabel, WC_STATICW, SS_RIGHT, {225, 10, 320, 32}},
    {kSerial, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {325, 11, 480, 31}},
    {kAddressLabel, WC_STATICW, SS_RIGHT, {480, 10, 565, 32}},
    {kAddress, WC_STATICW, SS_LEFT, {570, 10, 720, 32}},
    {kVersionLabel, WC_STATICW, SS_RIGHT, {720, 10, 790, 32}},
    {kVersion, WC_STATICW, SS_LEFT, {795, 10, 875, 32}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRInfo::IDD, WS_CHILD, 0, {880, 42}, L"", kItems}};

constexpr COLORREF kTextColour = RGB(76, 86, 108);
constexpr COLORREF kEditBackground = RGB(235, 236, 240);
constexpr int kLabelFont = 4;
constexpr int kValueFont = 20;

// Where a line of the control's font has its baseline in its rectangle `rect`, placed as DrawText
// places a line with `format`.
int BaselineOf(CWnd& control, const RECT& rect, UINT format)
{
    // Example with a rectangle from 10 to 32, a line height of 16 and an ascent of 13: centred
    // gives 10 + (22 - 16) / 2 + 13 = 26, bottom gives 32 - 16 + 13 = 29, and top gives 10 + 13 =
    // 23.
    TEXTMETRICW metrics{};
    CDC* dc = control.GetDC();
    if (dc == nullptr)
        return rect.top;
    // A DC from GetDC does not carry the control's font, so the font is selected before measuring;
    // the old one goes back in before the DC is released.
    const HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), control.GetFont());
    ::GetTextMetricsW(dc->GetSafeHdc(), &metrics);
    ::SelectObject(dc->GetSafeHdc(), old);
    control.ReleaseDC(dc);
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        return rect.top + (rect.bottom - rect.top - metrics.tmHeight) / 2 + metrics.tmAscent;
    if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        return rect.bottom - metrics.tmHeight + metrics.tmAscent;
    return rect.top + metrics.tmAscent;
}

// A text up to its first NUL.
std::string UpToNul(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRInfo, CDialogChild)
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgNVRInfo::CDlgNVRInfo(CWnd* parent) : CDialogChild(IDD, parent)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRSetActiveSink>(this);
    hub.Advise<CNVRActiveSink>(this);
    hub.Advise<CNVRUpdateSystemInfoSink>(this);
}

CDlgNVRInfo::~CDlgNVRInfo()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRSetActiveSink>(this);
    hub.Unadvise<CNVRActiveSink>(this);
    hub.Unadvise<CNVRUpdateSystemInfoSink>(this);
    // The dialog owns the brush: OnCtlColor hands out the handle but Windows does not delete it.
    if (m_editBrush != nullptr)
        ::DeleteObject(m_editBrush);
}

void CDlgNVRInfo::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kSerialLabel, m_serialLabel);
    DDX_Control(dx, kSerial, m_serial);
    DDX_Control(dx, kVersionLabel, m_versionLabel);
    DDX_Control(dx, kVersion, m_version);
    DDX_Control(dx, kNameLabel, m_nameLabel);
    DDX_Control(dx, kName, m_name);
    DDX_Control(dx, kAddressLabel, m_addressLabel);
    DDX_Control(dx, kAddress, m_address);
}

// The order matters: fonts and text formats are set before AlignLabels measures them, and
// m_lastClient is taken before the first Relayout can use it. The first Refresh fills the row
// without waiting for the timer.
BOOL CDlgNVRInfo::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    for (CTsStaticText* label : {&m_serialLabel, &m_versionLabel, &m_nameLabel, &m_addressLabel}) {
        SkinStatic(label);
        ApplyCtrlFont(label, kLabelFont);
        label->SetTextColor(kTextColour);
        // Centred on the row as the values are, a line in either face keeps room about it for
        // the glyphs that reach past the face's line.
        label->SetText(label->GetText(), DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    for (CTsStaticText* value : {&m_version, &m_name, &m_address}) {
        SkinStatic(value);
        ApplyCtrlFont(value, kValueFont);
    }
    ApplyCtrlRect(&m_serial);
    ApplyCtrlFont(&m_serial, kValueFont);
    AlignLabels();
    m_editBrush = ::CreateSolidBrush(kEditBackground);
    m_lastClient = GetClientArea();
    Refresh();
    SetTimer(kCheckTimer, kCheckPeriodMs, nullptr);
    return TRUE;
}

// The labels are in a larger face than their values: each label is moved onto its value's
// baseline, so that a label and its value read as one line. An edit centres its line as
// DrawText does.
void CDlgNVRInfo::AlignLabels()
{
    struct Row {
        CTsStaticText* label;
        CWnd* value;
        UINT format;
    };
    const Row rows[] = {{&m_nameLabel, &m_name, m_name.GetFormat()},
                        {&m_serialLabel, &m_serial, DT_SINGLELINE | DT_VCENTER},
                        {&m_addressLabel, &m_address, m_address.GetFormat()},
                        {&m_versionLabel, &m_version, m_version.GetFormat()}};
    // The shift is the value's baseline minus the label's: with 26 for the value and 28 for the
    // label, the label moves by -2, two pixels up. The values themselves stay in place.
    for (const Row& row : rows)
        OffsetChild(row.label, 0, BaselineOf(*row.value, GetChildRect(row.value), row.format) -
                                      BaselineOf(*row.label, GetChildRect(row.label), row.label->GetFormat()));
}

void CDlgNVRInfo::Refresh()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    // Without an access mode or an active NVR the row keeps what it showed last.
    if (hub.AccessMode == 0 || hub.ActiveNVR == nullptr)
        return;
    const NVRSystemAbility* pAbility = &hub.NVRAbility;
    if (pAbility == nullptr)
        AssertFail("pAbility", "DlgNVRInfo", __LINE__);
    CNVRCmdIntra* active = hub.ActiveNVR;
    // A copy, so that the serial can be replaced in it before it is handed back with SetRecord.
    NVRRecord record = *active->GetRecord();
    m_lastVersion = pAbility->DeviceCode;
    // The block may still describe the NVR chosen before: its serial belongs to that one.
    if (!pAbility->SerialNumber.empty() && pAbility->Source == static_cast<const CNVRCmdBase*>(active)) {
        // The field is cleared first so that a serial shorter than the old one leaves none of its
        // bytes behind; std::min keeps a longer one from running past the field.
        std::memset(record.Serial, 0, sizeof record.Serial);
        std::memcpy(record.Serial, pAbility->SerialNumber.data(),
                    std::min(pAbility->SerialNumber.size(), sizeof record.Serial));
        active->SetRecord(record);
    }
    // Kept at the full width of the field, NULs included, because CheckChanged compares at that
    // width; the text is cut at the first NUL just for display.
    m_lastSerial.assign(reinterpret_cast<const char*>(record.Serial), sizeof record.Serial);
    m_serial.SetWindowText(platform::ShownNameText(platform::DecodeCodePage(CP_ACP, UpToNul(m_lastSerial))).c_str());

    m_lastName.assign(reinterpret_cast<const char*>(record.Name), sizeof record.Name);
    m_name.SetText(platform::ShownNameText(UpToNul(m_lastName)), 0);
    m_name.SetTextColor(kTextColour);

    // The address is put together from two sources, the IP from the record and the port from the
    // system information, so CheckChanged watches both.
    m_lastIP = record.IP;
    m_lastPort = pAbility->MediaPort;
    m_address.SetText(IPToText(m_lastIP) + L":" + std::to_wstring(m_lastPort), 0);
    m_address.SetTextColor(kTextColour);

    m_version.SetText(platform::ShownNameText(platform::DecodeCodePage(CP_ACP, UpToNul(m_lastVersion))), 0);
    m_version.SetTextColor(kTextColour);
    Invalidate(FALSE);
}

void CDlgNVRInfo::CheckChanged()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (hub.AccessMode == 0 || hub.ActiveNVR == nullptr)
        return;
    const NVRRecord* record = hub.ActiveNVR->GetRecord();
    const std::string name(reinterpret_cast<const char*>(record->Name), sizeof record->Name);
    // Padded with NULs, or cut, to the field's width to match how Refresh stored it. In a field of
    // 16 bytes a serial of 5 characters gets 11 NULs; without them it would differ from
    // m_lastSerial at every check.
    std::string serial = hub.NVRAbility.SerialNumber;
    serial.resize(sizeof record->Serial, '\0');
    // Uses the same conditions under which Refresh adopts the reported serial. If another NVR's
    // serial counted as a change, Refresh would not take it and the row would be redrawn at every
    // tick.
    const bool serialChanged = !hub.NVRAbility.SerialNumber.empty() && serial != m_lastSerial &&
                               hub.NVRAbility.Source == static_cast<const CNVRCmdBase*>(hub.ActiveNVR);
    if (name != m_lastName || record->IP != m_lastIP || hub.NVRAbility.MediaPort != m_lastPort ||
        hub.NVRAbility.DeviceCode != m_lastVersion || serialChanged)
        Refresh();
}

void CDlgNVRInfo::OnTimer(UINT_PTR id)
{
    if (id == kCheckTimer)
        CheckChanged();
}

// Goes through the comparison, so a report that changes nothing causes no redraw.
void CDlgNVRInfo::OnUpdateSystemInfo() { CheckChanged(); }

// Refreshes without comparing first, but just when AccessMode is exactly 1, whereas Refresh itself
// turns away only 0.
void CDlgNVRInfo::OnActive()
{
    if (IsValidWindow(this) && CNVRCommand::Instance().AccessMode == 1)
        Refresh();
}

void CDlgNVRInfo::OnSetActive()
{
    // Visible on any page other than 0.
    if (IsValidWindow(this))
        ShowWindow(CNVRCommand::Instance().ActivePage != 0 ? SW_SHOW : SW_HIDE);
}

HBRUSH CDlgNVRInfo::OnCtlColor(CDC* dc, CWnd* window, UINT kind)
{
    // Told apart by control id and not by `kind`, since a read-only edit asks for its colours as a
    // static control does. The transparent mode lets the brush show behind the text.
    if (window != nullptr && window->GetDlgCtrlID() == kSerial && m_editBrush != nullptr) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(kTextColour);
        return m_editBrush;
    }
    return CDialogChild::OnCtlColor(dc, window, kind);
}

void CDlgNVRInfo::OnSize(UINT type, int cx, int cy)
{
    CDialogBase::OnSize(type, cx, cy);
    // Sizes that arrive before OnInitDialog has stored m_lastClient are ignored, as there is no
    // earlier width to measure from; so are those of a minimized window.
    if (IsValidWindow(this) && !IsIconic() && !IsRectEmpty(&m_lastClient))
        Relayout();
}

void CDlgNVRInfo::Relayout()
{
    const RECT client = GetClientArea();
    // Half of the change in width keeps the row centred: from 880 to 1000 the children move 60 to
    // the right, and back to 880 they move 60 to the left.
    const int dx = ((client.right - client.left) - (m_lastClient.right - m_lastClient.left)) / 2;
    for (CWnd* child : {static_cast<CWnd*>(&m_serialLabel), static_cast<CWnd*>(&m_serial),
                        static_cast<CWnd*>(&m_versionLabel), static_cast<CWnd*>(&m_version),
                        static_cast<CWnd*>(&m_nameLabel), static_cast<CWnd*>(&m_name),
                        static_cast<CWnd*>(&m_addressLabel), static_cast<CWnd*>(&m_address)})
        OffsetChild(child, dx, 0);
    // The next shift is measured from this size, not from the one at creation.
    m_lastClient = client;
}
