#pragma once

#include "IRivozorMan.h"

#include "ui/commctrl.h"

// The process-wide holder of the product texts and the shared image lists, made on first use.
// The image lists are cut from the skin's bitmaps 165 and 166 (icons of 32 and 16 pixels) and
// 164 and 163 (state images) the first time a control asks for one; white is transparent and
// image 80 of the icon lists is overlay 1.
class CRivozorMan : public IRivozorMan {
public:
    static IRivozorMan& Instance();

    std::wstring GetProductName() override { return m_productName; }
    std::wstring GetFileVersion() override { return m_fileVersion; }
    std::wstring GetLegalCopyright() override { return m_legalCopyright; }
    bool AttachListLargeImages(CListCtrl* list) override;
    bool AttachTreeLargeImages(CTreeCtrl* tree) override;
    bool AttachListSmallImages(CListCtrl* list) override;
    bool AttachTreeSmallImages(CTreeCtrl* tree) override;
    bool AttachListLargeStateImages(CListCtrl* list) override;
    bool AttachTreeLargeStateImages(CTreeCtrl* tree) override;
    bool AttachListSmallStateImages(CListCtrl* list) override;
    bool AttachTreeSmallStateImages(CTreeCtrl* tree) override;
    std::int32_t GetSpareValue() override { return m_spareValue; }
    void SetSpareValue(std::int32_t value) override { m_spareValue = value; }

    virtual ~CRivozorMan();

private:
    CRivozorMan();
    void MakeImageLists();
    bool AttachList(CListCtrl* list, HIMAGELIST images, int kind);
    bool AttachTree(CTreeCtrl* tree, HIMAGELIST images, int kind);

    std::wstring m_productName;
    std::wstring m_fileVersion;
    std::wstring m_legalCopyright;
    HIMAGELIST m_largeImages = nullptr;
    HIMAGELIST m_smallImages = nullptr;
    HIMAGELIST m_largeStateImages = nullptr;
    HIMAGELIST m_smallStateImages = nullptr;
    bool m_imagesMade = false;
    std::int32_t m_spareValue = 0;
};
