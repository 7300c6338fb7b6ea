/*
 * Looks up the camera by id for each call, then either passes a request to its item or passes a
 * reply to the registered sinks. A request for an unknown camera returns false, or null for the
 * info block. Replies enter through the sink methods and go through one shared test before they
 * are broadcast. No item pointer is kept between calls, so a removed camera is noticed at the next
 * lookup.
 */
#include "OnlineCmd/IntraCmdManage.h"

#include "Camera/ICameraItem.h"
#include "ServerManInst.h"

namespace ServerMan {

// The index goes to the item unchecked, so keeping it within 0 to 3 is up to the caller or the
// item. Null here can mean that the camera does not exist.
const char* CIntraCmdManage::GetInfoBlock(std::uint32_t cameraId, int index) const
{
    const ICameraItem* item = instance_->GetCameraItem(cameraId);
    return item == nullptr ? nullptr : item->GetInfoBlock(index);
}

bool CIntraCmdManage::QueryMailInfo(std::uint32_t cameraId)
{
    ICameraItem* item = instance_->GetCameraItem(cameraId);
    return item != nullptr && item->QueryMailInfo();
}

bool CIntraCmdManage::QueryNTPInfo(std::uint32_t cameraId)
{
    ICameraItem* item = instance_->GetCameraItem(cameraId);
    return item != nullptr && item->QueryNTPInfo();
}

bool CIntraCmdManage::QueryTMALInfo(std::uint32_t cameraId)
{
    ICameraItem* item = instance_->GetCameraItem(cameraId);
    return item != nullptr && item->QueryTMALInfo();
}

bool CIntraCmdManage::SetTMALInfo(std::uint32_t cameraId, const ServerConn::TMALInfoRecord* record)
{
    ICameraItem* item = instance_->GetCameraItem(cameraId);
    return item != nullptr && item->SetTMALInfo(record);
}

bool CIntraCmdManage::RunLinuxTestCmd(std::uint32_t cameraId, const ServerConn::LinuxTestCmdRecord* record)
{
    ICameraItem* item = instance_->GetCameraItem(cameraId);
    return item != nullptr && item->RunLinuxTestCmd(record);
}

// Takes the reply as void so that one test serves all four record types. The id 0 and a null reply
// are refused before the lookup is made.
bool CIntraCmdManage::Deliverable(std::uint32_t cameraId, const void* reply) const
{
    return cameraId != 0 && reply != nullptr && instance_->GetCameraItem(cameraId) != nullptr;
}

void CIntraCmdManage::GetMailInfo(std::uint32_t cameraId, const ServerConn::MailInfoRecord* reply)
{
    if (Deliverable(cameraId, reply))
        Broadcast(&IIntraCmdManageSink::GetMailInfo, cameraId, reply);
}

void CIntraCmdManage::GetNTPInfo(std::uint32_t cameraId, const ServerConn::NTPInfoRecord* reply)
{
    if (Deliverable(cameraId, reply))
        Broadcast(&IIntraCmdManageSink::GetNTPInfo, cameraId, reply);
}

void CIntraCmdManage::CtlTMALInfo(std::uint32_t cameraId, const ServerConn::TMALInfoRecord* reply)
{
    if (Deliverable(cameraId, reply))
        Broadcast(&IIntraCmdManageSink::CtlTMALInfo, cameraId, reply);
}

void CIntraCmdManage::GetLinuxTestCmd(std::uint32_t cameraId, const ServerConn::LinuxTestCmdRecord* reply)
{
    if (Deliverable(cameraId, reply))
        Broadcast(&IIntraCmdManageSink::GetLinuxTestCmd, cameraId, reply);
}

} // namespace ServerMan
