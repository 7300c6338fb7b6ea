#pragma once

#include "platform/core/win32_types.h"

#include <map>
#include <optional>
#include <string>

// The items of a wide-text combo box: the list itself holds only a numeric key per item, the
// texts and caller data live here. Keys count up from 1 and are never reused; entries of
// deleted items stay until the control goes.
class ComboItemTexts {
public:
    int NextKey() { return ++counter_; }
    void SetText(int key, const std::wstring& text) { texts_[key] = text; }
    void EraseText(int key) { texts_.erase(key); }
    const std::wstring* Text(int key) const;
    // The first data given for a key stays.
    void SetData(int key, DWORD data) { data_.emplace(key, data); }
    std::optional<DWORD> Data(int key) const;

    // Orders an existing item against a text being added: UTF-16 unit by unit, a shorter
    // prefix first; an item without text sorts first.
    int Compare(int existing_key, const std::wstring& adding) const;

private:
    int counter_ = 0;
    std::map<int, std::wstring> texts_;
    std::map<int, DWORD> data_;
};
