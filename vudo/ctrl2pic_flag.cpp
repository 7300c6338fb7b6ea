/*
 * Adds the second picture name, "pin", to what the one-picture parser reads.
 */
#include "ctrl2pic_flag.h"

#include "CodePages.h"
#include "SkinNames.h"
#include "control2pic_attribute.h"

namespace vudo {

// As the most-derived class this one initialises the virtual base, so the base parsers' own
// records are not made.
ctrl2pic_flag::ctrl2pic_flag() : attribute_flag(std::make_unique<control2pic_attribute>()) {}

bool ctrl2pic_flag::parse(const std::string& name, const std::string& value)
{
    if (ctrl1pic_flag::parse(name, value))
        return true;
    auto* record = dynamic_cast<control2pic_attribute*>(get_attribute());
    if (record == nullptr || !skin_name_equal(name, "pin"))
        return false;
    record->pin = AnsiToWide(value);
    return true;
}

} // namespace vudo
