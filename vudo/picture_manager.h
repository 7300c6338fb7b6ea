#pragma once

#include "INVRSkin.h"

#include <map>

namespace vudo {

class picture_manager : public INVRSkin {
public:
    // A folder that differs (exactly) from the stored one empties both caches.
    void set_folder(const std::wstring& folder) override;
    HBITMAP get_picture(const std::wstring& name) override;
    HBITMAP get_picture_unscaled(const std::wstring& name) override;
    ~picture_manager() override;

    const std::wstring& folder() const { return m_folder; }

private:
    using cache = std::map<std::wstring, HBITMAP>;

    void clear();
    HBITMAP load(cache& target, const std::wstring& name, bool scaled);

    std::wstring m_folder;
    cache m_scaled;
    cache m_unscaled;
};

// The process's one picture manager.
picture_manager& get_picture_manager();

} // namespace vudo
