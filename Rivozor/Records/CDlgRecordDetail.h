#pragma once
// The configuration page of page type 8 (dialog 186): a camera's record state and the hours it
// has recorded, day by day in the record chart, 15 days a page; a range of hours or days chosen
// in the chart is deleted on the NVR after the operator confirms it.

#include "CDialogChild.h"
#include "CNVRCommand.h"
#include "CNVRUpdateCameraListSink.h"
#include "CRecordDetailCtrl.h"
#include "CToolTipTreeCtrl.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class CDlgRecordDetail : public CDialogChild,
                         public CNVRSetActiveSink,
                         public CNVRCommandSink,
                         public CNVRUpdateCameraListSink {
public:
    enum { IDD = 186 };
    enum : int {
        kTreeLabel = 1117,
        kTree = 1253,
        kSearchLabel = 1314,
        kSearch = 1315,
        kNote = 1316,
        kChart = 1247,
        kPrevious = 1312,
        kPageBox = 1317,
        kNext = 1313,
        kStateLabel = 1320,
        kState = 1321,
    };

    explicit CDlgRecordDetail(CWnd* parent = nullptr);
    ~CDlgRecordDetail() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnSetActive() override;
    void OnCommandReply() override;
    void OnUpdateCameraList(uint32_t flags) override;

    void OnNextPage();
    void OnPreviousPage();

    static std::wstring GetRecordStateText(uint32_t state);
    static COLORREF GetRecordStateColor(uint32_t state);
    // Hour codes yyyymmddhh of the first and last hour of a chart range; false when the range
    // is not one the page can delete. Whole days stop at the last day present.
    bool ComputeDeleteRange(uint32_t day, int start, int count, uint64_t& first, uint64_t& last) const;
    static std::optional<uint32_t> ParseDayText(std::string_view text);

    CToolTipTreeCtrl& Tree() { return m_tree; }
    CRecordDetailCtrl& Chart() { return m_chart; }
    CTsStaticText& StateText() { return m_state; }
    CTsEditBase& PageBox() { return m_pageBox; }
    CTsEditBase& SearchBox() { return m_search; }
    const std::map<uint32_t, uint32_t>& Days() const { return m_days; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnChartSelection(WPARAM wparam, LPARAM lparam);
    afx_msg void OnEditFocus();
    DECLARE_MESSAGE_MAP()

private:
    struct LastDelete {
        uint32_t day = 0;
        int start = 0;
        int count = 0;
    };

    void OnCameraSelected(uint32_t cameraID);
    void OnGroupSelected();
    void ShowRecordState(uint32_t cameraID);
    void SendDeleteRecord(uint64_t first, uint64_t last);
    void ApplyLocalDelete();
    void UpdatePageText();
    int ParsePageBox() const;
    void ShowDays(const NVRLastReply& reply);
    void EnablePaging(bool enable);

    std::map<uint32_t, uint32_t> m_days;
    LastDelete m_lastDelete;
    uint16_t m_transaction = 0;
    uint32_t m_currentItem = 0;
    CTsStaticText m_treeLabel;
    CToolTipTreeCtrl m_tree;
    CTsStaticText m_searchLabel;
    CTsEditBase m_search;
    CTsStaticText m_note;
    CRecordDetailCtrl m_chart;
    CTsButtonST m_previous;
    CTsEditBase m_pageBox;
    CTsButtonST m_next;
    CTsStaticText m_stateLabel;
    CTsStaticText m_state;
};
