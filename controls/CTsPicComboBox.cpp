#include "CTsPicComboBox.h"

#include "gdi/bitmaps.h"

#include <algorithm>

CTsPicComboBox::~CTsPicComboBox() = default;

void CTsPicComboBox::PreSubclassWindow()
{
    ModifyStyle(CBS_SORT, 0);
    CTsComboBox::PreSubclassWindow();
}

int CTsPicComboBox::KeyAt(int index) const
{
    return static_cast<int>(const_cast<CTsPicComboBox*>(this)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

const CTsPicComboBox::Record* CTsPicComboBox::RecordOf(int key) const
{
    const auto it = m_pictures.find(key);
    return it == m_pictures.end() ? nullptr : it->second.get();
}

int CTsPicComboBox::Insert(UINT message, int index, HBITMAP bitmap)
{
    BITMAP info{};
    if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof(info), &info) == 0)
        return -1;
    auto record = std::make_unique<Record>();
    record->picture.Attach(bitmap);
    record->width = info.bmWidth;
    record->height = info.bmHeight;
    const int key = ++m_counter;
    m_pictures[key] = std::move(record);
    const int at = static_cast<int>(SendMessage(message, static_cast<WPARAM>(index), key));
    if (at == CB_ERR || at == CB_ERRSPACE) {
        m_pictures.erase(key);
        return at;
    }
    SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), key);
    return at;
}

int CTsPicComboBox::AddPicture(HBITMAP bitmap)
{
    return Insert(CB_ADDSTRING, 0, bitmap);
}

int CTsPicComboBox::InsertPicture(int index, HBITMAP bitmap)
{
    return Insert(CB_INSERTSTRING, index, bitmap);
}

int CTsPicComboBox::SetItemData(int index, DWORD data)
{
    const int key = KeyAt(index);
    if (key == CB_ERR)
        return CB_ERR;
    m_data.emplace(key, data);
    return 1;
}

DWORD CTsPicComboBox::GetItemData(int index) const
{
    const int key = KeyAt(index);
    const auto it = key == CB_ERR ? m_data.end() : m_data.find(key);
    return it == m_data.end() ? static_cast<DWORD>(CB_ERR) : it->second;
}

int CTsPicComboBox::DeleteString(int index)
{
    const int key = KeyAt(index);
    if (key != CB_ERR)
        m_pictures.erase(key);
    return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index)));
}

HBITMAP CTsPicComboBox::GetItemBitmap(int index) const
{
    const Record* record = RecordOf(KeyAt(index));
    return record != nullptr ? record->picture.GetBitmap() : nullptr;
}

void CTsPicComboBox::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    const Record* record = RecordOf(static_cast<int>(item->itemData));
    const int height = record != nullptr && record->height > 0 ? record->height : 0;
    item->itemHeight = static_cast<UINT>(std::max<int>(static_cast<int>(item->itemHeight), height) + 4);
}

void CTsPicComboBox::DrawItemText(const DRAWITEMSTRUCT* item, CDC* dc)
{
    const Record* record = RecordOf(static_cast<int>(item->itemData));
    if (record == nullptr)
        return;
    RECT rect{item->rcItem.left + 2, item->rcItem.top + 2, item->rcItem.right - 2, item->rcItem.bottom - 2};
    const int spare = rect.bottom - rect.top - record->height;
    if (spare > 0) {
        rect.top += spare / 2;
        rect.bottom -= spare / 2;
    }
    record->picture.Draw(dc, rect, 0, 0);
}
