#pragma once

namespace ResConfigMan {

// A per-language resource index: language id to the name of that language's file,
// in ascending id order.
class ILangConfigMan {
public:
    virtual const wchar_t* GetName(int language_id) const = 0;
    virtual int GetFirstId() const = 0;
    virtual int GetNextId(int language_id) const = 0;
    virtual unsigned GetCount() const = 0;
    virtual int GetIdAt(unsigned index) const = 0;

protected:
    ~ILangConfigMan() = default;
};

} // namespace ResConfigMan

// Null when the file is missing, broken or lists no usable entry; a null path counts as empty.
ResConfigMan::ILangConfigMan* CreateLangConfigMan(const wchar_t* path);
// True when the object was made by CreateLangConfigMan and is now deleted.
bool DestroyLangConfigMan(ResConfigMan::ILangConfigMan* manager);
