#pragma once

#include "IControlResource.h"
#include "INVRControl.h"

#include <memory>

namespace vudo {

class control_manager : public INVRControl {
public:
    // The same path again is not read again; an empty path only unloads.
    bool load(const std::wstring& path) override;
    std::wstring get_picture_name(std::uint32_t module_id, std::uint32_t control_id) const override;
    std::wstring get_picture2_name(std::uint32_t module_id, std::uint32_t control_id) const override;
    std::wstring get_text_key(std::uint32_t module_id, std::uint32_t control_id) const override;
    std::wstring get_tips_key(std::uint32_t module_id, std::uint32_t control_id) const override;
    RECT get_rect(std::uint32_t module_id, std::uint32_t control_id) const override;
    // The layout loaded, as given to load; empty when none is.
    const std::wstring& path() const { return m_path; }

private:
    template <typename Record>
    const Record* find(std::uint32_t module_id, std::uint32_t control_id) const;

    std::unique_ptr<IControlResource> m_resource;
    std::wstring m_path;
};

// The process's one control manager.
control_manager& get_control_manager();

} // namespace vudo
