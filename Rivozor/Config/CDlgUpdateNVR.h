#pragma once
// The firmware update window (dialog 197): every NVR the program knows, with its version; the
// operator chooses the folder of the image "vudo.nvr.image", ticks NVRs and updates them all at
// once, each through its own open-transfer, block and write exchange.

#include "CColumnTreeCtrl.h"
#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "NVRCommandSinks.h"
#include "ui/CTreeCtrl.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CNVRCmdIntra;

// One NVR being updated.
struct UpdateState {
    uint32_t TransferID = 0;
    uint32_t BlockSize = 0;
    uint32_t NextBlock = 0;
    uint32_t BlockCount = 0;
    uint32_t WriteProgress = 0;
    uint32_t LastActivity = 0;  // tick count of the last step
    uint16_t PendingID = 0;
    uint8_t State = 0;          // 0 created, 1 sending blocks, 2 writing, 3 done, 4 failed
};

class CDlgUpdateNVR : public CDialogPopup,
                      public CNVRCommandSink,
                      public CUpdateNVRImageInfoSink,
                      public CNVRIntraRemoveSink {
public:
    enum { IDD = 197 };
    static constexpr UINT_PTR kStallTimer = 1;
    static constexpr UINT kStallPeriodMs = 5000;
    static constexpr uint32_t kStallLimitMs = 60000;
    static constexpr const wchar_t* kImageName = L"vudo.nvr.image";

    explicit CDlgUpdateNVR(CWnd* parent);
    ~CDlgUpdateNVR() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnCommandReply() override;
    void OnUpdateNVRImageInfo(CNVRCmdIntra* intra) override;
    void OnIntraRemove(CNVRCmdIntra* intra) override;

    // Checks the image file and keeps it when valid (the earlier one stays otherwise).
    bool CheckImage(const std::wstring& path, std::wstring& info);
    const std::vector<uint8_t>& Image() const { return m_image; }
    const std::string& ImageVersion() const { return m_imageVersion; }

    // What the tests look at and work.
    CColumnTreeCtrl& Tree() { return m_tree; }
    HTREEITEM RowOf(CNVRCmdIntra* intra) const;
    bool IsBusy() const { return m_busy != 0; }
    const std::map<CNVRCmdIntra*, UpdateState>& States() const { return m_states; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnBrowse();
    afx_msg void OnTickAll();
    afx_msg void OnUntickAll();
    afx_msg void OnStart();
    afx_msg void OnCloseOk() { OnClose(m_ok, IDOK); }
    afx_msg void OnCloseCancel() { OnClose(m_close, IDCANCEL); }
    afx_msg void OnTreeClick(NMHDR* note, LRESULT* result);
    afx_msg void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void EnableImageControls(bool enable);
    void EnableStartControls(bool enable);
    bool EnsureLoggedIn(HTREEITEM row);
    // A tick of the unticked row, by its box or Space, waits on the NVR's password: true when refused.
    bool RefusesTick(HTREEITEM row);
    void StartNVR(CNVRCmdIntra* intra);
    void SendBlock(CNVRCmdIntra* intra);
    void SendWrite(CNVRCmdIntra* intra);
    void Fail(CNVRCmdIntra* intra);
    void ShowRowState(CNVRCmdIntra* intra, uint32_t code);
    void FinishNVR(CNVRCmdIntra* intra);
    void OnClose(CTsButtonST& button, int result);

    CTsStaticText m_info;
    CTsStaticText m_folderLabel;
    CColumnTreeCtrl m_tree;
    CTsEditBase m_folderEdit;
    CTsButtonST m_start;
    CTsButtonST m_untickAll;
    CTsButtonST m_tickAll;
    CTsButtonST m_ok;
    CTsButtonST m_browse;
    CTsButtonST m_close;

    std::map<CNVRCmdIntra*, HTREEITEM> m_rows;
    std::map<CNVRCmdIntra*, UpdateState> m_states;
    std::wstring m_folder;
    uint8_t m_imageValid = 0;
    std::vector<uint8_t> m_image;
    uint8_t m_busy = 0;
    std::string m_imageVersion;
};
