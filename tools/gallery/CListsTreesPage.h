#pragma once

#include "CColumnTreeCtrl.h"
#include "CListCtrlCl.h"
#include "CListCtrlEx.h"
#include "CMyTreeCtrl.h"
#include "CTsMultiTree.h"

#include "ui/CDialog.h"

// The gallery's page of lists and trees, each filled: a colour list under its gradient header
// with coloured cells and a selected row, a row-colour list, a multi-select tree with three
// items selected, a three-column tree with check boxes and a check-box tree. Lettered in
// English or in Simplified Chinese.
class CListsTreesPage : public CDialog {
public:
    static constexpr UINT IDD = 9001;

    explicit CListsTreesPage(bool chinese, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void FillColourList();
    void FillRowColourList();
    void FillMultiTree();
    void FillColumnTree();
    void FillCheckTree();
    const wchar_t* Text(int index) const;

    bool m_chinese;
    CListCtrlCl m_colourList;
    CListCtrlEx m_rowList;
    CTsMultiTree m_multiTree;
    CColumnTreeCtrl m_columnTree;
    CMyTreeCtrl m_checkTree;
};
