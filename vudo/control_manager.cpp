/*
 * Keeps one skin layout loaded and answers questions about its controls by module id and control
 * id. Each getter goes through find, which looks the record up and casts it to the kind that has
 * the wanted field. A getter therefore gives its empty answer alike for no layout, an unknown id
 * and a record of another kind.
 */
#include "control_manager.h"

#include "control2pic_attribute.h"
#include "control_resource.h"

namespace vudo {

bool control_manager::load(const std::wstring& path)
{
    // Only the path text is compared, so a file changed on disk is not read again under the same
    // path.
    if (path == m_path)
        return false;
    // The old records die here, before the new file is read, so no pointer from find may be kept
    // across a load.
    m_resource.reset();
    m_path = path;
    if (path.empty())
        return false;
    // True tells that a new path was taken, not that its file held controls: a file that fails to
    // load still gives a resource, with an empty table.
    m_resource = create_control_resource(path);
    return true;
}

template <typename Record>
const Record* control_manager::find(std::uint32_t module_id, std::uint32_t control_id) const
{
    if (!m_resource)
        return nullptr;
    return dynamic_cast<const Record*>(m_resource->find(module_id, control_id));
}

std::wstring control_manager::get_picture_name(std::uint32_t module_id, std::uint32_t control_id) const
{
    const auto* record = find<picture_attribute>(module_id, control_id);
    return record == nullptr ? std::wstring() : record->pic;
}

std::wstring control_manager::get_picture2_name(std::uint32_t module_id, std::uint32_t control_id) const
{
    const auto* record = find<control2pic_attribute>(module_id, control_id);
    return record == nullptr ? std::wstring() : record->pin;
}

std::wstring control_manager::get_text_key(std::uint32_t module_id, std::uint32_t control_id) const
{
    const auto* record = find<control_attribute>(module_id, control_id);
    return record == nullptr ? std::wstring() : record->text;
}

std::wstring control_manager::get_tips_key(std::uint32_t module_id, std::uint32_t control_id) const
{
    const auto* record = find<control_attribute>(module_id, control_id);
    return record == nullptr ? std::wstring() : record->tips;
}

RECT control_manager::get_rect(std::uint32_t module_id, std::uint32_t control_id) const
{
    const auto* record = find<control_attribute>(module_id, control_id);
    // Right and bottom lie before left and top, which a stored size of zero or more cannot
    // produce.
    if (record == nullptr)
        return RECT{0, 0, -1, -1};
    // Wrapping, not overflow, for numbers at the ends of the range.
    const auto add = [](std::int32_t a, std::int32_t b) {
        return static_cast<LONG>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    };
    return RECT{record->x, record->y, add(record->x, record->width), add(record->y, record->height)};
}

control_manager& get_control_manager()
{
    static control_manager manager;
    return manager;
}

} // namespace vudo
