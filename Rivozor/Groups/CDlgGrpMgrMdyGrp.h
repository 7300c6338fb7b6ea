#pragma once
// The group editor (dialog 175), a child of the group and camera tree page: shows one group and
// renames, moves or deletes it. While a request waits the editor is disabled; each confirmed
// change goes into the camera model, which makes the tree page rebuild and show the group again.

#include "CDialogChild.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "GroupWrites.h"
#include "NVRCommandSinks.h"

#include <cstdint>

class CDlgGrpMgrMdyGrp : public CDialogChild, public CNVRCommandSink {
public:
    enum { IDD = 175 };
    explicit CDlgGrpMgrMdyGrp(CWnd* parent = nullptr);
    ~CDlgGrpMgrMdyGrp() override;

    BOOL OnInitDialog() override;
    void OnCommandReply() override;

    // The root (0) is shown with every control disabled.
    void ShowGroup(uint32_t groupID);
    void OnRename();
    void OnDelete();
    void OnPickParent();
    void OnMove();
    void OnMoveFromMenu();

    CTsEditBase& NameEdit() { return m_name; }
    CTsButtonST& ParentButton() { return m_parent; }
    CTsButtonST& MoveButton() { return m_move; }
    CTsButtonST& RenameButton() { return m_rename; }
    CTsButtonST& DeleteButton() { return m_delete; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    // The picked parent, or nothing when the picker was cancelled or chose the present parent.
    bool PickParent();
    void Send(uint16_t command, const void* request, CTsButtonST& at);

    CTsStaticText m_parentCaption;
    CTsStaticText m_caption;
    CTsStaticText m_nameCaption;
    CTsEditBase m_name;
    CTsButtonST m_parent;
    CTsButtonST m_move;
    CTsButtonST m_rename;
    CTsButtonST m_delete;
    CTsButtonST m_spare;
    PendingWrites m_pending;
    uint32_t m_groupID = 0;
    uint32_t m_newParentID = 0;
};
