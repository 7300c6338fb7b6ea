#pragma once
// The time tab of the network management page (dialog 191): the NVR's clock, read every
// second, beside the computer's; setting the NVR's clock to the computer's; the NVR's time
// server and zone, chosen in a searchable tree of regions, countries and cities.

#include "CDialogChild.h"
#include "CTimeZoneCtrl.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "NVRCommandSinks.h"
#include "ui/CTreeCtrl.h"

#include <array>
#include <cstdint>
#include <string>

// "(GMT+08:00)" for 480 minutes east, "(GMT-00:30)" for 30 west, "(GMT)" for none.
std::wstring FormatGmtOffset(int minutes);

class CDlgNVRNTPSet : public CDialogChild, public CNVRCommandSink {
public:
    enum { IDD = 191 };
    explicit CDlgNVRNTPSet(CWnd* parent = nullptr);
    ~CDlgNVRNTPSet() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnCommandReply() override;

    void Refresh();
    void OnSetTime();
    void OnApply();
    // The built-in server texts (settings NTPServer1 .. NTPServer8 of RivozorCfg/Rivozor.ini).
    static std::array<std::string, 8> BuiltInServers();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnSearchFocus();
    afx_msg void OnSearchChange();
    DECLARE_MESSAGE_MAP()

private:
    void FillZoneTree(const TimeZoneTree& tree);
    void ShowPcTime();
    void ShowNVRTime();
    void ShowTimeServer();
    uint16_t SendTimeQuery();
    void ShowBalloon(CWnd* ctrl, const std::wstring& text) { ShowCtrlBalloon(ctrl, text, true, 0); }
    // What the page reads by itself (on opening, and the clock each second) is told where it
    // shows, and the keys stay where the user is: a refused tick must not pull them from a field
    // being typed in every second.
    void TellRead(CWnd* ctrl, const std::wstring& text) { ShowCtrlBalloon(ctrl, text, false, 0); }

    uint16_t m_timeId = 0;
    uint16_t m_setTimeId = 0;
    uint16_t m_serverId = 0;
    uint32_t m_nvrSeconds = 0;
    uint32_t m_secondValue = 0;
    std::string m_zoneName;
    std::string m_server;
    int16_t m_zoneOffset = 0;
    CTimeZoneCtrl m_zones;
    std::array<std::string, 8> m_builtIn;

    CTsStaticText m_offset;
    CTsEditBase m_zone;
    CTreeCtrl m_tree;
    CTsStaticText m_searchLabel;
    CTsEditBase m_search;
    CTsStaticText m_pcTimeLabel;
    CTsEditBase m_pcTime;
    CTsStaticText m_zoneLabel, m_serverLabel, m_nvrTimeLabel;
    CTsEditBase m_nvrTime;
    CTsWComboBox m_serverBox;
    CTsButtonST m_unused, m_setTime, m_apply;
};
