/*
 * Matches replies from the NVR to a page's own writes and judges them, and checks group names
 * before they are sent. A page adds the transaction id of each write; on a reply it calls
 * TakeLastReply first, then ReadWriteReply for the outcome, and turns that into text with
 * ReplyFaultText or ApplyFailedText.
 */
#include "GroupWrites.h"

#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "TLib/CodePages.h"
#include "textkeys/LangKeys.h"

void PendingWrites::Add(uint16_t transactionID)
{
    // An id of 0 is not kept, so a reply with id 0 never matches.
    if (transactionID != 0)
        ids_.insert(transactionID);
}

bool PendingWrites::TakeLastReply()
{
    const CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    if (hub.ActiveNVR == nullptr || reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR))
        return false;
    // Erasing tests and forgets in one step, so a second call for the same reply gives false
    // unless the id was added again.
    return ids_.erase(reply.TransactionID) == 1;
}

WriteOutcome ReadWriteReply(const NVRLastReply& reply, uint32_t& result)
{
    result = 0;
    // The code is compared before the record is touched, since another command's reply need not
    // start with a result. A request 100 must be answered by 101.
    if (reply.ReplyCommandID != reply.RequestCommandID + 1)
        return WriteOutcome::WrongReply;
    if (reply.Reply == nullptr)
        return WriteOutcome::Unreadable;
    // Every reply record of these writes starts with the NVR's result.
    result = *static_cast<const uint32_t*>(reply.Reply);
    return result == 0 ? WriteOutcome::Done : WriteOutcome::Refused;
}

std::wstring ReplyFaultText(WriteOutcome outcome)
{
    switch (outcome) {
        case WriteOutcome::WrongReply: return GetLangText(IDS_NO_RESPOND);
        case WriteOutcome::Unreadable: return GetLangText(IDS_RESPOND_FORMAT_ERROR);
        default: return {};
    }
}

std::wstring ApplyFailedText(uint32_t result) { return FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)); }

std::wstring CheckGroupName(const std::wstring& typed, std::string& utf8)
{
    if (typed.empty())
        return GetLangText(IDS_NAME_EMPTY);
    if (Utf16Length(typed) > kGroupNameUnits)
        return FormatLangNum(IDS_GROUPLEN_INVALID, kGroupNameUnits);
    utf8 = WideToUtf8(typed);
    // The name is compared as UTF-8, so utf8 is already filled when a duplicate is refused; only
    // an empty return text makes it fit to send.
    if (CNVRCameraList::Instance().GroupNameExists(utf8))
        return GetLangText(IDS_NAME_EXIST);
    return {};
}

bool SubTreeHasCamera(const NVRGroupRecord& group)
{
    if (!group.Cameras.empty())
        return true;
    for (const NVRGroupRecord& child : group.Groups)
        if (SubTreeHasCamera(child))
            return true;
    return false;
}
