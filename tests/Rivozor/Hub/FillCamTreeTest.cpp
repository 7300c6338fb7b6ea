// Trees filled from the model, offscreen: images by state in each style, tooltips in English and
// Simplified Chinese, the selection kept across refills, and two trees filled in turn.
#include "CNVRCameraList.h"
#include "CToolTipTreeCtrl.h"
#include "HubLanguage.h"
#include "LangText.h"
#include "WindowShot.h"
#include "assert_error.h"
#include "ui/thread_tooltip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A parent of 0 puts the group directly below the root.
NVRGroupRecord Group(uint32_t id, uint32_t parent, const std::string& name)
{
    NVRGroupRecord g;
    g.ID = id;
    g.ParentID = parent;
    g.Name = name;
    return g;
}

// Serial number and address are derived from the id, so no two cameras share them: camera 11 gets
// SERIAL11 and 0x7F00010B, which is 127.0.1.11.
NVRCameraRecord Camera(uint32_t id, uint32_t group, const std::string& name)
{
    NVRCameraRecord c;
    c.ulCameraIDFromNVR = id;
    c.GroupID = group;
    c.Kind = 1;
    c.Name = name;
    c.SerialNumber = "SERIAL" + std::to_string(id);
    c.IP = 0x7F000100 + id;
    c.Port = 80;
    return c;
}

// Each test starts with English texts, a visible host window, an empty tree inside it and a fresh
// model. Nothing of the model is in the tree until the test calls FillCamTree, and later changes
// to the model show only after another fill.
class FillCamTree : public testing::Test {
protected:
    void SetUp() override
    {
        hubtest::UseLanguage();
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 40, 40, 320, 260, nullptr, nullptr));
        ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 240), &host_, 7));
        BuildModel();
    }

    // The root takes its name in the language loaded when the model is built.
    void BuildModel()
    {
        model_ = std::make_unique<CNVRCameraList>();
        // Top level -> Lobby (cameras 11, 12) -> Stairs (13); Yard (14).
        std::list<NVRGroupRecord> groups{Group(1, 0, "Lobby"), Group(2, 1, "Stairs"), Group(3, 0, "Yard")};
        model_->AddGroups(groups);
        // Four cameras are added but only three get a status below. Camera 14 is left without one,
        // so that the tests also cover a camera whose state is not known.
        for (auto [id, group, name] : {std::tuple{11u, 1u, "door"}, {12u, 1u, "desk"}, {13u, 2u, "landing"},
                                       {14u, 3u, "gate"}})
            model_->AddCamera(Camera(id, group, name));
        // The three values are the record state, the online flag and the analysis flag, in that
        // order.
        model_->SetCameraStatus(11, {0, 1, 0});       // recording, online
        model_->SetCameraStatus(12, {0x10, 0, 1});    // disconnected, analysis on
        model_->SetCameraStatus(13, {0x200, 1, 0});   // not recording
    }
    void TearDown() override
    {
        // The thread's tooltip, made when the pointer rested on an item, lives on otherwise.
        if (HWND tooltip = platform::ui::ThreadToolTip())
            DestroyWindow(tooltip);
        tree_.DestroyWindow();
        host_.DestroyWindow();
        // The tooltip test ends with Chinese loaded, so English is put back for whatever runs
        // next.
        hubtest::UseLanguage();
    }

    // Gives -1 when the camera is not in the tree or its image cannot be read. The image passed to
    // FindTreeItem only says that a camera is wanted, not which picture it shows: camera 12 is
    // found this way even while it is drawn as offline.
    int ImageOf(const CToolTipTreeCtrl& tree, uint32_t camera) const
    {
        HTREEITEM item = model_->FindTreeItem(&tree, camera, kImageCameraOnline);
        int image = -1, selected = -1;
        if (item == nullptr || !tree.GetItemImage(item, image, selected))
            return -1;
        // A camera must not change its picture when it is selected.
        EXPECT_EQ(image, selected);
        return image;
    }

    // The tip the tree gives for an item, asked as the tooltip asks.
    std::wstring TipOf(HTREEITEM item)
    {
        // The item is scrolled into view first, because a tree control gives no rectangle for an
        // item that is not visible. The pointer is then put three pixels inside the label, over
        // the item being asked about.
        CRect label;
        tree_.EnsureVisible(item);
        tree_.GetItemRect(item, &label, TRUE);
        POINT screen{label.left + 3, label.top + 3};
        tree_.ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        NMTTDISPINFOW info{};
        info.hdr = NMHDR{nullptr, reinterpret_cast<UINT_PTR>(item), TTN_NEEDTEXTW};
        // The text pointer starts at the structure's own buffer. If it still points there after
        // the message, the tree supplied no text and the result is empty.
        info.lpszText = info.szText;
        tree_.SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        return info.lpszText == info.szText ? L"" : info.lpszText;
    }

    // Only the saving of the picture is checked; what it shows is left to whoever looks at it.
    void Shot(const std::string& state, const char* language)
    {
        const std::string path = std::string(RIVOZOR_SHOT_DIR) + "/hub-camtree-" + state + "-" + language + ".png";
        EXPECT_TRUE(WindowShot(host_.m_hWnd).SavePng(path)) << path;
    }

    CWnd host_;
    CToolTipTreeCtrl tree_;
    std::unique_ptr<CNVRCameraList> model_;
};

TEST_F(FillCamTree, ImagesByStateInEachStyle)
{
    struct Case {
        uint32_t style;
        int door, desk, landing, gate;  // gate has no state
    };
    // In the kTreeOnline row the door and the landing have the online flag 1 and get 9, while the
    // desk with 0 gets 10. The gate has no status and is drawn like an offline camera. In the
    // kTreeAnalysis row only the desk has analysis on, so it alone gets 23.
    const Case cases[] = {
        {kTreeRecordSettings, 23, 23, 24, 24},
        {kTreeRecordStatus, 16, 19, 17, 17},
        {kTreeOnline, 9, 10, 9, 10},
        {kTreeAnalysis, 24, 23, 24, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The same tree is filled four times without being cleared here, so the item count below
        // also shows that a fill replaces the earlier items.
        model_->FillCamTree(&tree_, c.style);
        EXPECT_EQ(ImageOf(tree_, 11), c.door);
        EXPECT_EQ(ImageOf(tree_, 12), c.desk);
        EXPECT_EQ(ImageOf(tree_, 13), c.landing);
        EXPECT_EQ(ImageOf(tree_, 14), c.gate);
        // Root 7, groups 8, every group expanded, the root's name from the language.
        HTREEITEM root = tree_.GetRootItem();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(tree_.GetItemText(root), L"Top level");
        // The root answers to id 0, the value top-level groups carry as their parent.
        EXPECT_EQ(model_->FindTreeItem(&tree_, 0, kImageRootGroup), root);
        EXPECT_NE(model_->FindTreeItem(&tree_, 2, kImageGroup), nullptr);
        // One root, three groups and four cameras make 8.
        EXPECT_EQ(tree_.GetCount(), 8u);
    }
}

TEST_F(FillCamTree, TooltipsInEnglishAndChinese)
{
    for (int language : {1033, 2052}) {
        SCOPED_TRACE(language);
        hubtest::UseLanguage(language);
        // The model has to be rebuilt after the language changes, or the root would keep its name
        // in the previous language.
        BuildModel();
        model_->FillCamTree(&tree_, kTreeOnline);
        EXPECT_EQ(tree_.GetItemText(tree_.GetRootItem()), GetLangText(L"IDS_ROOT_GROUP"));
        // Camera 12 is asked because its record state 0x10 must bring the text for a disconnected
        // camera into the tip.
        const std::wstring tip = TipOf(model_->FindTreeItem(&tree_, 12, kImageCameraOnline));
        EXPECT_EQ(tip, model_->CameraTipText(12, 0x7F));
        EXPECT_NE(tip.find(GetLangText(L"IDS_CAMTIP_NAME") + L"desk\n"), std::wstring::npos);
        EXPECT_NE(tip.find(GetLangText(L"IDS_RECORD_DISCNT")), std::wstring::npos);
        EXPECT_EQ(std::count(tip.begin(), tip.end(), L'\n'), 7);
        Shot("online", language == 1033 ? "en" : "zh");
    }
}

TEST_F(FillCamTree, SelectionIsRestoredOrFallsToTheNeighbourOrTheRoot)
{
    model_->FillCamTree(&tree_, kTreeOnline);
    tree_.SelectItem(model_->FindTreeItem(&tree_, 11, kImageCameraOnline));
    model_->FillCamTree(&tree_, kTreeRecordStatus);
    // The selection is carried over by the id in the item data, here also across a change of
    // style.
    EXPECT_EQ(tree_.GetItemData(tree_.GetSelectedItem()), 11u);

    // The selected camera goes: its next sibling (the desk) is selected.
    model_->DeleteCamera(11);
    model_->FillCamTree(&tree_, kTreeOnline);
    EXPECT_EQ(tree_.GetItemData(tree_.GetSelectedItem()), 12u);

    // The last of its group goes: the previous sibling, here the group Stairs.
    model_->FillCamTree(&tree_, kTreeOnline);
    // Stairs lies in Lobby beside the desk and comes before it, so once the desk is gone the group
    // is the nearest item left.
    model_->DeleteCamera(12);
    model_->FillCamTree(&tree_, kTreeOnline);
    HTREEITEM selected = tree_.GetSelectedItem();
    EXPECT_EQ(tree_.GetItemData(selected), 2u);
    int image = 0, selectedImage = 0;
    tree_.GetItemImage(selected, image, selectedImage);
    // The id 2 alone does not prove that a group is selected, since a camera could have the same
    // number; the image settles it.
    EXPECT_EQ(image, kImageGroup);

    // Selection and neighbours gone: the root.
    model_->DeleteGroup(1);
    // Deleting Lobby takes Stairs with it. Yard is still in the tree, yet the selection goes to
    // the root and not to another group.
    model_->FillCamTree(&tree_, kTreeOnline);
    EXPECT_EQ(tree_.GetSelectedItem(), tree_.GetRootItem());
}

// A group and a camera with the same id are told apart by the image's class.
TEST_F(FillCamTree, GroupAndCameraOfOneIdAreToldApart)
{
    // The camera shares id 1 with Lobby but is placed in Yard. It has no status.
    model_->AddCamera(Camera(1, 3, "one"));
    model_->FillCamTree(&tree_, kTreeOnline);
    HTREEITEM group = model_->FindTreeItem(&tree_, 1, kImageGroup);
    HTREEITEM camera = model_->FindTreeItem(&tree_, 1, kImageCameraOffline);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(group, camera);
    EXPECT_EQ(tree_.GetItemText(group), L"Lobby");
    EXPECT_EQ(tree_.GetItemText(camera), L"one");
}

TEST_F(FillCamTree, TwoTreesFilledInTurnAnswerEachForItself)
{
    CToolTipTreeCtrl other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host_, 8));
    model_->FillCamTree(&tree_, kTreeOnline);
    // The camera is removed between the two fills, so the first tree still holds it and the second
    // never gets it. This makes a mix-up of the two trees visible.
    model_->DeleteCamera(14);
    model_->FillCamTree(&other, kTreeAnalysis);
    // Each tree answers with its own items, whichever was filled last.
    for (CToolTipTreeCtrl* t : {&tree_, &other}) {
        HTREEITEM door = model_->FindTreeItem(t, 11, kImageCameraOnline);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(t->GetItemText(door), L"door");
        EXPECT_EQ(t->GetItemData(door), 11u);
    }
    EXPECT_NE(model_->FindTreeItem(&tree_, 11, kImageCameraOnline), model_->FindTreeItem(&other, 11, kImageCameraOnline));
    EXPECT_NE(model_->FindTreeItem(&tree_, 14, kImageCameraOnline), nullptr);
    EXPECT_EQ(model_->FindTreeItem(&other, 14, kImageCameraOnline), nullptr);
    EXPECT_EQ(ImageOf(tree_, 11), kImageCameraOnline);
    EXPECT_EQ(ImageOf(other, 11), kImageOff);
    other.DestroyWindow();
    // A tree whose window is gone is answered with null, not with an item remembered from its last
    // fill.
    EXPECT_EQ(model_->FindTreeItem(&other, 11, kImageCameraOnline), nullptr);
}

TEST_F(FillCamTree, MissingOrDestroyedTreeFailsTheAssertion)
{
    CToolTipTreeCtrl gone;
    ASSERT_TRUE(gone.Create(WS_CHILD, CRect(0, 0, 10, 10), &host_, 9));
    gone.DestroyWindow();
    // One case has no object at all, the other an object whose window has been destroyed. The cast
    // gives both list elements the same type, which the loop needs.
    for (CToolTipTreeCtrl* tree : {static_cast<CToolTipTreeCtrl*>(nullptr), &gone}) {
        try {
            model_->FillCamTree(tree, kTreeOnline);
            ADD_FAILURE() << "no assertion";
        } catch (const assert_error& error) {
            const std::string report = error.what();
            // The report must contain the condition word for word, so rewording the assertion in
            // FillCamTree also means changing this text.
            EXPECT_NE(report.find("pCamTree && IsValidWindow(pCamTree)"), std::string::npos);
            EXPECT_NE(report.find("NvrCameraList"), std::string::npos);
            EXPECT_NE(report.find("532"), std::string::npos);
        }
    }
}

}  // namespace
