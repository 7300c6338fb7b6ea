/*
 * Keeps the NVR's groups and cameras as one tree under root_, and the camera states apart in
 * states_, keyed by camera id. Searches go depth first and stop at the first match. A fill clears
 * the tree, attaches the groups and then adds cameras, since a camera needs its group to be there.
 * Group and camera lookups return copies, while GetCameraStatus and SetAccountRights return
 * pointers into the model. The methods that change the tree announce nothing; the caller reports
 * changes through NotifyCameraList.
 */
#include "CNVRCameraList.h"

#include <algorithm>

#include "LangKeys.h"
#include "LangText.h"
#include "platform/files/shown_name.h"
#include "TLib/CodePages.h"
#include "TLib/IPv4Text.h"

namespace {

// The group itself first, then its sub-groups in order, depth first.
template <class Group>
Group* FindGroup(Group& group, uint32_t id)
{
    if (group.ID == id)
        return &group;
    for (auto& child : group.Groups)
        if (Group* found = FindGroup(child, id))
            return found;
    return nullptr;
}

// The group whose sub-group list holds the group with this id.
template <class Group>
Group* FindParentOf(Group& group, uint32_t id)
{
    for (auto& child : group.Groups) {
        if (child.ID == id)
            return &group;
        if (Group* found = FindParentOf(child, id))
            return found;
    }
    return nullptr;
}

// A group's own cameras first, then its sub-groups in order, depth first.
template <class Group, class Match>
Group* FindCameraGroup(Group& group, const Match& match)
{
    for (auto& camera : group.Cameras)
        if (match(camera))
            return &group;
    for (auto& child : group.Groups)
        if (Group* found = FindCameraGroup(child, match))
            return found;
    return nullptr;
}

template <class Group, class Match>
auto* FindCamera(Group& group, const Match& match)
{
    Group* holder = FindCameraGroup(group, match);
    // decltype does not evaluate the index, so an empty list is harmless here. It makes the
    // pointer const or not, following Group. The find_if below cannot miss, because the holder was
    // chosen by the same match.
    decltype(&group.Cameras[0]) camera = nullptr;
    if (holder != nullptr)
        camera = &*std::find_if(holder->Cameras.begin(), holder->Cameras.end(), match);
    return camera;
}

auto ById(uint32_t id)
{
    return [id](const NVRCameraRecord& camera) { return camera.ulCameraIDFromNVR == id; };
}

// field 0: the serial number, 1: the URL.
auto ByText(const std::string& text, int field)
{
    // Holds the text by reference, so the predicate must not outlive the caller's string.
    return [&text, field](const NVRCameraRecord& camera) { return (field == 0 ? camera.SerialNumber : camera.URL) == text; };
}

void RemoveCamera(NVRGroupRecord& root, uint32_t id)
{
    if (NVRGroupRecord* holder = FindCameraGroup(root, ById(id)))
        std::erase_if(holder->Cameras, ById(id));
}

// Moves the waiting groups whose parent is this group below it, then does the same for each
// sub-group, old or new. With 7 (parent 3) and 3 (parent 0) waiting, the root takes 3, and the
// descent into 3 then takes 7. What stays in the list has no parent in the tree.
void Attach(NVRGroupRecord& group, std::list<NVRGroupRecord>& waiting)
{
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (it->ParentID == group.ID) {
            group.Groups.push_back(std::move(*it));
            it = waiting.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t i = 0; i < group.Groups.size() && !waiting.empty(); ++i)
        Attach(group.Groups[i], waiting);
}

template <class Visit>
void ForEachCamera(NVRGroupRecord& group, const Visit& visit)
{
    for (auto& camera : group.Cameras)
        visit(camera);
    for (auto& child : group.Groups)
        ForEachCamera(child, visit);
}

template <class Visit>
void ForEachCamera(const NVRGroupRecord& group, const Visit& visit)
{
    for (const auto& camera : group.Cameras)
        visit(camera);
    for (const auto& child : group.Groups)
        ForEachCamera(child, visit);
}

bool HoldsGroupName(const NVRGroupRecord& group, const std::string& name)
{
    if (group.Name == name)
        return true;
    return std::any_of(group.Groups.begin(), group.Groups.end(),
                       [&](const NVRGroupRecord& child) { return HoldsGroupName(child, name); });
}

// Null for a kind without a label; the tip then shows an empty value.
const std::wstring* KindKey(uint8_t kind)
{
    switch (kind) {
    case 1: return &IDS_IPPORT_CAM;
    case 2: return &IDS_ACCOUNT_CAM;
    case 8: return &IDS_SEARCH_CAM;
    case 16: return &IDS_ONVIFSEARCH_CAM;
    case 32: return &IDS_ONVIFSTATUC_CAM;
    default: return nullptr;
    }
}

}  // namespace

CNVRCameraList& CNVRCameraList::Instance()
{
    static CNVRCameraList model;
    return model;
}

// The root's name is taken in the language in force at construction and is not refreshed by
// ClearTree.
CNVRCameraList::CNVRCameraList() { root_.Name = WideToUtf8(GetLangText(IDS_ROOT_GROUP)); }

CNVRCameraList::~CNVRCameraList() = default;

void CNVRCameraList::ClearTree()
{
    // Each method that changes the shape of the tree drops the index first, except AddCamera,
    // which keeps it up to date. A new method of this sort has to do one or the other. The states
    // in states_ are left alone, so they outlast a refill.
    fillIndex_.Invalidate();
    root_.Groups.clear();
    root_.Cameras.clear();
}

void CNVRCameraList::AddGroups(std::list<NVRGroupRecord>& groups)
{
    fillIndex_.Invalidate();
    if (!groups.empty())
        Attach(root_, groups);
}

bool CNVRCameraList::AddCamera(const NVRCameraRecord& camera)
{
    // An earlier record with this id is removed before the group is looked up, so this step has
    // already run when an unknown group makes the call return false.
    fillIndex_.RemoveCamera(root_, camera.ulCameraIDFromNVR);
    NVRGroupRecord* group = fillIndex_.Group(root_, camera.GroupID);
    if (group == nullptr)
        return false;
    group->Cameras.push_back(camera);
    fillIndex_.CameraAdded(camera.ulCameraIDFromNVR, *group);
    return true;
}

void CNVRCameraList::RenameGroup(uint32_t groupID, const std::string& name)
{
    if (NVRGroupRecord* group = FindGroup(root_, groupID))
        group->Name = name;
}

// Copies the fields named by the mask into the stored record. Name and RTMP bits work for each
// kind; the others depend on the stored camera's kind, not on the one in from. Mask 0x05 changes
// name, IP and port on kind 1, but only the name on kind 8.
void CNVRCameraList::ModifyCamera(const NVRCameraRecord& from, uint32_t mask, uint32_t secondMask)
{
    NVRCameraRecord* camera = FindCamera(root_, ById(from.ulCameraIDFromNVR));
    if (camera == nullptr)
        return;
    mask &= 0xFF;
    const auto account = [&] {
        camera->AccountName = from.AccountName;
        camera->AccountPassword = from.AccountPassword;
    };
    if (mask & 0x01)
        camera->Name = from.Name;
    if (mask & 0x80) {
        camera->Rtmp1Present = from.Rtmp1Present;
        camera->Rtmp1Server = from.Rtmp1Server;
        camera->Rtmp1Stream1 = from.Rtmp1Stream1;
        camera->Rtmp1Stream2 = from.Rtmp1Stream2;
    }
    // The second RTMP block needs a bit in both masks: 0x20 in the first and 0x10 in the second.
    if ((mask & 0x20) && (secondMask & 0x10)) {
        camera->Rtmp2Present = from.Rtmp2Present;
        camera->Rtmp2Server = from.Rtmp2Server;
        camera->Rtmp2Stream1 = from.Rtmp2Stream1;
        camera->Rtmp2Stream2 = from.Rtmp2Stream2;
    }
    switch (camera->Kind) {
    case 1:
        if (mask & 0x04) {
            camera->IP = from.IP;
            camera->Port = from.Port;
        }
        if (mask & 0x02)
            camera->Password = from.Password;
        break;
    case 8:
        if (mask & 0x02)
            camera->Password = from.Password;
        break;
    case 16:
        if (mask & 0x08)
            account();
        break;
    case 32:
        if (mask & 0x40) {
            camera->URL = from.URL;
            camera->OnvifTypePresent = from.OnvifTypePresent;
            camera->OnvifType = from.OnvifType;
        }
        if (mask & 0x08)
            account();
        break;
    default:
        break;
    }
}

void CNVRCameraList::MoveGroup(uint32_t newParentID, uint32_t groupID)
{
    fillIndex_.Invalidate();
    // The root is in no sub-group list, so a request to move it ends here.
    NVRGroupRecord* parent = FindParentOf(root_, groupID);
    if (parent == nullptr)
        return;
    auto at = std::find_if(parent->Groups.begin(), parent->Groups.end(),
                           [&](const NVRGroupRecord& g) { return g.ID == groupID; });
    // A move below a group the model lacks, or into the group's own sub-tree, would lose it.
    if (FindGroup(root_, newParentID) == nullptr || FindGroup(*at, newParentID) != nullptr)
        return;
    // Taken out before the erase destroys it. The new parent is searched again afterwards, because
    // the erase can shift its siblings: a parent standing right after the moved group changes its
    // place.
    NVRGroupRecord moved = std::move(*at);
    parent->Groups.erase(at);
    moved.ParentID = newParentID;
    FindGroup(root_, newParentID)->Groups.push_back(std::move(moved));
}

void CNVRCameraList::MoveCamera(uint32_t newGroupID, uint32_t cameraID)
{
    fillIndex_.Invalidate();
    const NVRCameraRecord* camera = FindCamera(root_, ById(cameraID));
    if (camera == nullptr || FindGroup(root_, newGroupID) == nullptr)
        return;
    // A copy, because the removal below destroys the record camera points to. Both ends were
    // checked before, so a failed move leaves the tree as it was.
    NVRCameraRecord moved = *camera;
    moved.GroupID = newGroupID;
    RemoveCamera(root_, cameraID);
    FindGroup(root_, newGroupID)->Cameras.push_back(std::move(moved));
}

void CNVRCameraList::DeleteGroup(uint32_t groupID)
{
    fillIndex_.Invalidate();
    // The root cannot be deleted. For other groups, the sub-groups and cameras below go with them.
    if (groupID == 0)
        return;
    if (NVRGroupRecord* parent = FindParentOf(root_, groupID))
        std::erase_if(parent->Groups, [&](const NVRGroupRecord& g) { return g.ID == groupID; });
}

void CNVRCameraList::DeleteCamera(uint32_t cameraID)
{
    fillIndex_.Invalidate();
    const NVRCameraRecord* camera = FindCamera(root_, ById(cameraID));
    if (camera == nullptr)
        return;
    // Finds the group through the record's own GroupID, so that field has to match the group
    // holding the camera. AddCamera and MoveCamera keep it so.
    if (NVRGroupRecord* group = FindGroup(root_, camera->GroupID))
        std::erase_if(group->Cameras, ById(cameraID));
}

void CNVRCameraList::DeleteGroupContents(uint32_t groupID)
{
    fillIndex_.Invalidate();
    // The group itself stays, with its name and place.
    if (NVRGroupRecord* group = FindGroup(root_, groupID)) {
        group->Groups.clear();
        group->Cameras.clear();
    }
}

NVRGroupRecord CNVRCameraList::GetGroupById(uint32_t groupID) const
{
    const NVRGroupRecord* group = FindGroup(root_, groupID);
    // The copy includes the whole sub-tree and does not follow later changes. An unknown id gives
    // a default record.
    return group != nullptr ? *group : NVRGroupRecord{};
}

NVRGroupRecord CNVRCameraList::GetParentGroup(uint32_t groupID) const
{
    if (groupID == 0)
        return {};
    const NVRGroupRecord* parent = FindParentOf(root_, groupID);
    return parent != nullptr ? *parent : NVRGroupRecord{};
}

NVRCameraRecord CNVRCameraList::GetCameraById(uint32_t cameraID) const
{
    const NVRCameraRecord* camera = FindCamera(root_, ById(cameraID));
    return camera != nullptr ? *camera : NVRCameraRecord{};
}

NVRCameraRecord CNVRCameraList::GetCameraByText(const std::string& text, int field) const
{
    const NVRCameraRecord* camera = FindCamera(root_, ByText(text, field));
    return camera != nullptr ? *camera : NVRCameraRecord{};
}

bool CNVRCameraList::HasCameraByText(const std::string& text, int field) const
{
    return FindCameraGroup(root_, ByText(text, field)) != nullptr;
}

NVRGroupRecord CNVRCameraList::GetCameraGroupByText(const std::string& text, int field) const
{
    const NVRGroupRecord* group = FindCameraGroup(root_, ByText(text, field));
    if (group != nullptr)
        return *group;
    // A made-up group carrying the "none" text, so a caller can show the name without testing for
    // a miss.
    NVRGroupRecord none;
    none.Name = WideToUtf8(GetLangText(IDS_NONE));
    return none;
}

bool CNVRCameraList::GroupNameExists(const std::string& name) const { return HoldsGroupName(root_, name); }

// Null means that no state has been stored for the camera. The pointer leads into the map, so a
// later SetCameraStatus shows through it; copy the state before changing it, or the comparison
// there has nothing to compare against.
const CameraStatus* CNVRCameraList::GetCameraStatus(uint32_t cameraID) const
{
    const auto it = states_.find(cameraID);
    return it != states_.end() ? &it->second : nullptr;
}

uint32_t CNVRCameraList::SetCameraStatus(uint32_t cameraID, const CameraStatus& status)
{
    uint32_t changes = 0;
    const auto it = states_.find(cameraID);
    if (it != states_.end()) {
        // One field sets two bits because both record views draw their image from RecordState.
        if (it->second.RecordState != status.RecordState)
            changes |= kTreeRecordSettings | kTreeRecordStatus;
        if (it->second.Online != status.Online)
            changes |= kTreeOnline;
        if (it->second.Analysis != status.Analysis)
            changes |= kTreeAnalysis;
        it->second = status;
        return changes;
    }
    // A first state is compared with zeros: {0x200, 1, 0} returns both record bits and
    // kTreeOnline.
    if (status.RecordState != 0)
        changes |= kTreeRecordSettings | kTreeRecordStatus;
    if (status.Online != 0)
        changes |= kTreeOnline;
    if (status.Analysis != 0)
        changes |= kTreeAnalysis;
    states_.emplace(cameraID, status);
    return changes;
}

void CNVRCameraList::ClearAccountRights()
{
    ForEachCamera(root_, [](NVRCameraRecord& camera) { camera.AccountRights = 0; });
}

const NVRCameraRecord* CNVRCameraList::SetAccountRights(uint32_t cameraID, uint32_t rights)
{
    // The returned pointer leads into the tree and lasts only until the tree changes; null for an
    // unknown id.
    NVRCameraRecord* camera = FindCamera(root_, ById(cameraID));
    if (camera != nullptr)
        camera->AccountRights = rights;
    return camera;
}

void CNVRCameraList::SetGroupAccountRights(uint32_t groupID, uint32_t rights)
{
    // Reaches the cameras of all nested sub-groups too, not just the group's own.
    if (NVRGroupRecord* group = FindGroup(root_, groupID))
        ForEachCamera(*group, [rights](NVRCameraRecord& camera) { camera.AccountRights = rights; });
}

void CNVRCameraList::CollectAccountRights(std::vector<AccountRightsEntry>& list) const
{
    ForEachCamera(root_, [&](const NVRCameraRecord& camera) {
        // Rights of 0 mean no entry, so a cleared camera does not appear in the list.
        if (camera.AccountRights != 0)
            list.push_back({camera.ulCameraIDFromNVR, camera.AccountRights, 0, 0, 0});
    });
}

int CNVRCameraList::RecordStateImage(uint32_t recordState)
{
    // Compares the whole value, not single bits: 0x18, two conditions at once, gets the image for
    // other states.
    switch (recordState) {
    case 0: return kImageRecording;
    case 0x08: return 18;
    case 0x10: return 19;
    case 0x20: return 20;
    case 0x40: return 21;
    case 0x80: return 22;
    default: return kImageOtherRecordState;
    }
}

int CNVRCameraList::CameraImage(uint32_t cameraID, uint32_t style) const
{
    const CameraStatus* status = GetCameraStatus(cameraID);
    // The style is one view, not a mask. Anything but the three named views gets the online image,
    // for which Online has to be exactly 1.
    switch (style) {
    case kTreeRecordSettings:
        return status == nullptr || status->RecordState == 0x200 ? kImageOff : kImageOn;
    case kTreeRecordStatus:
        return status == nullptr ? kImageOtherRecordState : RecordStateImage(status->RecordState);
    case kTreeAnalysis:
        return status != nullptr && status->Analysis != 0 ? kImageOn : kImageOff;
    default:
        return status != nullptr && status->Online == 1 ? kImageCameraOnline : kImageCameraOffline;
    }
}

std::wstring CNVRCameraList::CameraTipText(uint32_t cameraID, uint32_t bits) const
{
    return TipText(GetCameraById(cameraID), GetCameraStatus(cameraID), bits);
}

// Builds the text from the arguments alone, so the record need not be in the tree. The lines keep
// this order whatever the bits, and each ends with a line break: bits 0x03 give name and type.
std::wstring CNVRCameraList::TipText(const NVRCameraRecord& camera, const CameraStatus* status, uint32_t bits)
{
    std::wstring text;
    const auto line = [&](uint32_t bit, const std::wstring& label, const std::wstring& value) {
        if (bits & bit)
            text += GetLangText(label) + value + L"\n";
    };
    const std::wstring* kind = KindKey(camera.Kind);
    line(0x01, IDS_CAMTIP_NAME, platform::ShownNameText(camera.Name));
    line(0x02, IDS_CAMTIP_TYPE, kind != nullptr ? GetLangText(*kind) : std::wstring());
    line(0x04, IDS_CAMTIP_ADDR, IPToText(camera.IP));
    line(0x08, IDS_CAMTIP_PORT, std::to_wstring(camera.Port));
    line(0x10, IDS_CAMTIP_SERL, platform::ShownNameText(camera.SerialNumber));
    line(0x20, IDS_CAMTIP_LINE,
         GetLangText(status != nullptr && status->Online == 1 ? IDS_CAMLINE_ONLINE : IDS_CAMLINE_OFFLINE));
    line(0x40, IDS_CAMTIP_RCST,
         status != nullptr ? RecordStateText(status->RecordState) : GetLangText(IDS_RECORD_NORD));
    return text;
}

std::wstring CNVRCameraList::GroupText(const NVRGroupRecord& group)
{
    // The root's name is the program's own text and is only converted; other names go through
    // ShownNameText.
    return group.ID == 0 ? Utf8ToWide(group.Name) : platform::ShownNameText(group.Name);
}

void CNVRCameraList::NotifyCameraList(uint32_t flags) { OnUpdateCameraList(flags == 0 ? kTreeAll : flags); }

void CNVRCameraList::OnUpdateCameraList(uint32_t flags)
{
    // Broadcast hands the call object nothing but a sink, so the flags travel inside the object.
    class voperatorvalue : public voperator<CNVRUpdateCameraListSink> {
    public:
        explicit voperatorvalue(uint32_t flags) : flags_(flags) {}
        void operator()(CNVRUpdateCameraListSink* sink) override { sink->OnUpdateCameraList(flags_); }

    private:
        uint32_t flags_;
    };
    voperatorvalue call(flags);
    Broadcast(call);
}

std::wstring RecordStateText(uint32_t recordState)
{
    if (recordState == 0)
        return GetLangText(IDS_RECORD_WORK);
    // Several bits may be set together, and their texts follow in table order, separated by a
    // space: 0x18 gives the texts of 0x08 and 0x10. Bits outside the table add nothing, so the
    // result can be empty.
    static const std::pair<uint32_t, const std::wstring*> kBits[] = {
        {0x08, &IDS_RECORD_FAILCNT}, {0x10, &IDS_RECORD_DISCNT}, {0x20, &IDS_RECORD_NODATA},
        {0x40, &IDS_RECORD_DISKFULL}, {0x80, &IDS_RECORD_PLANRD}, {0x200, &IDS_RECORD_NORD},
    };
    std::wstring text;
    for (const auto& [bit, key] : kBits) {
        if ((recordState & bit) == 0)
            continue;
        if (!text.empty())
            text += L' ';
        text += GetLangText(*key);
    }
    return text;
}
