#pragma once
// The log export popup (dialog 194): fetches every page of a log search from the active NVR
// and writes it, page by page as the pages arrive, into a workbook or, when no workbook can be
// made and the operator agrees, a text file; shows the progress. Cancel ends it at once,
// keeping what was written. The file takes the chosen name only as the export ends, whole:
// until then, and when it cannot be saved, the earlier file stays as it was.

#include "CDialogPopup.h"
#include "CLogExport.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"
#include "LogCodecs.h"
#include "NVRCommandSinks.h"
#include "ui/CProgressCtrl.h"

#include <cstdint>
#include <string>

class CDlgLogExport : public CDialogPopup, public CNVRCommandSink {
public:
    enum { IDD = 194 };

    explicit CDlgLogExport(CWnd* parent);
    ~CDlgLogExport() override;

    // The search to export and the chosen file (file-system bytes); before DoModal.
    void SetQuery(const std::string& startDay, const std::string& endDay, const std::string& sourceID,
                  uint32_t typeFilter, uint32_t eventFilter, uint32_t sourceFilter, const std::string& path);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void OnCommandReply() override;

    // Tests follow the export as the operator sees it.
    CProgressCtrl& Progress() { return m_progress; }
    CTsStaticText& Label() { return m_label; }
    uint32_t CurrentPage() const { return m_currentPage; }
    // The file being written: the chosen name with ".xlsx" or ".txt".
    const std::string& OutputPath() const { return m_outputPath; }
    // IDOK or IDCANCEL once the export has ended; 0 before.
    int Result() const { return m_result; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;

private:
    bool PrepareOutput();
    void QueryPage(uint32_t page);
    void WriteRecords(const QueryLogReply& reply);
    void ShowProgress();
    void Finish(int result);
    void ReportUnwritable();
    // The file that could not be written or saved, and why.
    void TellUnsaved();

    CTsStaticText m_label;
    CProgressCtrl m_progress;
    CTsButtonST m_cancel;

    uint16_t m_transactionID = 0;
    std::string m_startDay;
    std::string m_endDay;
    std::string m_sourceID;
    uint32_t m_typeFilter = 0;
    uint32_t m_eventFilter = 0;
    uint32_t m_sourceFilter = 0;
    std::string m_path;
    std::string m_outputPath;
    CLogExport m_writer;
    uint32_t m_currentPage = 1;
    uint32_t m_totalRecords = 0;
    int m_result = 0;
};
