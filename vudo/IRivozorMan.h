#pragma once

#include <cstdint>
#include <string>

class CListCtrl;
class CTreeCtrl;

// The program's product texts and the four image lists that every list and tree control
// shares. They live below the controls because the message box, which every layer can open,
// takes its title from the product name. Each attach operation makes a shared list the
// control's list of one kind and tells whether the control had a list of that kind before;
// the control does not own the list.
class IRivozorMan {
public:
    virtual std::wstring GetProductName() = 0;
    virtual std::wstring GetFileVersion() = 0;
    virtual std::wstring GetLegalCopyright() = 0;
    virtual bool AttachListLargeImages(CListCtrl* list) = 0;
    virtual bool AttachTreeLargeImages(CTreeCtrl* tree) = 0;
    virtual bool AttachListSmallImages(CListCtrl* list) = 0;
    virtual bool AttachTreeSmallImages(CTreeCtrl* tree) = 0;
    virtual bool AttachListLargeStateImages(CListCtrl* list) = 0;
    virtual bool AttachTreeLargeStateImages(CTreeCtrl* tree) = 0;
    virtual bool AttachListSmallStateImages(CListCtrl* list) = 0;
    virtual bool AttachTreeSmallStateImages(CTreeCtrl* tree) = 0;
    virtual std::int32_t GetSpareValue() = 0;
    virtual void SetSpareValue(std::int32_t value) = 0;

protected:
    ~IRivozorMan() = default;
};
