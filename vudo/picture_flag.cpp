/*
 * Offers each name to the base class first and takes only "pic" itself, storing the value as wide
 * text.
 */
#include "picture_flag.h"

#include "CodePages.h"
#include "SkinNames.h"
#include "picture_attribute.h"

namespace vudo {

picture_flag::picture_flag() : attribute_flag(std::make_unique<picture_attribute>()) {}

bool picture_flag::parse(const std::string& name, const std::string& value)
{
    if (attribute_flag::parse(name, value))
        return true;
    // picture_attribute derives virtually from attribute, which rules out a static_cast down to
    // it.
    auto* record = dynamic_cast<picture_attribute*>(get_attribute());
    if (record == nullptr || !skin_name_equal(name, "pic"))
        return false;
    record->pic = AnsiToWide(value);
    return true;
}

} // namespace vudo
