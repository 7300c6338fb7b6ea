/*
 * Turns what the user typed about one camera into a record of kind 1 and queues it on the
 * typed-camera page. OnAddToList runs the popup, and QueueEntry builds the record and hands it to
 * the base through QueueTyped.
 */
#include "CDlgNVRCameraAddIPPort.h"

#include "CDlgAddCamWithIP.h"
#include "CDlgNVRCameraAdd.h"
#include "GroupWrites.h"
#include "TLib/CodePages.h"
#include "TLib/DeviceId.h"
#include "TLib/IPv4Text.h"
#include "TLib/Md5Digest.h"
#include "textkeys/LangKeys.h"

namespace {

constexpr uint8_t kKind = 1;

const DialogTemplateRegistration kRegistration{
    {CDlgNVRCameraAddIPPort::IDD, WS_CHILD, 0, {559, 316}, L"", CamAddTypedPage::Items()}};

const CamAddColumn kColumns[] = {{&IDS_INDEX, -50}, {&IDS_NAME, -20}, {&IDS_IP, 10}, {&IDS_SERIAL, 70}, {&IDS_OLD_GROUP, -10}};

}  // namespace

CDlgNVRCameraAddIPPort::CDlgNVRCameraAddIPPort(CDlgNVRCameraAdd* owner)
    : CamAddTypedPage(IDD, owner,
                      {.subPage = CDlgNVRCameraAdd::kSubPageIPPort, .kind = kKind, .key = CamAddKey::Serial, .columns = kColumns,
                       .confirmsAdd = true, .confirmsMove = false, .reportsRefusedMove = false})
{
}

void CDlgNVRCameraAddIPPort::OnAddToList()
{
    CDlgAddCamWithIP popup(0, nullptr);
    if (popup.DoModal() != IDOK)
        return;
    QueueEntry(popup.GetEntry());
}

bool CDlgNVRCameraAddIPPort::QueueEntry(const IPCameraEntry& entry)
{
    NVRCameraRecord record;
    record.Kind = kKind;
    record.SerialNumber = ToString(entry.serial);
    // Derived from the serial just stored, so the serial has to be set first.
    record.DeviceNumber = DeviceIdToNumber(record.SerialNumber.c_str());
    record.Name = WideToUtf8(entry.name);
    record.IP = TextToIP(entry.ipText);
    record.Port = entry.port;
    // The record carries the digest, not the typed password. When no digest can be made, a balloon
    // tells the user and nothing is queued.
    const std::optional<std::string> digest = Md5Digest(ToString(entry.password));
    if (!digest) {
        ShowCtrlBalloon(&AddButton(), ApplyFailedText(kOperateFailed), true, 0);
        return false;
    }
    record.Password = *digest;
    // The typed texts go along beside the record, which holds the name as UTF-8 and the address as
    // a number.
    return QueueTyped(record, entry.name, entry.ipText, entry.serial);
}
