/*
 * Fills a list with the cameras in the active NVR's answer to a listing request of kind 16 and
 * lets the base page add or move the chosen ones. Showing the page or clicking the refresh button
 * sends the request; the reply arrives in ListCameras, which queues one record and inserts one row
 * per entry. Rows are matched with the NVR's own cameras by URL, and a new camera is sent only
 * once its account popup was confirmed.
 */
#include "CDlgNVRCameraAddOnvifSearch.h"

#include "CDlgInputCamAccount.h"
#include "CDlgNVRCameraAdd.h"
#include "CNVRCameraList.h"
#include "CameraConfigCodecs.h"
#include "TLib/DeviceId.h"
#include "TLib/IPv4Text.h"
#include "platform/files/shown_name.h"
#include "textkeys/LangKeys.h"

#include <cstring>

namespace {

enum : int { kRefresh = 1289 };

const DialogTemplateRegistration kRegistration{
    {CDlgNVRCameraAddOnvifSearch::IDD, WS_CHILD, 0, {559, 316}, L"", CamAddListPage::ListingItems()}};

// The address column shows the widest address (255.255.255.255) whole, the group column its head.
const CamAddColumn kColumns[] = {{&IDS_INDEX, -50}, {&IDS_NAME, -10}, {&IDS_IP, 10}, {&IDS_URL, 60}, {&IDS_OLD_GROUP, -10}};

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }
std::string Text(const CameraText& text) { return text.Text != nullptr ? Bytes(text.Text, text.Length) : std::string(); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRCameraAddOnvifSearch, CamAddListPage)
    ON_BN_CLICKED(kRefresh, &CDlgNVRCameraAddOnvifSearch::OnRefresh)
END_MESSAGE_MAP()

CDlgNVRCameraAddOnvifSearch::CDlgNVRCameraAddOnvifSearch(CDlgNVRCameraAdd* owner)
    : CamAddListPage(IDD, owner,
                     {.subPage = CDlgNVRCameraAdd::kSubPageOnvifSearch, .kind = 16, .key = CamAddKey::Url, .columns = kColumns,
                      .confirmsAdd = false, .confirmsMove = false, .reportsRefusedMove = false, .movesById = true})
{
}

void CDlgNVRCameraAddOnvifSearch::DoDataExchange(CDataExchange* dx)
{
    CamAddListPage::DoDataExchange(dx);
    DDX_Control(dx, kRefresh, m_refresh);
}

BOOL CDlgNVRCameraAddOnvifSearch::OnInitDialog()
{
    CamAddListPage::OnInitDialog();
    SkinButton(&m_refresh, 4, 1);
    return TRUE;
}

// Asks again on every showing. SendListing empties the queue and the list first, so rows do not
// pile up.
void CDlgNVRCameraAddOnvifSearch::OnShown() { OnRefresh(); }

void CDlgNVRCameraAddOnvifSearch::OnRefresh() { SendListing(); }

bool CDlgNVRCameraAddOnvifSearch::AskCameraAccount(const std::string& name, std::string& account, std::string& password)
{
    CDlgInputCamAccount popup(name, nullptr);
    if (popup.DoModal() != IDOK)
        return false;
    popup.GetResult(account, password);
    return true;
}

// AddRows skips a camera without a name, whether it would be added or moved.
bool CDlgNVRCameraAddOnvifSearch::ReadyToSend(NVRCameraRecord& record) { return !record.Name.empty(); }

// Runs only for a camera the NVR lacks. On Cancel, AddRows skips this row and goes on with the
// next; the account goes into AddRows' own copy of the record, not into the queue.
bool CDlgNVRCameraAddOnvifSearch::ReadyToAdd(NVRCameraRecord& record)
{
    return AskCameraAccount(record.Name, record.AccountName, record.AccountPassword);
}

void CDlgNVRCameraAddOnvifSearch::ListCameras(const GetDynCamListReply& list)
{
    for (uint32_t i = 0; i < list.Count; ++i) {
        const DynCameraEntry& entry = list.Entries[i];
        NVRCameraRecord record;
        record.Kind = entry.Kind;
        // A serial that fills its whole field has no closing zero, so the length is bounded by the
        // field's size.
        record.SerialNumber = Bytes(entry.Serial, strnlen(reinterpret_cast<const char*>(entry.Serial), sizeof entry.Serial));
        record.DeviceNumber = DeviceIdToNumber(record.SerialNumber.c_str());
        record.UUID = Text(entry.UUID);
        record.URL = Text(entry.URL);
        // The reply to a move is matched with its row by this id. Without a URL it stays 0,
        // because an empty text would find a camera that merely has no URL either.
        record.ulCameraIDFromNVR = record.URL.empty() ? 0 : CNVRCameraList::Instance().GetCameraByText(record.URL, 1).ulCameraIDFromNVR;
        record.Name = Text(entry.Name);
        record.IP = entry.IP;
        record.Port = entry.Port;
        // The raw URL goes along last because the old group is looked up by it, not by the text
        // made for display.
        InsertRow(m_queue.Add(record), platform::ShownNameText(record.Name), IPToText(record.IP),
                  platform::ShownNameText(record.URL), record.URL);
    }
}

// The row of the queued camera with the same UUID: a found camera's URL may be empty.
uint32_t CDlgNVRCameraAddOnvifSearch::AddedCameraKey(const NVRCameraRecord& added) const
{
    return m_queue.FindKeyByText1(added.UUID);
}
