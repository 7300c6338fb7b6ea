/*
 * Picks the list rows that an add covers and words the message for an add the NVR turned down.
 */
#include "CamAddRows.h"

#include "CListCtrlEx.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "textkeys/LangKeys.h"

namespace {

constexpr uint32_t kCameraCapacityFull = 18;
constexpr uint32_t kOnvifCapacityFull = 32;

}  // namespace

std::vector<int> RowsToAdd(const CListCtrlEx& list, int mode)
{
    std::vector<int> rows;
    if (mode == 1) {
        // The search begins after the given row, so -1 includes row 0 and each hit continues from
        // the last. Rows therefore come out in ascending order.
        for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
    } else if (mode == 2) {
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(row);
    }
    return rows;
}

std::wstring AddRefusalText(uint32_t result)
{
    switch (result) {
        case 0: return {};
        case kCameraCapacityFull: return GetLangText(IDS_SYS_CAMADDDENY);
        case kOnvifCapacityFull: return GetLangText(IDS_CFGERR_REACHMAXOVIFDEVCOUNT);
        // Results without a text of their own are worded by GetCfgErrorText inside the general
        // failure message.
        default: return FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result));
    }
}
