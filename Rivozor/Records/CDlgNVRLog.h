#pragma once
// The log tab page of the main window (dialog 193): the active NVR's log entries of a range of
// days, filtered by type, event, source and source id, 150 a page; the days the NVR keeps its
// log; the export of the last search. The object outlives a rebuild of the main windows; its
// window is made again when the tab is shown next.

#include "CDialogChild.h"
#include "CListCtrlEx.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "LogCodecs.h"
#include "CNVRCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class CDlgNVRLog : public CDialogChild, public CNVRCommandSink {
public:
    enum { IDD = 193 };
    static constexpr uint32_t kPageSize = kLogPageSize;

    CDlgNVRLog();
    ~CDlgNVRLog() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnCommandReply() override;

    // Tests reach the controls as a user would.
    CListCtrlEx& LogList() { return m_list; }
    CTsWComboBox& PageBox() { return m_pageBox; }
    CTsWComboBox& StartBox() { return m_startDay; }
    CTsWComboBox& EndBox() { return m_endDay; }
    CTsWComboBox& TypeBox() { return m_type; }
    CTsWComboBox& EventBox() { return m_event; }
    CTsEditBase& SourceIDBox() { return m_sourceID; }
    CTsEditBase& ReserveBox() { return m_reserve; }
    CTsStaticText& TotalLabel() { return m_total; }
    uint32_t TotalRecords() const { return m_totalRecords; }
    uint32_t CurrentPage() const { return m_currentPage; }
    uint32_t PageCount() const { return (m_totalRecords + kPageSize - 1) / kPageSize; }
    bool Busy() const { return m_queryID != 0 || m_daysID != 0; }

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnTypeChanged();
    afx_msg void OnSearch() { StartQuery(); }
    afx_msg void OnExport();
    afx_msg void OnPageFirst();
    afx_msg void OnPagePrev();
    afx_msg void OnPageNext();
    afx_msg void OnPageLast();
    afx_msg void OnPageSelected();
    afx_msg void OnSetReserveDays();

    DECLARE_MESSAGE_MAP()

private:
    void InitControls();
    void ResetFilters();
    void FillEventBox(uint32_t type);
    void RequestLogDays();
    void RequestReserveDays();
    void FillDateBoxes();
    void StartQuery();
    void QueryPage(uint32_t page);
    void AddLogRows(const QueryLogReply& reply);
    void UpdatePaging();
    void FillPageBox();
    void ShowReserveDays();
    void OnPageText(const std::wstring& text);
    void OnReply(const NVRLastReply& reply, bool last);
    void Balloon(CWnd& ctrl, const std::wstring& text) { ShowCtrlBalloon(&ctrl, text, true, 0); }

    CTsStaticText m_labels[7];
    CTsWComboBox m_startDay;
    CTsWComboBox m_endDay;
    CTsWComboBox m_type;
    CTsWComboBox m_event;
    CTsWComboBox m_source;
    CTsEditBase m_sourceID;
    CTsButtonST m_search;
    CListCtrlEx m_list;
    CTsButtonST m_first;
    CTsButtonST m_prev;
    CTsButtonST m_next;
    CTsButtonST m_last;
    CTsWComboBox m_pageBox;
    CTsStaticText m_total;
    CTsButtonST m_export;
    CTsEditBase m_reserve;
    CTsButtonST m_set;

    uint16_t m_queryID = 0;
    uint16_t m_daysID = 0;
    std::vector<std::string> m_logDays;
    uint32_t m_totalRecords = 0;
    uint32_t m_currentPage = 1;
    uint32_t m_reserveDays = 0;
    uint32_t m_typeFilter = 0;
    uint32_t m_eventFilter = 0;
    uint32_t m_sourceFilter = 0;
    std::string m_startDayText;
    std::string m_endDayText;
    std::string m_sourceIDText;
};
