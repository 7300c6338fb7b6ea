#pragma once
// The strip below the configuration pages that names the NVR being configured (dialog 156):
// its name, serial number, address with command port and firmware version, from the active
// endpoint's record and the hub's system information; compared with them every second.

#include "CDialogChild.h"
#include "CTsStaticText.h"
#include "NVRCommandSinks.h"
#include "ui/CEdit.h"

#include <cstdint>
#include <string>

class CDlgNVRInfo : public CDialogChild,
                    public CNVRActiveSink,
                    public CNVRSetActiveSink,
                    public CNVRUpdateSystemInfoSink {
public:
    enum { IDD = 156 };
    static constexpr UINT_PTR kCheckTimer = 1;
    static constexpr UINT kCheckPeriodMs = 1000;

    explicit CDlgNVRInfo(CWnd* parent = nullptr);
    ~CDlgNVRInfo() override;

    BOOL OnInitDialog() override;
    void OnActive() override;
    void OnSetActive() override;
    void OnUpdateSystemInfo() override;

    // What the strip shows now.
    std::wstring NameText() const { return m_name.GetText(); }
    std::wstring SerialText() const { return m_serial.GetWindowText(); }
    std::wstring AddressText() const { return m_address.GetText(); }
    std::wstring VersionText() const { return m_version.GetText(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    afx_msg void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    void Refresh();
    void CheckChanged();
    void Relayout();
    void AlignLabels();

    CTsStaticText m_serialLabel;
    CEdit m_serial;
    CTsStaticText m_versionLabel;
    CTsStaticText m_version;
    CTsStaticText m_nameLabel;
    CTsStaticText m_name;
    CTsStaticText m_addressLabel;
    CTsStaticText m_address;

    HBRUSH m_editBrush = nullptr;
    std::string m_lastName;
    std::string m_lastVersion;
    std::string m_lastSerial;
    uint32_t m_lastIP = 0;
    uint16_t m_lastPort = 0;
    RECT m_lastClient{};
};
