/*
 * Holds one layout record while its attributes are read, fills in the id and then gives the record
 * up to the caller.
 */
#include "attribute_flag.h"

#include "SkinNames.h"

namespace vudo {

attribute_flag::attribute_flag(std::unique_ptr<attribute> record) : m_attribute(std::move(record)) {}

bool attribute_flag::parse(const std::string& name, const std::string& value)
{
    if (!m_attribute || !skin_name_equal(name, "id"))
        return false;
    m_attribute->id = skin_number(value);
    return true;
}

attribute* attribute_flag::get_attribute() const { return m_attribute.get(); }

// Afterwards the parser is empty: get_attribute returns null and parse refuses every pair.
std::unique_ptr<attribute> attribute_flag::detach_attribute() { return std::move(m_attribute); }

} // namespace vudo
