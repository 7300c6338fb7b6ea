/*
 * Maps a layout element's name to a function that makes its parser, so several names can share one
 * parser type.
 */
#include "CreateControlFlag.h"

#include "SkinNames.h"
#include "ctrl2pic_flag.h"

#include <map>

namespace vudo {

namespace {

using factory = std::unique_ptr<IControlFlag> (*)();

// Gives the parser types one signature, so that plain function pointers fit in the table.
template <typename Flag>
std::unique_ptr<IControlFlag> make() { return std::make_unique<Flag>(); }

const std::map<std::string, factory>& keywords()
{
    // Built on the first call. The keys must be lower case, because the name is lowered before the
    // lookup.
    static const std::map<std::string, factory> table = {
        {"edit", &make<control_flag>},      {"rect", &make<control_flag>},     {"control", &make<control_flag>},
        {"picture", &make<picture_flag>},   {"dialog", &make<ctrl1pic_flag>},  {"button", &make<ctrl1pic_flag>},
        {"checkbox", &make<ctrl1pic_flag>}, {"radio", &make<ctrl1pic_flag>},   {"static", &make<ctrl1pic_flag>},
        {"combobox", &make<ctrl1pic_flag>}, {"slider", &make<ctrl2pic_flag>},
    };
    return table;
}

} // namespace

std::unique_ptr<IControlFlag> CreateControlFlag(const std::string& element)
{
    const auto found = keywords().find(skin_name_lower(element));
    return found == keywords().end() ? nullptr : found->second();
}

} // namespace vudo
