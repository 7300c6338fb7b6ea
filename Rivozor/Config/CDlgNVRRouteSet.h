#pragma once
// The routes tab of the network management page (dialog 190): the NVR's static routes, one
// added or deleted at a time; routes the NVR marks as fixed cannot be deleted.

#include "CDialogChild.h"
#include "CListCtrlEx.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <vector>

class CDlgNVRRouteSet : public CDialogChild, public CNVRCommandSink {
public:
    enum { IDD = 190 };
    explicit CDlgNVRRouteSet(CWnd* parent = nullptr);
    ~CDlgNVRRouteSet() override;

    BOOL OnInitDialog() override;
    void OnCommandReply() override;
    void Refresh();
    void OnAdd();
    void OnDelete();

    struct Route {
        uint8_t port = 0;
        uint8_t fixed = 0;
        uint32_t address = 0;
        uint32_t mask = 0;
    };

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void FillRouteList();
    int FirstSelectedRow() const;
    void ShowBalloon(CWnd* ctrl, const std::wstring& text) { ShowCtrlBalloon(ctrl, text, true, 0); }

    uint16_t m_routeId = 0;
    std::vector<Route> m_routes;

    CTsStaticText m_addressLabel;
    CTsEditBase m_mask;
    CTsEditBase m_address;
    CTsWComboBox m_port;
    CTsStaticText m_maskLabel;
    CTsStaticText m_portLabel;
    CListCtrlEx m_list;
    CTsButtonST m_delete;
    CTsButtonST m_add;
};
