#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "CNVRUpdateCameraListSink.h"
#include "CameraFillIndex.h"
#include "CameraStatus.h"
#include "NVRGroupRecord.h"
#include "platform/ui/commctrl.h"
#include "vobservable.h"

class CToolTipTreeCtrl;

// Image cells of the shared image list that the model's trees use.
enum : int {
    kImageRootGroup = 7,
    kImageGroup = 8,
    kImageCameraOnline = 9,
    kImageCameraOffline = 10,
    kImageRecording = 16,
    kImageOtherRecordState = 17,
    kImageOn = 23,
    kImageOff = 24,
};

// Tree styles, and at the same time the bits of OnUpdateCameraList that ask such a tree to refill.
enum : uint32_t {
    kTreeRecordSettings = 1,
    kTreeRecordStatus = 2,
    kTreeOnline = 4,
    kTreeAnalysis = 8,
    kTreeAll = 15,
};

// One entry of an account's camera assignment: camera id, rights, then three zero words.
using AccountRightsEntry = std::array<uint32_t, 5>;

// The groups, cameras and camera states of the active NVR, filled by the selection page and
// changed by the pages after the NVR confirmed a change. Records handed out are copies.
// UI thread only.
class CNVRCameraList : public vobservable<CNVRUpdateCameraListSink> {
public:
    static CNVRCameraList& Instance();

    // The root's name is the UTF-8 text of IDS_ROOT_GROUP in the language loaded now.
    CNVRCameraList();
    ~CNVRCameraList() override;

    // Structure.
    void ClearTree();
    // Attaches below their parents the groups whose parent is in the model; those stay in the list.
    void AddGroups(std::list<NVRGroupRecord>& groups);
    bool AddCamera(const NVRCameraRecord& camera);
    void RenameGroup(uint32_t groupID, const std::string& name);
    void ModifyCamera(const NVRCameraRecord& camera, uint32_t mask, uint32_t secondMask);
    void MoveGroup(uint32_t newParentID, uint32_t groupID);
    void MoveCamera(uint32_t newGroupID, uint32_t cameraID);
    void DeleteGroup(uint32_t groupID);
    void DeleteCamera(uint32_t cameraID);
    void DeleteGroupContents(uint32_t groupID);

    // Queries: copies, or default records.
    NVRGroupRecord GetGroupById(uint32_t groupID) const;
    NVRGroupRecord GetParentGroup(uint32_t groupID) const;
    NVRCameraRecord GetCameraById(uint32_t cameraID) const;
    // field 0: serial number, 1: URL; exact byte comparison.
    NVRCameraRecord GetCameraByText(const std::string& text, int field) const;
    // Whether the NVR has a camera of that serial number or URL: a group's name, whatever it
    // reads, cannot tell it.
    bool HasCameraByText(const std::string& text, int field) const;
    // The group holding that camera; for none, a group of id 0 named by IDS_NONE.
    NVRGroupRecord GetCameraGroupByText(const std::string& text, int field) const;
    bool GroupNameExists(const std::string& name) const;
    // Valid until the state table changes.
    const CameraStatus* GetCameraStatus(uint32_t cameraID) const;

    // States and account rights.
    uint32_t SetCameraStatus(uint32_t cameraID, const CameraStatus& status);
    void ClearAccountRights();
    const NVRCameraRecord* SetAccountRights(uint32_t cameraID, uint32_t rights);
    void SetGroupAccountRights(uint32_t groupID, uint32_t rights);
    void CollectAccountRights(std::vector<AccountRightsEntry>& list) const;

    // Trees. FillCamTree rebuilds a tree (a window, or the assertion fails) and selects again
    // what was selected, or its neighbour, or the root. Each tree has its own item map, so
    // FindTreeItem answers about the tree asked; image 7 finds the root, 8 a group, others a camera.
    void FillCamTree(CToolTipTreeCtrl* pCamTree, uint32_t style);
    HTREEITEM FindTreeItem(const CToolTipTreeCtrl* tree, uint32_t id, int image) const;

    // Texts and images.
    std::wstring CameraTipText(uint32_t cameraID, uint32_t bits) const;
    // A group as a window shows it: one of id 0 (the root, or none) in the program's words, any
    // other by its name as the NVR gives it, through the rule for outside names.
    static std::wstring GroupText(const NVRGroupRecord& group);
    static int RecordStateImage(uint32_t recordState);
    int CameraImage(uint32_t cameraID, uint32_t style) const;

    // Broadcasts OnUpdateCameraList; 0 means 15.
    void NotifyCameraList(uint32_t flags);
    void OnUpdateCameraList(uint32_t flags) override;

    const NVRGroupRecord& Root() const { return root_; }

    // The layout level of the last camera list reply (0 to 3): 1 ONVIF type, 2 first RTMP
    // target, 3 second RTMP target.
    uint8_t CameraListLayout = 0;

private:
    void InsertGroup(CToolTipTreeCtrl* tree, const NVRGroupRecord& group, HTREEITEM parent, uint32_t style);
    void InsertCamera(CToolTipTreeCtrl* tree, const NVRCameraRecord& camera, HTREEITEM parent, uint32_t style);
    static std::wstring TipText(const NVRCameraRecord& camera, const CameraStatus* status, uint32_t bits);

    NVRGroupRecord root_;
    CameraFillIndex fillIndex_;
    std::map<const CToolTipTreeCtrl*, std::map<HTREEITEM, uint32_t>> treeItems_;
    std::map<uint32_t, CameraStatus> states_;
};

// The record state in words: the texts of its known bits joined by blanks.
std::wstring RecordStateText(uint32_t recordState);
