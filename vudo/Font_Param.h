#pragma once

#include <string>

class CFont;

namespace vudo {

// One font definition: its id, size in tenths of a point and weight; it makes its font
// on the first request and holds it until released.
class Font_Param {
public:
    virtual CFont* get_font(const std::wstring& face) = 0;
    virtual int id() const = 0;
    virtual void release_font() = 0;
    virtual int size() const = 0;
    virtual int weight() const = 0;
    virtual std::wstring default_face() const = 0;
    virtual int charset() const = 0;

protected:
    ~Font_Param() = default;
};

} // namespace vudo
