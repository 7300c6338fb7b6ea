/*
 * Offers each pair to the picture parser first and then to the control parser, both filling the
 * one shared record.
 */
#include "ctrl1pic_flag.h"

#include "control1pic_attribute.h"

namespace vudo {

ctrl1pic_flag::ctrl1pic_flag() : attribute_flag(std::make_unique<control1pic_attribute>()) {}

bool ctrl1pic_flag::parse(const std::string& name, const std::string& value)
{
    return picture_flag::parse(name, value) || control_flag::parse(name, value);
}

} // namespace vudo
