/*
 * Cuts skin bitmaps into image lists and hands the same lists to list and tree controls, alongside
 * product and version texts stored at construction. An attach call first runs MakeImageLists,
 * which does its work once, then passes the wanted list to the control. The one instance owns the
 * lists and destroys them at its own end, so the controls share them and must not destroy them.
 */
#include "CRivozorMan.h"

#include "BMPProcess.h"
#include "CSkinPicture.h"
#include "FileSystem.h"
#include "ImageGridCut.h"
#include "VersionInfo.h"

#include "ui/CListCtrl.h"
#include "ui/CTreeCtrl.h"
#include "ui/image_list.h"

namespace {

constexpr UINT kLargeBitmap = 165;
constexpr UINT kSmallBitmap = 166;
constexpr UINT kLargeStateBitmap = 164;
constexpr UINT kSmallStateBitmap = 163;
constexpr COLORREF kTransparent = RGB(255, 255, 255);
constexpr int kGridColumns = 10;
constexpr int kGridRows = 10;
constexpr int kOverlayImage = 80;

// A list of the grid's cell centres; null when the bitmap does not load, empty when its pixels
// cannot be read.
HIMAGELIST CutGrid(UINT id, int cx, int cy)
{
    CSkinPicture picture;
    if (!picture.LoadBitmapResource(id))
        return nullptr;
    // Starts with room for 100 images, the 10 x 10 cells of the grid.
    HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR24 | ILC_MASK, 100, 100);
    int width = 0;
    int height = 0;
    const std::unique_ptr<BYTE[]> rgb = BitmapToRgb24(picture.GetBitmap(), &width, &height);
    if (rgb == nullptr)
        return list;
    for (const RECT& cell : vudo::GridImageRects(width, height, cx, cy, kGridColumns, kGridRows)) {
        // The last pixel is passed, not the edge after it: a cell from 0 to 32 goes in as 0 to 31.
        HBITMAP image = Rgb24ToBitmap(kPixelFormatUnknown, rgb.get(), width, height, cell.left, cell.top,
                                      cell.right - 1, cell.bottom - 1);
        // The list keeps its own copy of the pixels, so the cell bitmap is deleted at once;
        // otherwise one handle would leak per cell.
        ImageList_AddMasked(list, image, kTransparent);
        DeleteObject(image);
    }
    return list;
}

HIMAGELIST CutStrip(UINT id, int cx, int cy)
{
    CSkinPicture picture;
    if (!picture.LoadBitmapResource(id))
        return nullptr;
    HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR24 | ILC_MASK, 10, 10);
    // The whole strip goes in at once and the list splits it by cx: 220 pixels at cx 22 make 10
    // images.
    ImageList_AddMasked(list, picture.GetBitmap(), kTransparent);
    return list;
}

}  // namespace

CRivozorMan::CRivozorMan()
    : m_productName(L"Rivozor")
{
    const std::wstring program = GetModulePathW(nullptr);
    m_fileVersion = GetVerInfoFileVersionW(program);
    m_legalCopyright = GetVerInfoLegalCopyrightW(program);
}

CRivozorMan::~CRivozorMan()
{
    // A small list is made only after its large one, so when there is no large list to destroy
    // there is no small one either.
    if (ImageList_Destroy(m_largeStateImages))
        ImageList_Destroy(m_smallStateImages);
    if (ImageList_Destroy(m_largeImages))
        ImageList_Destroy(m_smallImages);
}

IRivozorMan& CRivozorMan::Instance()
{
    static CRivozorMan instance;
    return instance;
}

// The lists are cut when a control first asks for one, once the skin folder is known.
void CRivozorMan::MakeImageLists()
{
    if (m_imagesMade)
        return;
    // Set before the cutting, so a bitmap that fails to load is not tried again; a first call
    // before the skin folder is set leaves the lists null for good.
    m_imagesMade = true;
    m_largeImages = CutGrid(kLargeBitmap, 32, 32);
    if (m_largeImages != nullptr)
        m_smallImages = CutGrid(kSmallBitmap, 16, 16);
    m_largeStateImages = CutStrip(kLargeStateBitmap, 22, 32);
    if (m_largeStateImages != nullptr)
        m_smallStateImages = CutStrip(kSmallStateBitmap, 11, 16);
    ImageList_SetOverlayImage(m_largeImages, kOverlayImage, 1);
    ImageList_SetOverlayImage(m_smallImages, kOverlayImage, 1);
}

bool CRivozorMan::AttachList(CListCtrl* list, HIMAGELIST images, int kind)
{
    return list != nullptr && list->SetImageList(images, kind) != nullptr;
}

bool CRivozorMan::AttachTree(CTreeCtrl* tree, HIMAGELIST images, int kind)
{
    return tree != nullptr && tree->SetImageList(images, kind) != nullptr;
}

bool CRivozorMan::AttachListLargeImages(CListCtrl* list) { MakeImageLists(); return AttachList(list, m_largeImages, LVSIL_NORMAL); }
bool CRivozorMan::AttachTreeLargeImages(CTreeCtrl* tree) { MakeImageLists(); return AttachTree(tree, m_largeImages, TVSIL_NORMAL); }
bool CRivozorMan::AttachListSmallImages(CListCtrl* list) { MakeImageLists(); return AttachList(list, m_smallImages, LVSIL_SMALL); }
// A tree view has no small-icon kind, so the small list takes the place of the normal one.
bool CRivozorMan::AttachTreeSmallImages(CTreeCtrl* tree) { MakeImageLists(); return AttachTree(tree, m_smallImages, TVSIL_NORMAL); }
bool CRivozorMan::AttachListLargeStateImages(CListCtrl* list) { MakeImageLists(); return AttachList(list, m_largeStateImages, LVSIL_STATE); }
bool CRivozorMan::AttachTreeLargeStateImages(CTreeCtrl* tree) { MakeImageLists(); return AttachTree(tree, m_largeStateImages, TVSIL_STATE); }
bool CRivozorMan::AttachListSmallStateImages(CListCtrl* list) { MakeImageLists(); return AttachList(list, m_smallStateImages, LVSIL_STATE); }
bool CRivozorMan::AttachTreeSmallStateImages(CTreeCtrl* tree) { MakeImageLists(); return AttachTree(tree, m_smallStateImages, TVSIL_STATE); }
