// The camera model's structure, queries, states and texts.
#include "CNVRCameraList.h"
#include "HubLanguage.h"
#include "LangText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

NVRGroupRecord Group(uint32_t id, uint32_t parent, const std::string& name)
{
    NVRGroupRecord g;
    g.ID = id;
    g.ParentID = parent;
    g.Name = name;
    return g;
}

// Name and serial number follow from the ID, so a test can look up camera 12 as "SERIAL12". The
// kind matters to ModifyCamera, which copies different fields for different kinds.
NVRCameraRecord Camera(uint32_t id, uint32_t group, uint8_t kind = 1)
{
    NVRCameraRecord c;
    c.ulCameraIDFromNVR = id;
    c.GroupID = group;
    c.Kind = kind;
    c.Name = "cam" + std::to_string(id);
    c.SerialNumber = "SERIAL" + std::to_string(id);
    return c;
}

// The tree as text: "id(child child)" with cameras as "#id".
std::string Shape(const NVRGroupRecord& g)
{
    // Sub-groups are written before cameras, each in stored order, so a change of order among
    // siblings shows up in the string.
    std::string inner;
    for (const auto& c : g.Groups)
        inner += Shape(c) + " ";
    for (const auto& c : g.Cameras)
        inner += "#" + std::to_string(c.ulCameraIDFromNVR) + " ";
    // An empty group is its bare number, but an empty root is "0()", which makes a cleared tree
    // easy to recognise.
    if (inner.empty())
        return g.ID == 0 ? "0()" : std::to_string(g.ID);
    // Each entry added a trailing space, and `inner` is not empty here, so exactly one space is
    // removed.
    inner.pop_back();
    return std::to_string(g.ID) + "(" + inner + ")";
}

// A base class and not a member: bases are constructed before members, so the language is loaded
// before the fixture's `model` is built and takes its root name from it.
struct EnglishLoaded {
    EnglishLoaded() { hubtest::UseLanguage(); }
};

class CameraModel : public testing::Test, EnglishLoaded {
protected:

    // 0 -> 1 -> {2 -> 4, 3}; cameras 10 in 1, 11 in 2, 12 in 4.
    void Build()
    {
        std::list<NVRGroupRecord> groups{Group(1, 0, "one"), Group(2, 1, "two"), Group(3, 1, "three"),
                                         Group(4, 2, "four")};
        // AddGroups takes the groups it places out of the caller's list, so an empty list
        // afterwards means that each one found its parent.
        model.AddGroups(groups);
        ASSERT_TRUE(groups.empty());
        // The first element fixes the type of the braced list, which lets the later pairs be
        // written as plain braces. A failed ASSERT leaves only Build(), not the test that called
        // it.
        for (auto [id, group] : {std::pair{10u, 1u}, {11u, 2u}, {12u, 4u}})
            ASSERT_TRUE(model.AddCamera(Camera(id, group)));
    }

    CNVRCameraList model;
};

TEST_F(CameraModel, RootIsNamedInTheLanguageOfConstruction)
{
    EXPECT_EQ(model.Root().Name, "Top level");
    EXPECT_TRUE(model.GroupNameExists("Top level"));
    // Group names are compared with regard to case.
    EXPECT_FALSE(model.GroupNameExists("top level"));
}

TEST_F(CameraModel, GroupListsInAnyParentOrderBuildTheSameTree)
{
    // In the second order group 4 comes before its parent 2, and 2 before its parent 1, so adding
    // the groups in a single pass through the list would not place them all.
    const std::vector<std::vector<NVRGroupRecord>> orders = {
        {Group(1, 0, "a"), Group(2, 1, "b"), Group(3, 1, "c"), Group(4, 2, "d")},
        {Group(4, 2, "d"), Group(2, 1, "b"), Group(3, 1, "c"), Group(1, 0, "a")},
        {Group(3, 1, "c"), Group(4, 2, "d"), Group(1, 0, "a"), Group(2, 1, "b")},
    };
    std::vector<std::string> shapes;
    for (const auto& order : orders) {
        CNVRCameraList m;
        // A copy, because AddGroups empties the list it is given.
        std::list<NVRGroupRecord> groups(order.begin(), order.end());
        m.AddGroups(groups);
        EXPECT_TRUE(groups.empty());
        shapes.push_back(Shape(m.Root()));
    }
    EXPECT_EQ(shapes[0], "0(1(2(4) 3))");
    EXPECT_EQ(shapes[1], "0(1(2(4) 3))");
    // Siblings keep their list order: 3 before 2 here.
    EXPECT_EQ(shapes[2], "0(1(3 2(4)))");
}

TEST_F(CameraModel, GroupWithoutParentStaysInTheList)
{
    std::list<NVRGroupRecord> groups{Group(1, 0, "a"), Group(7, 99, "orphan")};
    model.AddGroups(groups);
    // ASSERT, because front() on an empty list is undefined. The group whose parent 99 is unknown
    // is left for the caller to see.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().ID, 7u);
    EXPECT_EQ(Shape(model.Root()), "0(1)");
}

TEST_F(CameraModel, StructureTable)
{
    struct Case {
        const char* name;
        std::function<void(CNVRCameraList&)> act;
        std::string shape;
    };
    // MoveGroup and MoveCamera take the destination first: MoveGroup(3, 2) puts group 2 below 3,
    // and 4, #11 and #12 travel with it. Cases that must change nothing expect the string of the
    // freshly built tree, "0(1(2(4(#12) #11) 3 #10))".
    const Case cases[] = {
        {"camera added again moves to the end of the named group",
         [](CNVRCameraList& m) {
             NVRCameraRecord c = Camera(10, 1);
             c.Name = "renamed";
             // Camera 10 is the only one in group 1, so without 13 beside it a move to the end
             // could not be seen.
             m.AddCamera(Camera(13, 1));
             m.AddCamera(c);
             // The second add replaces the stored record and does not leave two cameras with one
             // ID.
             EXPECT_EQ(m.GetCameraById(10).Name, "renamed");
         },
         "0(1(2(4(#12) #11) 3 #13 #10))"},
        {"camera of a group the model lacks is not stored",
         [](CNVRCameraList& m) { EXPECT_FALSE(m.AddCamera(Camera(20, 77))); }, "0(1(2(4(#12) #11) 3 #10))"},
        {"group moved below another group",
         [](CNVRCameraList& m) { m.MoveGroup(3, 2); }, "0(1(3(2(4(#12) #11)) #10))"},
        {"group moved to a group the model lacks: nothing",
         [](CNVRCameraList& m) { m.MoveGroup(77, 2); }, "0(1(2(4(#12) #11) 3 #10))"},
        {"group moved into its own sub-tree: nothing",
         [](CNVRCameraList& m) { m.MoveGroup(4, 2); }, "0(1(2(4(#12) #11) 3 #10))"},
        {"group moved below itself: nothing",
         [](CNVRCameraList& m) { m.MoveGroup(2, 2); }, "0(1(2(4(#12) #11) 3 #10))"},
        {"absent group moved: nothing",
         [](CNVRCameraList& m) { m.MoveGroup(1, 55); }, "0(1(2(4(#12) #11) 3 #10))"},
        {"group moved to the root",
         [](CNVRCameraList& m) {
             m.MoveGroup(0, 4);
             // The group's own ParentID must follow its new place in the tree; a move that only
             // relinked it would leave the record contradicting the tree.
             EXPECT_EQ(m.GetGroupById(4).ParentID, 0u);
         },
         "0(1(2(#11) 3 #10) 4(#12))"},
        {"camera moved",
         [](CNVRCameraList& m) {
             m.MoveCamera(3, 12);
             // The same holds for a camera's GroupID.
             EXPECT_EQ(m.GetCameraById(12).GroupID, 3u);
         },
         "0(1(2(4 #11) 3(#12) #10))"},
        {"camera moved to a group the model lacks: nothing",
         [](CNVRCameraList& m) { m.MoveCamera(77, 12); }, "0(1(2(4(#12) #11) 3 #10))"},
        {"group deleted with its sub-tree", [](CNVRCameraList& m) { m.DeleteGroup(2); }, "0(1(3 #10))"},
        {"the root cannot be deleted", [](CNVRCameraList& m) { m.DeleteGroup(0); }, "0(1(2(4(#12) #11) 3 #10))"},
        {"group contents deleted", [](CNVRCameraList& m) { m.DeleteGroupContents(1); }, "0(1)"},
        {"camera deleted", [](CNVRCameraList& m) { m.DeleteCamera(11); }, "0(1(2(4(#12)) 3 #10))"},
        {"clear keeps the root", [](CNVRCameraList& m) { m.ClearTree(); }, "0()"},
        // Adds after each other change see the tree as it is now.
        {"camera added below a moved group",
         [](CNVRCameraList& m) {
             // Group 4 moves only as part of group 2, yet it must still be found by its ID at its
             // new depth.
             m.MoveGroup(3, 2);
             EXPECT_TRUE(m.AddCamera(Camera(14, 4)));
         },
         "0(1(3(2(4(#12 #14) #11)) #10))"},
        {"moved camera added again leaves the group it was moved to",
         [](CNVRCameraList& m) {
             // Camera 12 was built in group 4 and now sits in 3. Adding it to 1 has to remove it
             // from 3, or the tree would hold it twice.
             m.MoveCamera(3, 12);
             m.AddCamera(Camera(12, 1));
         },
         "0(1(2(4 #11) 3 #10 #12))"},
        {"camera of a deleted group is not stored",
         [](CNVRCameraList& m) {
             // Group 4 goes with its parent 2, so its ID must no longer be accepted as a target.
             m.DeleteGroup(2);
             EXPECT_FALSE(m.AddCamera(Camera(15, 4)));
         },
         "0(1(3 #10))"},
        {"deleted camera added again",
         [](CNVRCameraList& m) {
             // After the delete, ID 11 is free again and may come back in a different group.
             m.DeleteCamera(11);
             m.AddCamera(Camera(11, 3));
         },
         "0(1(2(4(#12)) 3(#11) #10))"},
        {"cameras added after a clear and new groups",
         [](CNVRCameraList& m) {
             // Clearing must also forget the old group IDs: camera 10 can return below the new
             // group 5, but group 1 no longer takes a camera.
             m.ClearTree();
             std::list<NVRGroupRecord> groups{Group(5, 0, "five")};
             m.AddGroups(groups);
             EXPECT_TRUE(m.AddCamera(Camera(10, 5)));
             EXPECT_FALSE(m.AddCamera(Camera(11, 1)));
         },
         "0(5(#10))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model, so each starts by clearing and rebuilding it. Anything a case
        // left behind would show in the next shape.
        model.ClearTree();
        Build();
        c.act(model);
        EXPECT_EQ(Shape(model.Root()), c.shape);
    }
}

TEST_F(CameraModel, Queries)
{
    Build();
    EXPECT_EQ(model.GetParentGroup(4).ID, 2u);
    EXPECT_EQ(model.GetParentGroup(1).ID, 0u);
    // The root has no parent, and the answer is a default record, just as for the unknown group 99
    // below. For group 1 the parent is the real root.
    EXPECT_EQ(model.GetParentGroup(0), NVRGroupRecord{});
    EXPECT_EQ(model.GetGroupById(99), NVRGroupRecord{});
    EXPECT_EQ(Shape(model.GetGroupById(2)), "2(4(#12) #11)");
    EXPECT_EQ(model.GetCameraById(99), NVRCameraRecord{});
    // Field 0 searches the serial numbers; the next test uses field 1 for the URL.
    EXPECT_EQ(model.GetCameraByText("SERIAL12", 0).ulCameraIDFromNVR, 12u);
    EXPECT_EQ(model.GetCameraGroupByText("SERIAL12", 0).ID, 4u);
    const NVRGroupRecord none = model.GetCameraGroupByText("NOSUCH", 0);
    EXPECT_EQ(none.ID, 0u);
    EXPECT_EQ(none.Name, "None");
    EXPECT_TRUE(model.GroupNameExists("four"));
    // Camera 10 exists, but no status was set for it, so there is nothing to point to.
    EXPECT_EQ(model.GetCameraStatus(10), nullptr);
}

// A group may be named like the word for none: whether the NVR has a camera is the list's to say.
TEST_F(CameraModel, ACameraInAGroupNamedNoneIsHeld)
{
    Build();
    std::list<NVRGroupRecord> groups{Group(5, 1, "None")};
    model.AddGroups(groups);
    NVRCameraRecord camera = Camera(13, 5);
    camera.URL = "http://127.0.0.13/onvif/device_service";
    ASSERT_TRUE(model.AddCamera(camera));
    // The last row shows that the search keeps to the chosen field: SERIAL13 exists as a serial
    // number but not as a URL.
    const struct {
        std::string text;
        int field;
        bool held;
        uint32_t group;
    } cases[] = {
        {"SERIAL13", 0, true, 5},
        {"http://127.0.0.13/onvif/device_service", 1, true, 5},
        {"SERIAL12", 0, true, 4},
        {"NOSUCH", 0, false, 0},
        {"SERIAL13", 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.field));
        EXPECT_EQ(model.HasCameraByText(c.text, c.field), c.held);
        const NVRGroupRecord group = model.GetCameraGroupByText(c.text, c.field);
        EXPECT_EQ(group.ID, c.group);
        // The name is "None" both for the real group 5 and for a failed search, so it cannot tell
        // them apart; the ID, 5 against 0, and HasCameraByText can.
        EXPECT_EQ(group.Name, c.group == 4 ? "four" : "None");
    }
}

TEST_F(CameraModel, ModifyCameraTable)
{
    NVRCameraRecord from;
    from.Name = "new";
    from.IP = 0x0A000001;
    from.Port = 8000;
    // The length is passed because the bytes contain zeros; without it the string would end at the
    // first one, after a single character.
    from.Password = std::string("\x01\x00\x02\x00\x03\x00\x04\x00\x05\x00\x06\x00\x07\x00\x08\x00", 16);
    from.AccountName = "user";
    from.AccountPassword = "pw";
    from.URL = "http://127.0.0.1/x";
    from.OnvifTypePresent = 1;
    from.OnvifType = 3;
    from.Rtmp1Present = from.Rtmp2Present = 1;
    from.Rtmp1Server = "r1";
    from.Rtmp2Server = "r2";
    struct Case {
        const char* name;
        uint8_t kind;
        uint32_t mask, second;
        std::function<void(const NVRCameraRecord&)> check;
    };
    // A field is copied only if its mask bit is set and the camera's kind uses it. The bits are
    // 0x01 name, 0x02 password, 0x04 address and port, 0x08 account, 0x20 RTMP 2, 0x40 URL with
    // ONVIF type, and 0x80 RTMP 1. In these cases the address goes with kind 1, the password with
    // 8, the account with 16 and the URL with 32; name and RTMP are shown on kind 1.
    const Case cases[] = {
        {"name", 1, 0x01, 0, [](const NVRCameraRecord& c) { EXPECT_EQ(c.Name, "new"); }},
        {"only the low 8 bits count", 1, 0x100, 0, [](const NVRCameraRecord& c) { EXPECT_EQ(c.Name, "cam10"); }},
        {"RTMP 2 needs bit 0x10 of the second mask", 1, 0x20, 0x01,
         [](const NVRCameraRecord& c) { EXPECT_EQ(c.Rtmp2Server, ""); }},
        {"RTMP 2 with it", 1, 0x20, 0x10, [](const NVRCameraRecord& c) { EXPECT_EQ(c.Rtmp2Server, "r2"); }},
        {"RTMP 1", 1, 0x80, 0, [](const NVRCameraRecord& c) { EXPECT_EQ(c.Rtmp1Server, "r1"); }},
        {"address of kind 1", 1, 0x04, 0,
         [](const NVRCameraRecord& c) {
             EXPECT_EQ(c.IP, 0x0A000001u);
             EXPECT_EQ(c.Port, 8000);
         }},
        {"address of kind 8 stays", 8, 0x04, 0, [](const NVRCameraRecord& c) { EXPECT_EQ(c.IP, 0u); }},
        {"digest with zero bytes, whole, on kind 8", 8, 0x02, 0,
         [&](const NVRCameraRecord& c) { EXPECT_EQ(c.Password, from.Password); }},
        {"account of kind 16", 16, 0x08, 0, [](const NVRCameraRecord& c) { EXPECT_EQ(c.AccountPassword, "pw"); }},
        {"password of kind 16 stays", 16, 0x02, 0, [](const NVRCameraRecord& c) { EXPECT_EQ(c.Password, ""); }},
        {"URL and ONVIF type of kind 32", 32, 0x40, 0,
         [](const NVRCameraRecord& c) {
             EXPECT_EQ(c.URL, "http://127.0.0.1/x");
             EXPECT_EQ(c.OnvifType, 3);
         }},
        {"kind 2 takes nothing but the common fields", 2, 0x4E, 0,
         [](const NVRCameraRecord& c) {
             // 0x4E is 0x40 + 0x08 + 0x04 + 0x02, so the bits for account and URL are set and it
             // is the kind that holds them back.
             EXPECT_EQ(c.AccountName, "");
             EXPECT_EQ(c.URL, "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNVRCameraList m;
        std::list<NVRGroupRecord> groups{Group(1, 0, "g")};
        m.AddGroups(groups);
        m.AddCamera(Camera(10, 1, c.kind));
        // The template is copied for each case and given ID 10, which is how ModifyCamera finds
        // the record to change.
        NVRCameraRecord change = from;
        change.ulCameraIDFromNVR = 10;
        m.ModifyCamera(change, c.mask, c.second);
        c.check(m.GetCameraById(10));
    }
}

TEST_F(CameraModel, DigestWithZeroBytesSurvivesCopies)
{
    Build();
    NVRCameraRecord c = Camera(20, 3, 8);
    // The first byte is already zero, so any step that treated the digest as a C string would
    // leave it empty.
    c.Password = std::string("\x00\xFF\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01", 16);
    model.AddCamera(c);
    EXPECT_EQ(model.GetCameraById(20).Password.size(), 16u);
    EXPECT_EQ(model.GetCameraById(20).Password, c.Password);
    // Groups[1] of group 1 is group 3, since 2 was added before it, and camera 20 is the only one
    // there. The digest is read through the tree as well as by camera ID.
    EXPECT_EQ(model.GetGroupById(1).Groups[1].Cameras[0].Password, c.Password);
}

TEST_F(CameraModel, SetCameraStatusTable)
{
    struct Case {
        const char* name;
        std::optional<CameraStatus> stored;
        CameraStatus next;
        uint32_t changes;
    };
    // The result tells which parts differ: a change in the first field gives 0x1 and 0x2 together,
    // the second 0x4, the third 0x8. A camera without a stored state counts as all zero, so a
    // first state of {0, 0, 0} reports no change.
    const Case cases[] = {
        {"new camera online", std::nullopt, {0, 1, 0}, 0x4},
        {"new camera not recording", std::nullopt, {0x200, 0, 0}, 0x3},
        {"new camera all zero", std::nullopt, {0, 0, 0}, 0},
        {"only analysis changes", CameraStatus{0, 1, 0}, {0, 1, 1}, 0x8},
        {"nothing changes", CameraStatus{8, 1, 1}, {8, 1, 1}, 0},
        {"everything changes", CameraStatus{8, 1, 1}, {0, 0, 0}, 0xF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNVRCameraList m;
        if (c.stored)
            m.SetCameraStatus(5, *c.stored);
        EXPECT_EQ(m.SetCameraStatus(5, c.next), c.changes);
        // The state is stored even when no change is reported, so the pointer must be set by now;
        // ASSERT stops before the next line would read through null.
        ASSERT_NE(m.GetCameraStatus(5), nullptr);
        EXPECT_EQ(*m.GetCameraStatus(5), c.next);
    }
}

TEST_F(CameraModel, AccountRights)
{
    Build();
    // The rights reach the whole sub-tree: camera 11 directly in group 2, and 12 in group 4 below
    // it.
    model.SetGroupAccountRights(2, 7);
    EXPECT_NE(model.SetAccountRights(10, 3), nullptr);
    // An unknown camera yields null, and the list below shows that no entry is made for it.
    EXPECT_EQ(model.SetAccountRights(99, 3), nullptr);
    std::vector<AccountRightsEntry> list;
    model.CollectAccountRights(list);
    EXPECT_EQ(list, (std::vector<AccountRightsEntry>{{10, 3, 0, 0, 0}, {11, 7, 0, 0, 0}, {12, 7, 0, 0, 0}}));
    model.ClearAccountRights();
    // Emptied first, so anything found afterwards can only come from the second collection.
    list.clear();
    model.CollectAccountRights(list);
    EXPECT_TRUE(list.empty());
}

struct FlagSink : CNVRUpdateCameraListSink {
    std::vector<uint32_t> flags;
    void OnUpdateCameraList(uint32_t f) override { flags.push_back(f); }
};

TEST_F(CameraModel, NotifyZeroMeansEverything)
{
    FlagSink sink;
    model.Advise(&sink);
    model.NotifyCameraList(0);
    model.NotifyCameraList(4);
    // The sink is local and is destroyed before the fixture's model, so the model must let go of
    // it here.
    model.Unadvise(&sink);
    // 0 is delivered as 15, the four change bits 0x1, 0x2, 0x4 and 0x8 together; other values pass
    // through unchanged.
    EXPECT_EQ(sink.flags, (std::vector<uint32_t>{15, 4}));
}

TEST_F(CameraModel, RecordStateTextsAndImages)
{
    // 0x18 is 0x08 + 0x10, and the texts of both bits are joined by a space. "Recording normally"
    // belongs to a state of exactly 0, so the unknown bit 0x1000 yields no text at all.
    EXPECT_EQ(RecordStateText(0x18), L"Cannot connect Disconnected");
    EXPECT_EQ(RecordStateText(0), L"Recording normally");
    EXPECT_EQ(RecordStateText(0x1000), L"");
    struct Case {
        uint32_t state;
        int image;
    };
    // The five single bits from 0x08 to 0x80 have images 18 to 22. The combination 0x18 and the
    // other bits tried here fall back to 17.
    for (const Case c : {Case{0, 16}, {0x08, 18}, {0x10, 19}, {0x20, 20}, {0x40, 21}, {0x80, 22}, {0x18, 17},
                         {0x200, 17}, {0x1000, 17}})
        EXPECT_EQ(CNVRCameraList::RecordStateImage(c.state), c.image) << c.state;
}

TEST_F(CameraModel, CameraImagesByStyle)
{
    model.SetCameraStatus(1, {0x200, 1, 0});
    model.SetCameraStatus(2, {0x08, 2, 5});
    struct Case {
        uint32_t camera, style;
        int image;
    };
    // Style 2 follows RecordStateImage for a known state, but a camera without one gets 17, not
    // the 16 that a state of 0 would give. In style 4 camera 2, whose second field is 2 and not 1,
    // shows the same image as the camera without a state.
    const Case cases[] = {
        {1, 1, 24}, {2, 1, 23}, {3, 1, 24},  // no state known: off
        {1, 2, 17}, {2, 2, 18}, {3, 2, 17},
        {1, 4, 9},  {2, 4, 10}, {3, 4, 10},
        {1, 8, 24}, {2, 8, 23}, {3, 8, 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.CameraImage(c.camera, c.style), c.image) << c.camera << " " << c.style;
}

TEST_F(CameraModel, TooltipLines)
{
    Build();
    NVRCameraRecord c = Camera(30, 1, 8);
    // The highest byte comes first in the text: 7F, 00, 01, 05 reads 127.0.1.5.
    c.IP = 0x7F000105;
    c.Port = 554;
    model.AddCamera(c);
    const std::wstring noState = model.CameraTipText(30, 0x7F);
    // 0x7F has seven bits set and each adds one line ending in a line break, so counting the
    // breaks counts the lines.
    EXPECT_EQ(std::count(noState.begin(), noState.end(), L'\n'), 7);
    EXPECT_EQ(noState.back(), L'\n');
    EXPECT_NE(noState.find(L"Name:cam30\n"), std::wstring::npos) << noState.size();
    EXPECT_NE(noState.find(L"127.0.1.5\n"), std::wstring::npos);
    EXPECT_NE(noState.find(L"554\n"), std::wstring::npos);
    EXPECT_NE(noState.find(L"SERIAL30\n"), std::wstring::npos);
    // Without a stored state the tooltip still has its state lines, worded as offline and not
    // recording.
    EXPECT_NE(noState.find(L"Offline\n"), std::wstring::npos);
    EXPECT_NE(noState.find(L"Not recording\n"), std::wstring::npos);
    model.SetCameraStatus(30, {0x18, 1, 0});
    // 0x60 is 0x20 + 0x40, the online line and the recording line.
    const std::wstring online = model.CameraTipText(30, 0x60);
    EXPECT_EQ(std::count(online.begin(), online.end(), L'\n'), 2);
    EXPECT_NE(online.find(L"Online\n"), std::wstring::npos);
    EXPECT_NE(online.find(L"Cannot connect Disconnected\n"), std::wstring::npos);
    EXPECT_EQ(model.CameraTipText(30, 0), L"");
}

TEST_F(CameraModel, TooltipInChinese)
{
    hubtest::UseLanguage(2052);
    // A new model is needed, because the fixture's own took its root name while English was
    // loaded.
    CNVRCameraList m;
    EXPECT_EQ(m.Root().Name, "顶层");
    std::list<NVRGroupRecord> groups{Group(1, 0, "g")};
    m.AddGroups(groups);
    m.AddCamera(Camera(10, 1));
    // 0x41 asks for the name line and the recording line. GetLangText has to run while Chinese is
    // still loaded, or the expected label would be in the wrong language.
    EXPECT_EQ(m.CameraTipText(10, 0x41), L"名称：cam10\n" + GetLangText(L"IDS_CAMTIP_RCST") + L"未录像\n");
    // The loaded language outlives this test. CameraModel loads English again for each test, but a
    // test outside the fixture would not.
    hubtest::UseLanguage();
}

}  // namespace
