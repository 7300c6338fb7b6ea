#pragma once

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"

#include "VersionBlock.h"

#include <string>

// The product name and the running program's version.
class CDlgAbout : public CDialogPopup {
public:
    static constexpr UINT IDD = 185;
    enum : int { kProductLabel = 1101, kProductName = 1107, kVersionLabel = 1109, kVersion = 1110, kClose = 1105 };

    explicit CDlgAbout(CWnd* parent);

    BOOL OnInitDialog() override;
    // False (and `out` unchanged) when the program file carries no version.
    static bool GetFileVersionText(std::wstring& out);
    // "major.minor.build.revision" of the file version, each part in decimal.
    static std::wstring FormatFileVersion(const VS_FIXEDFILEINFO& info);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnCloseButton();

    DECLARE_MESSAGE_MAP()

private:
    CTsStaticText m_versionLabel;
    CTsStaticText m_version;
    CTsStaticText m_productLabel;
    CTsStaticText m_productName;
    CTsButtonST m_close;
    CTsButtonST m_ok;
};

// The main window's "?" button: the about box, modal.
void ShowAboutBox(CWnd* parent);
