#include "CDlgLogExport.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "LangText.h"
#include "LogExportFields.h"
#include "UnsavedFile.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <cmath>
#include <cstring>

namespace {

enum : int { kLabel = 1419, kProgress = 1417 };

// Cancel is a tab stop and so opens with the focus: Space, Enter or Escape stops the export.
const DialogItem kItems[] = {
    {kLabel, WC_STATICW, SS_CENTER, {20, 45, 340, 67}},
    {kProgress, PROGRESS_CLASSW, WS_BORDER, {20, 75, 340, 95}},
    {IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {140, 110, 220, 136}},
};
const DialogTemplateRegistration kRegistration{{CDlgLogExport::IDD, WS_POPUP, 0, {360, 150}, L"", kItems}};

constexpr int kHeaderWidths[] = {10, 10, 10, 80, 10};
constexpr uint32_t kPageSize = kLogPageSize;

}  // namespace

CDlgLogExport::CDlgLogExport(CWnd* parent) : CDialogPopup(IDD, parent)
{
    CNVRCommand::Instance().Advise<CNVRCommandSink>(this);
}

CDlgLogExport::~CDlgLogExport()
{
    CNVRCommand::Instance().Unadvise<CNVRCommandSink>(this);
}

void CDlgLogExport::SetQuery(const std::string& startDay, const std::string& endDay, const std::string& sourceID,
                             uint32_t typeFilter, uint32_t eventFilter, uint32_t sourceFilter, const std::string& path)
{
    m_startDay = startDay;
    m_endDay = endDay;
    m_sourceID = sourceID;
    m_typeFilter = typeFilter;
    m_eventFilter = eventFilter;
    m_sourceFilter = sourceFilter;
    m_path = path;
}

void CDlgLogExport::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kLabel, m_label);
    DDX_Control(dx, kProgress, m_progress);
    DDX_Control(dx, IDCANCEL, m_cancel);
}

BOOL CDlgLogExport::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinStatic(&m_label);
    SkinButton(&m_cancel, 4, 1);
    SkinGenericCtrl(&m_progress);
    m_progress.SetStep(1);
    if (PrepareOutput())
        QueryPage(1);
    return TRUE;
}

bool CDlgLogExport::PrepareOutput()
{
    m_outputPath = ReplaceExtension(m_path, ".xlsx");
    switch (m_writer.OpenExcel(m_outputPath)) {
    case CLogExport::OpenResult::Opened: {
        const std::vector<std::string> header = LogExportHeader();
        for (int column = 0; column < 5; ++column)
            m_writer.SetHeaderCell(column, header[column], kHeaderWidths[column]);
        return true;
    }
    case CLogExport::OpenResult::NoFile: ReportUnwritable(); return false;
    case CLogExport::OpenResult::NoWorkbook: break;
    }
    if (ShowMessageTitled(GetLangText(IDS_LOG_INITEXCELERR), GetLangText(IDS_REMARK), 1) != IDOK) {
        Finish(IDCANCEL);
        return false;
    }
    m_outputPath = ReplaceExtension(m_path, ".txt");
    if (!m_writer.OpenText(m_outputPath)) {
        ReportUnwritable();
        return false;
    }
    m_writer.WriteTextRow(LogExportHeader());
    return true;
}

// A file that cannot be written ends the export before anything is fetched.
void CDlgLogExport::ReportUnwritable()
{
    TellUnsaved();
    Finish(IDCANCEL);
}

void CDlgLogExport::TellUnsaved()
{
    ShowMessageTitled(TellUnsavedFile(IDS_FILE_NOT_SAVED, m_outputPath, m_writer.Error(), m_writer.FailedFolder()),
                      GetLangText(IDS_REMARK), 0);
}

void CDlgLogExport::QueryPage(uint32_t page)
{
    m_currentPage = page;
    if (m_startDay.size() != 8 || m_endDay.size() != 8 || m_sourceID.size() > kLogSourceIDMax) {
        ShowCtrlBalloon(&m_progress, GetLangText(IDS_QUERY_ERROR), true, 0);
        return;
    }
    QueryLogRequest request{};
    request.First = (page - 1) * kPageSize;
    request.Count = kPageSize;
    std::memcpy(request.From.Text, m_startDay.data(), 8);
    std::memcpy(request.To.Text, m_endDay.data(), 8);
    request.TypeFilter = m_typeFilter;
    request.EventFilter = m_eventFilter;
    request.SourceFilter = m_sourceFilter;
    request.SourceIDLength = static_cast<uint32_t>(m_sourceID.size());
    request.SourceID = reinterpret_cast<const uint8_t*>(m_sourceID.data());
    CNVRCmdIntra* active = CNVRCommand::Instance().ActiveNVR;
    m_transactionID = active != nullptr ? active->SendCmd(106, &request, AUTO) : 0;
    if (m_transactionID == 0)
        ShowCtrlBalloon(&m_progress, GetLangText(IDS_QUERY_ERROR), true, 0);
}

void CDlgLogExport::OnCommandReply()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply reply = hub.LastReply;
    if (!IsValidWindow(this) || hub.ActiveNVR == nullptr ||
        reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) || m_transactionID == 0 ||
        reply.TransactionID != m_transactionID || reply.RequestCommandID != 106)
        return;
    if (reply.ReplyCommandID != 107) {
        ShowCtrlBalloon(&m_progress, GetLangText(IDS_NO_RESPOND), true, 0);
        return;
    }
    if (reply.Reply == nullptr) {
        ShowCtrlBalloon(&m_progress, GetLangText(IDS_RESPOND_FORMAT_ERROR), true, 0);
        return;
    }
    const auto& page = *static_cast<const QueryLogReply*>(reply.Reply);
    if (page.Result != 0) {
        ShowCtrlBalloon(&m_progress, GetLangText(IDS_RESPOND_RESULT_ERROR), true, 0);
        return;
    }
    WriteRecords(page);
    // The rows still to come could not be saved either: the export ends as soon as it cannot
    // be saved whole (its temporary folder full), not after every page was asked for.
    if (!m_writer.CanSave()) {
        Finish(IDCANCEL);
        return;
    }
    if (reply.SegmentIndex != reply.SegmentTotal)
        return;
    m_transactionID = 0;
    ShowProgress();
    const uint32_t pages = (m_totalRecords + kPageSize - 1) / kPageSize;
    if (m_currentPage < pages)
        QueryPage(m_currentPage + 1);
    else
        Finish(IDOK);
}

// A cell the workbook refuses is kept by the writer, whose save then fails, said as the export
// ends after the page.
void CDlgLogExport::WriteRecords(const QueryLogReply& reply)
{
    m_totalRecords = reply.Total;
    for (uint32_t i = 0; i < reply.Count; ++i) {
        const std::vector<std::string> fields = LogExportFields(reply.Entries[i]);
        if (m_writer.GetMode() == CLogExport::kText) {
            m_writer.WriteTextRow(fields);
        } else if (m_writer.GetMode() == CLogExport::kWorkbook) {
            const int row = m_writer.GetRowCount();
            m_writer.AddRow(row, fields[0]);
            for (int column = 1; column < 5; ++column)
                m_writer.SetCell(row, column, fields[static_cast<std::size_t>(column)]);
        }
    }
}

void CDlgLogExport::ShowProgress()
{
    const uint32_t pages = (m_totalRecords + kPageSize - 1) / kPageSize;
    m_progress.SetRange32(0, static_cast<int>(pages));
    m_progress.SetPos(static_cast<int>(m_currentPage));
    const int percent = pages == 0 ? 100 : static_cast<int>(std::ceil(m_currentPage * 100.0 / pages));
    m_label.SetText(std::to_wstring(percent) + L"%", 0);
    m_label.Invalidate(TRUE);
}

void CDlgLogExport::OnCancel()
{
    // An NVR that stopped answering would otherwise hold the popup open for good.
    Finish(IDCANCEL);
}

// The export ends here, after its last page or by Cancel: what was written takes the chosen
// file's place now, whole, or, when it cannot be saved, the earlier file stays as it was.
void CDlgLogExport::Finish(int result)
{
    m_transactionID = 0;
    bool written = true;
    if (m_writer.GetMode() == CLogExport::kText)
        written = m_writer.CloseText();
    else if (m_writer.GetMode() == CLogExport::kWorkbook)
        written = m_writer.SaveExcel() && m_writer.CloseExcel();
    if (!written) {
        TellUnsaved();
        result = IDCANCEL;
    }
    m_result = result;
    EndDialog(result);
}

// The window gone without the export's end (the program ending takes every window): nothing
// was committed, so nothing is left beside the earlier file.
void CDlgLogExport::PostNcDestroy()
{
    m_writer.Discard();
    CDialogPopup::PostNcDestroy();
}
