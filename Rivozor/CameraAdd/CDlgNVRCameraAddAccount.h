#pragma once
// Sub-page 5 of the camera-add page (dialog 143): the cameras of accounts on directory servers.
// The page logs in to an account through a server manager of its own, lists the account's
// cameras, and adds listed ones to the NVR as kind 2 (or moves them when the NVR has them).
// The list accumulates over logins; a camera listed under a second account is held back and
// shown when the first account is taken out of the list.

#include "CamAddTypedPage.h"
#include "CamEntryChecks.h"
#include "IServerManInst.h"

#include <cstdint>
#include <functional>
#include <vector>

class CDlgNVRCameraAddAccount : public CamAddTypedPage, public ServerMan::IServerManageSink {
public:
    enum { IDD = 143 };
    // The directory server's login port.
    static constexpr uint16_t kLoginPort = 3478;
    explicit CDlgNVRCameraAddAccount(CDlgNVRCameraAdd* owner);
    ~CDlgNVRCameraAddAccount() override;

    // Where the page's server manager comes from; tests put in their own maker, null restores
    // the program's.
    using ServerManFactory = std::function<ServerMan::IServerManInst*()>;
    static void SetServerManFactory(ServerManFactory factory);

    BOOL OnInitDialog() override;
    // Runs the account popup and logs in to what it gives.
    void OnAddToList() override;
    // False (with a balloon) when the login is refused here.
    bool LogIn(const AccountEntry& entry);
    void OnRemoveAccount();

    void StateChange(uint32_t serverId) override;
    void CameraList(uint32_t serverId) override;
    void NeedSMSCheck(uint32_t serverId) override;
    void SubLogin(uint32_t) override {}
    void SubPreLogout(uint32_t) override {}
    void SubLogout(uint32_t) override {}
    void SubMove(uint32_t) override {}
    void TypeChange(uint32_t) override {}
    void Rename(uint32_t) override {}
    void Reparam(uint32_t) override {}
    void ReUserType(uint32_t) override {}
    void RePrivilige(uint32_t) override {}
    void AnalyzeResult(uint32_t, const ServerMan::AnalyzeResultRecord*) override {}
    void MSDeviceInfo(uint32_t) override {}
    void MSServerType(uint32_t) override {}
    void MSDeviceAlarm(uint32_t, const ServerConn::MSDeviceAlarm*) override {}

    // What the tests look at.
    ServerMan::IServerManInst* ServerManager() const { return m_serverMan; }
    uint32_t CurrentServer() const { return m_currentServer; }
    const std::vector<AccountEntry>& Accounts() const { return m_accounts; }
    const CPrepareCameraList& ShownCameras() const { return m_queue; }
    const CPrepareCameraList& HeldCameras() const { return m_held; }

protected:
    void OnReset() override;
    bool ReadyToAdd(NVRCameraRecord& record) override;
    AddCameraRequest AddRequest(const NVRCameraRecord& record) const override;
    NVRCameraRecord AddedCamera(const AddCameraRequest& request, const AddCameraReply& reply) const override;
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    ServerMan::IServerManage* Manage() const;
    void WalkGroup(uint32_t group);
    void ListCamera(uint32_t camera);
    NVRCameraRecord CameraRecord(uint32_t camera);
    void ShowRecord(const NVRCameraRecord& record);
    void Sort();
    static int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM self);
    void LoginBalloon(const std::wstring& text);

    ServerMan::IServerManInst* m_serverMan = nullptr;
    std::vector<AccountEntry> m_accounts;
    CPrepareCameraList m_held;
    uint32_t m_currentServer = 0;
};
