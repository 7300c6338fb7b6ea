#pragma once
// The network interfaces of the active NVR (dialog 189): address, mask, MAC and link state of
// its two Ethernet ports, the default gateway and two name servers; read with 68, written
// with 70. The network tab of the network management page.

#include "CDialogChild.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "NVRCommandSinks.h"

#include <array>
#include <cstdint>

class CDlgNVRNetworkSet : public CDialogChild, public CNVRCommandSink {
public:
    enum { IDD = 189 };
    explicit CDlgNVRNetworkSet(CWnd* parent = nullptr);
    ~CDlgNVRNetworkSet() override;

    BOOL OnInitDialog() override;
    void OnCommandReply() override;
    void Refresh();
    void OnApply();

    struct Port {
        uint8_t number = 0;
        uint32_t address = 0;
        uint32_t mask = 0;
        std::array<uint8_t, 6> mac{};
        uint8_t link = 0;
    };

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    struct PortControls {
        CTsStaticText label, addressLabel, maskLabel, macLabel, linkLabel, link;
        CTsEditBase address, mask, mac;
    };

    void FillControls();
    void ShowAddress(CTsEditBase& edit, uint32_t value);
    PortControls* ControlsOf(uint8_t number);
    void ShowBalloon(CWnd* ctrl, const std::wstring& text) { ShowCtrlBalloon(ctrl, text, true, 0); }

    uint16_t m_pendingId = 0;
    bool m_enterWhenFilled = false;
    uint32_t m_portCount = 0;
    std::array<Port, 2> m_ports{};
    uint32_t m_gateway = 0;
    uint32_t m_dns1 = 0;
    uint32_t m_dns2 = 0;

    std::array<PortControls, 2> m_portControls;
    CTsStaticText m_separator, m_gatewayLabel, m_dns1Label, m_dns2Label, m_remark;
    CTsEditBase m_gatewayEdit, m_dns1Edit, m_dns2Edit;
    CTsButtonST m_refresh, m_apply;
};
