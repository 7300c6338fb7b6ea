#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace ServerMan {

// Takes a child item out of its owner's maps (by number, and number by id) and destroys it.
// The item is out of both maps before its destructor runs, so nothing it raises while going
// finds it half-removed.
template <class Children>
void DestroyChild(Children& children, std::map<std::uint32_t, std::uint32_t>& numbersById,
                  typename Children::iterator found)
{
    const std::uint32_t id = found->second.item->GetId();
    auto item = std::move(found->second.item);
    children.erase(found);
    numbersById.erase(id);
    item.reset();
}

} // namespace ServerMan
