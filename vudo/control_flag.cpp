/*
 * Turns the name and value pairs of one layout element into a control_attribute record, one parse
 * call for each pair. True means that the name was taken, so a derived parser can try its own
 * names after a false.
 */
#include "control_flag.h"

#include "CodePages.h"
#include "IResolution.h"
#include "SkinNames.h"
#include "control_attribute.h"

namespace vudo {

// The base is virtual, so this initialiser runs only when control_flag itself is the most-derived
// class.
control_flag::control_flag() : attribute_flag(std::make_unique<control_attribute>()) {}

bool control_flag::parse(const std::string& name, const std::string& value)
{
    if (attribute_flag::parse(name, value))
        return true;
    // A static_cast cannot go down from a virtual base, and attribute is one here.
    auto* record = dynamic_cast<control_attribute*>(get_attribute());
    if (record == nullptr)
        return false;
    const IResolution& resolution = get_resolution();
    if (skin_name_equal(name, "x"))
        record->x = skin_scaled(skin_number(value), resolution.get_x_scale());
    else if (skin_name_equal(name, "y"))
        record->y = skin_scaled(skin_number(value), resolution.get_y_scale());
    else if (skin_name_equal(name, "width"))
        record->width = skin_scaled(skin_number(value), resolution.get_x_scale());
    else if (skin_name_equal(name, "height"))
        record->height = skin_scaled(skin_number(value), resolution.get_y_scale());
    else if (skin_name_equal(name, "text"))
        record->text = AnsiToWide(value);
    else if (skin_name_equal(name, "tips"))
        record->tips = AnsiToWide(value);
    else
        return false;
    return true;
}

} // namespace vudo
