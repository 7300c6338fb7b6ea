/*
 * Takes one ONVIF camera at a time from a popup, turns the typed texts into a record of kind 32
 * and hands it to the base page's QueueTyped. Texts are stored as UTF-8 and the password in
 * Base64.
 */
#include "CDlgNVRCameraAddOnvifStatic.h"

#include "CDlgNVRCameraAdd.h"
#include "CNVRCameraList.h"
#include "OnvifUrl.h"
#include "TLib/Base64.h"
#include "TLib/CodePages.h"
#include "textkeys/LangKeys.h"

namespace {

constexpr uint8_t kKind = 32;

const DialogTemplateRegistration kRegistration{
    {CDlgNVRCameraAddOnvifStatic::IDD, WS_CHILD, 0, {559, 316}, L"", CamAddTypedPage::Items()}};

const CamAddColumn kColumns[] = {{&IDS_INDEX, -50}, {&IDS_NAME, -20}, {&IDS_ACCOUNT, 10}, {&IDS_URL, 70}, {&IDS_OLD_GROUP, -10}};

}  // namespace

CDlgNVRCameraAddOnvifStatic::CDlgNVRCameraAddOnvifStatic(CDlgNVRCameraAdd* owner)
    : CamAddTypedPage(IDD, owner,
                      {.subPage = CDlgNVRCameraAdd::kSubPageOnvifStatic, .kind = kKind, .key = CamAddKey::Url, .columns = kColumns,
                       .confirmsAdd = true, .confirmsMove = true, .reportsRefusedMove = true})
{
}

void CDlgNVRCameraAddOnvifStatic::OnAddToList()
{
    CAddCameraByOnvif popup(nullptr);
    if (popup.DoModal() != IDOK)
        return;
    QueueEntry(popup.GetResult());
}

bool CDlgNVRCameraAddOnvifStatic::QueueEntry(const OnvifCameraEntry& entry)
{
    NVRCameraRecord record;
    record.Kind = kKind;
    record.URL = WideToUtf8(entry.url);
    record.Name = WideToUtf8(entry.name);
    record.AccountName = WideToUtf8(entry.account);
    record.AccountPassword = Base64EncodeString(ToString(entry.password));
    // Address and port both come from the URL; when it yields no address, the port is not read and
    // both stay 0.
    record.IP = GetUrlIP(record.URL);
    record.Port = record.IP != 0 ? GetUrlPort(record.URL) : 0;
    const uint8_t level = CNVRCameraList::Instance().CameraListLayout;
    // The type is marked present only for list layouts 1 to 3, so layout 0 or 4 gives 0. OnvifType
    // itself is filled in either way.
    record.OnvifTypePresent = level >= 1 && level <= 3 ? 1 : 0;
    record.OnvifType = entry.onvifType ? 1 : 0;
    return QueueTyped(record, entry.name, entry.account, entry.url);
}
