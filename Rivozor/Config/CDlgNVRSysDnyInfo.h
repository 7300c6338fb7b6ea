#pragma once
// The system page (page type 16, dialog 192): the active NVR's live figures, asked for every
// 3 s while the page is shown; shut down, reboot and factory reset; the firmware update
// window; export and import of the NVR's configuration.

#include "CDialogChild.h"
#include "CListCtrlCl.h"
#include "CTsButtonST.h"
#include "CTsStaticBasic.h"
#include "ConfigChunkMap.h"
#include "NVRCommandSinks.h"
#include "SysFigures.h"

#include <cstdint>
#include <string>

class CDlgNVRSysDnyInfo : public CDialogChild, public CNVRSetActiveSink, public CNVRCommandSink {
public:
    enum { IDD = 192 };
    static constexpr UINT_PTR kFigureTimer = 1;
    static constexpr UINT kFigurePeriodMs = 3000;

    explicit CDlgNVRSysDnyInfo(CWnd* parent = nullptr);
    ~CDlgNVRSysDnyInfo() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnCommandReply() override;

    CListCtrlCl& FigureList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnShutdown() { OnSystemCommand(1); }
    afx_msg void OnReboot() { OnSystemCommand(2); }
    afx_msg void OnReset() { OnSystemCommand(4); }
    afx_msg void OnUpdate();
    afx_msg void OnExportConfig();
    afx_msg void OnImportConfig();

    DECLARE_MESSAGE_MAP()

private:
    void InitFigureList();
    void InsertPlaceholderRows();
    void ShowFigures();
    int AddRow(int row, const std::wstring& text, const std::wstring& value, COLORREF colour);
    void RequestFigures();
    void OnSystemCommand(uint32_t command);
    void OnSystemCommandReply(uint32_t command, uint32_t result);
    void OnConfigSegment(uint8_t index, uint8_t total, const ConfigBlob& blob);
    void OnConfigApplied(const SetConfigReply& reply);
    void Balloon(CWnd& button, const std::wstring& text);
    bool ActiveConnected() const;

    CListCtrlCl m_list;
    CTsStaticBasic m_separator;
    CTsButtonST m_shutdown;
    CTsButtonST m_reboot;
    CTsButtonST m_reset;
    CTsButtonST m_update;
    CTsButtonST m_export;
    CTsButtonST m_import;

    uint16_t m_figuresID = 0;
    uint16_t m_getConfigID = 0;
    uint16_t m_setConfigID = 0;
    uint16_t m_sysCmdID = 0;
    SysFigures m_figures;
    std::wstring m_exportPath;
    ConfigChunkMap m_chunks;
};
