/*
 * Lets the operator paint one camera's week, a cell for each hour, and hands it back as schedule
 * bytes. Choosing a mode or a trigger writes nothing to the schedule; it only sets m_paintValue,
 * the value the grid paints with. The caller must call SetCamera and fill m_schedule before
 * DoModal, because OnInitDialog reads both: the lock for the event radio and the bytes for the
 * cells. OnOK turns the cells back into bytes, while OnCancel leaves m_schedule as the caller
 * filled it.
 */
#include "CDlgNVRCameraRecordSchedule.h"

#include "CNVRCameraList.h"
#include "ui/dialog_template.h"

namespace {

using Dlg = CDlgNVRCameraRecordSchedule;

// The three modes are one choice, one stop, made one after another as a group; the event's
// triggers, which the chosen mode opens, come after it.
const DialogItem kItems[] = {
    {Dlg::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {832, 5, 852, 25}},
    {Dlg::kGrid, WC_STATICW, SS_LEFT | WS_TABSTOP, {10, 40, 650, 440}},
    {Dlg::kNormal, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {665, 50, 850, 72}},
    {Dlg::kEvent, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_TABSTOP, {665, 80, 850, 102}},
    {Dlg::kNone, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_TABSTOP, {665, 218, 850, 240}},
    {Dlg::kZone1, WC_BUTTONW, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, {685, 110, 850, 132}},
    {Dlg::kZone2, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {685, 136, 850, 158}},
    {Dlg::kZone3, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {685, 162, 850, 184}},
    {Dlg::kDigitalInput, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {685, 188, 850, 210}},
    {Dlg::kOk, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {665, 414, 745, 440}},
    {Dlg::kCancel, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {765, 414, 845, 440}},
};
const DialogTemplateRegistration kRegistration{{Dlg::IDD, WS_POPUP, 0, {860, 460}, L"", kItems}};

bool IsOnvif(uint8_t kind) { return kind == 16 || kind == 32; }

}  // namespace

// The four trigger boxes share OnEvent with the event radio, so a click on one of them rebuilds
// the paint value from all four.
BEGIN_MESSAGE_MAP(CDlgNVRCameraRecordSchedule, CDialogPopup)
    ON_BN_CLICKED(Dlg::kOk, &CDlgNVRCameraRecordSchedule::OnOK)
    ON_BN_CLICKED(Dlg::kClose, &CDlgNVRCameraRecordSchedule::OnCancel)
    ON_BN_CLICKED(Dlg::kCancel, &CDlgNVRCameraRecordSchedule::OnCancel)
    ON_BN_CLICKED(Dlg::kNormal, &CDlgNVRCameraRecordSchedule::OnNormal)
    ON_BN_CLICKED(Dlg::kEvent, &CDlgNVRCameraRecordSchedule::OnEvent)
    ON_BN_CLICKED(Dlg::kZone1, &CDlgNVRCameraRecordSchedule::OnEvent)
    ON_BN_CLICKED(Dlg::kZone2, &CDlgNVRCameraRecordSchedule::OnEvent)
    ON_BN_CLICKED(Dlg::kZone3, &CDlgNVRCameraRecordSchedule::OnEvent)
    ON_BN_CLICKED(Dlg::kDigitalInput, &CDlgNVRCameraRecordSchedule::OnEvent)
    ON_BN_CLICKED(Dlg::kNone, &CDlgNVRCameraRecordSchedule::OnNone)
END_MESSAGE_MAP()

CDlgNVRCameraRecordSchedule::CDlgNVRCameraRecordSchedule(CWnd* parent) : CDialogPopup(IDD, parent) {}

CDlgNVRCameraRecordSchedule::~CDlgNVRCameraRecordSchedule() = default;

void CDlgNVRCameraRecordSchedule::SetCamera(uint32_t cameraID)
{
    if (cameraID == 0)
        return;
    // The record is believed only if it carries the id that was asked for; another id means the
    // model holds no such camera.
    const NVRCameraRecord camera = CNVRCameraList::Instance().GetCameraById(cameraID);
    m_eventLock = camera.ulCameraIDFromNVR == cameraID && IsOnvif(camera.Kind);
}

void CDlgNVRCameraRecordSchedule::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kClose, m_close);
    DDX_Control(dx, kOk, m_ok);
    DDX_Control(dx, kCancel, m_cancel);
    DDX_Control(dx, kGrid, m_grid);
    DDX_Control(dx, kZone1, m_zone1);
    DDX_Control(dx, kZone2, m_zone2);
    DDX_Control(dx, kZone3, m_zone3);
    DDX_Control(dx, kDigitalInput, m_digitalInput);
    DDX_Control(dx, kNormal, m_normal);
    DDX_Control(dx, kEvent, m_event);
    DDX_Control(dx, kNone, m_none);
}

BOOL CDlgNVRCameraRecordSchedule::OnInitDialog()
{
    // The base call goes first: it leads to DoDataExchange, which ties the members to the controls
    // that the lines below skin and set.
    CDialogPopup::OnInitDialog();
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_ok, 4, 1);
    SkinButton(&m_cancel, 4, 1);
    for (CExRadio* radio : {&m_normal, &m_event, &m_none})
        SkinRadio(radio, 4, 2);
    for (CExCheckBox* box : {&m_zone1, &m_zone2, &m_zone3, &m_digitalInput})
        SkinCheckBox(box, 4, 2);
    SkinGenericCtrl(&m_grid);
    // Starts in continuous mode. OnNormal also disables the event radio when m_eventLock is set,
    // so SetCamera has no effect on that radio if it is called after this point.
    OnNormal();
    // The schedule is one flat array, day after day: day 2, hour 5 sits at 2 * kScheduleHours + 5.
    // OnOK must use the same index.
    for (int day = 0; day < kScheduleDays; ++day)
        for (int hour = 0; hour < kScheduleHours; ++hour)
            m_grid.SetCell(day, hour, ScheduleByteToCell(m_schedule[static_cast<size_t>(day * kScheduleHours + hour)]));
    m_grid.Invalidate();
    // The first mode, not the caption's close button before it, has the focus.
    m_normal.SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first tab stop.
    return FALSE;
}

void CDlgNVRCameraRecordSchedule::SetRadios(int chosen)
{
    m_normal.SetCheck(chosen == kNormal ? BST_CHECKED : BST_UNCHECKED);
    m_event.SetCheck(chosen == kEvent ? BST_CHECKED : BST_UNCHECKED);
    m_none.SetCheck(chosen == kNone ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgNVRCameraRecordSchedule::EnableTriggers(bool enable)
{
    for (CExCheckBox* box : {&m_zone1, &m_zone2, &m_zone3, &m_digitalInput})
        box->EnableWindow(enable ? TRUE : FALSE);
}

void CDlgNVRCameraRecordSchedule::OnNormal()
{
    SetRadios(kNormal);
    EnableTriggers(false);
    m_event.EnableWindow(m_eventLock ? FALSE : TRUE);
    m_grid.m_paintValue = kCellContinuous;
}

void CDlgNVRCameraRecordSchedule::OnEvent()
{
    // The event radio stays disabled for an ONVIF camera, so only a stray click gets here.
    if (m_eventLock)
        return;
    SetRadios(kEvent);
    EnableTriggers(true);
    // One bit for each trigger: zone 1 with the digital input gives 1 | 8 = 9. These are cell
    // bits, not the policy flags of the record page, where zone 1 is 0x02.
    int value = 0;
    if (m_zone1.GetCheck() == BST_CHECKED)
        value |= 1;
    if (m_zone2.GetCheck() == BST_CHECKED)
        value |= 2;
    if (m_zone3.GetCheck() == BST_CHECKED)
        value |= 4;
    if (m_digitalInput.GetCheck() == BST_CHECKED)
        value |= 8;
    m_grid.m_paintValue = value;
}

void CDlgNVRCameraRecordSchedule::OnNone()
{
    SetRadios(kNone);
    EnableTriggers(false);
    m_grid.m_paintValue = 0;
}

// The cells are copied before CDialog::OnOK ends the dialog, so the caller finds the finished
// schedule once DoModal returns IDOK.
void CDlgNVRCameraRecordSchedule::OnOK()
{
    for (int day = 0; day < kScheduleDays; ++day)
        for (int hour = 0; hour < kScheduleHours; ++hour)
            m_schedule[static_cast<size_t>(day * kScheduleHours + hour)] = CellToScheduleByte(m_grid.GetCell(day, hour));
    CDialog::OnOK();
}

void CDlgNVRCameraRecordSchedule::OnCancel() { CDialog::OnCancel(); }
