/*
 * Lists the cameras the active NVR reports for a listing request of kind 8, sorts the rows by a
 * clicked column and checks a camera's password before anything is sent for it. Fetch sends the
 * request; the reply arrives in ListCameras, which queues the cameras, inserts their rows and
 * sorts. Sorting reads the records from m_queue by the key each row carries, so rows and queue
 * must be emptied together. The chosen sort order survives a new fetch and is dropped by OnReset.
 */
#include "CDlgNVRCameraAddSearch.h"

#include "CDlgCheckCamPwd.h"
#include "CDlgNVRCameraAdd.h"
#include "CNVRCameraList.h"
#include "CamPasswordCheck.h"
#include "FoundCameras.h"
#include "GroupWrites.h"
#include "LangText.h"
#include "TLib/CodePages.h"
#include "TLib/IPv4Text.h"
#include "TLib/Md5Digest.h"
#include "TLib/TextCase.h"
#include "platform/files/shown_name.h"
#include "textkeys/LangKeys.h"

namespace {

enum : int { kRefetch = 1289, kList = 1159 };

const DialogTemplateRegistration kRegistration{
    {CDlgNVRCameraAddSearch::IDD, WS_CHILD, 0, {559, 316}, L"", CamAddListPage::ListingItems()}};

// The address column shows the widest address (255.255.255.255) whole, the group column its head.
const CamAddColumn kColumns[] = {{&IDS_INDEX, -50}, {&IDS_NAME, -10}, {&IDS_IP, 10}, {&IDS_SERIAL, 60}, {&IDS_OLD_GROUP, -10}};

// Case is ignored by asking NoCaseLessW both ways; texts where neither is less count as equal. The
// records hold UTF-8, so both are widened first.
int CompareTexts(const std::string& x, const std::string& y)
{
    const std::wstring a = Utf8ToWide(x), b = Utf8ToWide(y);
    return NoCaseLessW(a, b) ? -1 : NoCaseLessW(b, a) ? 1 : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRCameraAddSearch, CamAddListPage)
    ON_BN_CLICKED(kRefetch, &CDlgNVRCameraAddSearch::Fetch)
    ON_NOTIFY(LVN_COLUMNCLICK, kList, &CDlgNVRCameraAddSearch::OnColumnClick)
END_MESSAGE_MAP()

CDlgNVRCameraAddSearch::CDlgNVRCameraAddSearch(CDlgNVRCameraAdd* owner)
    : CamAddListPage(IDD, owner,
                     {.subPage = CDlgNVRCameraAdd::kSubPageSearch, .kind = 8, .key = CamAddKey::Serial, .columns = kColumns,
                      .confirmsAdd = false, .confirmsMove = false, .reportsRefusedMove = false, .movesById = true})
{
}

void CDlgNVRCameraAddSearch::DoDataExchange(CDataExchange* dx)
{
    CamAddListPage::DoDataExchange(dx);
    DDX_Control(dx, kRefetch, m_refetch);
}

BOOL CDlgNVRCameraAddSearch::OnInitDialog()
{
    CamAddListPage::OnInitDialog();
    SkinButton(&m_refetch, 4, 1);
    return TRUE;
}

// The listing is requested here and not on each showing, so switching between sub-pages keeps the
// rows. The base call also forgets pending ids and must come before Fetch, or the new listing's id
// would be lost.
void CDlgNVRCameraAddSearch::OnReset()
{
    m_sortColumn = -1;
    m_descending = false;
    CamAddListPage::OnReset();
    Fetch();
}

void CDlgNVRCameraAddSearch::Fetch() { SendListing(); }

bool CDlgNVRCameraAddSearch::CheckRowPassword(const NVRCameraRecord& record, std::string& password)
{
    password.clear();
    // A camera that reports an empty check value needs no popup: the row goes ahead with an empty
    // password.
    if (CamCheckValueEmpty(record.Password))
        return true;
    CDlgCheckCamPwd popup(record.Name, record.Password, record.SearchData, nullptr);
    if (popup.DoModal() != IDOK)
        return false;
    password = popup.GetPassword();
    return true;
}

// AddRows calls this before it tells an add from a move, so the password is asked for in both
// cases.
bool CDlgNVRCameraAddSearch::ReadyToSend(NVRCameraRecord& record)
{
    if (record.Name.empty())
        return false;
    std::string password;
    if (!CheckRowPassword(record, password))
        return false;
    // An empty password is digested too. The digest replaces the camera's check value in AddRows'
    // copy only, so the queued record can be checked again on a later try.
    const std::optional<std::string> digest = Md5Digest(password);
    if (!digest) {
        Balloon(ApplyFailedText(kOperateFailed));
        return false;
    }
    record.Password = *digest;
    return true;
}

void CDlgNVRCameraAddSearch::ListCameras(const GetDynCamListReply& list)
{
    for (uint32_t key : QueueFoundCameras(list, CNVRCameraList::Instance(), m_queue)) {
        const NVRCameraRecord& record = m_queue.GetRecord(key);
        InsertRow(key, platform::ShownNameText(record.Name), IPToText(record.IP), platform::ShownNameText(record.SerialNumber),
                  record.SerialNumber);
    }
    // New rows are appended at the end, so the order and the index column are made anew after each
    // reply.
    Resort();
}

// Only the group column has changed, so another sort order is still right.
void CDlgNVRCameraAddSearch::RowsRegrouped() { ResortIfSortedBy(kColumnOldGroup); }

void CDlgNVRCameraAddSearch::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    SortBy(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CDlgNVRCameraAddSearch::SortBy(int column)
{
    if (column < kColumnName || column > kColumnOldGroup)
        return;
    // Clicking column 2 sorts it upwards, a second click downwards, a third upwards again; a click
    // on another column starts upwards.
    m_descending = column == m_sortColumn && !m_descending;
    m_sortColumn = column;
    Resort();
}

void CDlgNVRCameraAddSearch::Resort()
{
    m_list.SortItems(&CDlgNVRCameraAddSearch::CompareRows, reinterpret_cast<DWORD_PTR>(this));
    // The index column shows the position, not the camera, so it is numbered from 1 again after
    // each sort.
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SetItemText(row, kColumnIndex, std::to_wstring(row + 1).c_str());
}

void CDlgNVRCameraAddSearch::ResortIfSortedBy(int column)
{
    // A negative column forces the sort.
    if (column < 0 || column == m_sortColumn)
        Resort();
}

// The list passes the item data of two rows, which are queue keys, and the page pointer given to
// SortItems.
int CALLBACK CDlgNVRCameraAddSearch::CompareRows(LPARAM a, LPARAM b, LPARAM self)
{
    const auto* page = reinterpret_cast<const CDlgNVRCameraAddSearch*>(self);
    const NVRCameraRecord& x = page->m_queue.GetRecord(static_cast<uint32_t>(a));
    const NVRCameraRecord& y = page->m_queue.GetRecord(static_cast<uint32_t>(b));
    int order = 0;
    switch (page->m_sortColumn) {
        case kColumnName: order = CompareTexts(x.Name, y.Name); break;
        // The unsigned addresses are compared, not subtracted, as a difference could wrap round.
        case kColumnIP: order = x.IP < y.IP ? -1 : x.IP > y.IP ? 1 : 0; break;
        case kColumnSerial: order = CompareTexts(x.SerialNumber, y.SerialNumber); break;
        case kColumnOldGroup: {
            // A camera the NVR lacks sorts as having no group; one in a group named like the word
            // for none sorts by that name.
            const auto group = [page](const std::string& serial) {
                return page->IsOnNvr(serial) ? page->OldGroupText(serial) : std::wstring();
            };
            const std::wstring gx = group(x.SerialNumber), gy = group(y.SerialNumber);
            order = NoCaseLessW(gx, gy) ? -1 : NoCaseLessW(gy, gx) ? 1 : 0;
            break;
        }
        // Until a column is clicked, m_sortColumn is -1 and all rows compare equal.
        default: break;
    }
    return page->m_descending ? -order : order;
}
