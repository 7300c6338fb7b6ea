#pragma once
// The configuration page of page type 17 (dialog 196): the active NVR's disks, or its record
// paths, in the layout of the reply's format and the NVR's variant; the checked ones are
// initialised or uninstalled (paths added or deleted) after a question, behind the waiting
// animation, and a completed operation is followed by a reboot of the NVR.

#include "CDialogChild.h"
#include "CDiskInfoCtrl.h"
#include "CNVRCommand.h"
#include "DiskCodecs.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <string>
#include <vector>

class CDlgNVRDiskMgr : public CDialogChild, public CNVRSetActiveSink, public CNVRCommandSink {
public:
    enum { IDD = 196 };
    static constexpr UINT_PTR kOperationTimer = 1;
    // An operation the NVR has not answered by then is given up, as the NVR link gives up.
    static constexpr UINT kOperationGiveUpMs = 180000;

    explicit CDlgNVRDiskMgr(CWnd* parent = nullptr);
    ~CDlgNVRDiskMgr() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnCommandReply() override;

    CDiskInfoCtrl& DiskList() { return m_list; }
    int Layout() const { return m_layout; }
    bool OperationPending() const { return m_operation != 0; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg LRESULT OnDiskOperation(WPARAM kind, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    struct Disk {
        std::string name;  // the reply's bytes
        uint32_t size = 0;
        bool inUse = false;
        uint8_t channel = 0, health = 0, temperature = 0;
        uint16_t load = 0;
    };

    void RequestDiskInfo();
    void SetListLayout(int layout);
    void FillDiskList(bool last);
    void AddButtonRow();
    std::vector<std::string> GetSelectedDiskNames(int kind) const;
    void SendDiskOperation(uint16_t command, const std::vector<std::string>& names, uint32_t flag);
    void EndOperation();
    void RestoreOperationControls();
    void SendReboot();
    void Balloon(const std::wstring& text) { ShowCtrlBalloon(&m_list, text, true, 0); }
    int InitColumn() const { return m_layout <= 2 ? 3 : 6; }
    int UninstallColumn() const { return m_layout <= 2 ? 4 : 7; }

    CDiskInfoCtrl m_list;
    uint16_t m_transactionID = 0;
    uint16_t m_operation = 0;  // 118 or 120 while one waits for its answer
    int m_layout = 0;
    uint8_t m_format = 0;
    std::vector<Disk> m_disks;     // every segment's records so far
    std::vector<uint32_t> m_rows;  // the disk of each list row
};
