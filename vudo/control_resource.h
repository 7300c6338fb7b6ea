#pragma once

#include "IControlResource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class TiXmlElement;

namespace vudo {

// The skin layout file read into a table of modules and their control records. A missing
// or malformed file gives an empty table; a control of negative size, wider or higher than
// kMaxSkinExtent pixels (a dialog: kMaxDialogExtent) or placed farther than kMaxSkinExtent
// from its origin is refused (and the file reported), since no screen shows it, the window
// system cannot allocate it and sums of its edges overflow.
constexpr std::int32_t kMaxSkinExtent = 16384;
constexpr std::int32_t kMaxDialogExtent = 8192;

class control_resource : public IControlResource {
public:
    explicit control_resource(const std::wstring& path);

    const attribute* find(std::uint32_t module_id, std::uint32_t control_id) const override;

private:
    using control_table = std::map<std::uint32_t, std::unique_ptr<attribute>>;

    void load(const std::wstring& path);
    void read_module(const TiXmlElement& module);
    void read_control(const TiXmlElement& element, std::uint32_t module);

    std::map<std::uint32_t, control_table> m_modules;
    control_table* m_cursor = nullptr;
    std::wstring m_path;
};

// A layout read from the path (relative paths lie under the program's folder).
std::unique_ptr<IControlResource> create_control_resource(const std::wstring& path);

} // namespace vudo
