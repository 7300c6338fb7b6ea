#pragma once

#include "CTsComboBox.h"

#include <map>
#include <memory>

// A combo box whose items are pictures (the language picker's). The list holds a numeric key
// per item; the pictures, their sizes and the caller data live here. Items keep their order of
// insertion: the box is never sorted.
class CTsPicComboBox : public CTsComboBox {
public:
    ~CTsPicComboBox() override;

    // Borrows the bitmap; -1 when its size cannot be read, else the list's answer.
    int AddPicture(HBITMAP bitmap);
    int InsertPicture(int index, HBITMAP bitmap);
    int SetItemData(int index, DWORD data);
    DWORD GetItemData(int index) const;
    int DeleteString(int index);
    HBITMAP GetItemBitmap(int index) const;

protected:
    void PreSubclassWindow() override;
    void DrawItemText(const DRAWITEMSTRUCT* item, CDC* dc) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

private:
    struct Record {
        CSkinPicture picture;
        int width = 0;
        int height = 0;
    };

    int Insert(UINT message, int index, HBITMAP bitmap);
    int KeyAt(int index) const;
    const Record* RecordOf(int key) const;

    std::map<int, std::unique_ptr<Record>> m_pictures;
    std::map<int, DWORD> m_data;
    int m_counter = 0;
};
