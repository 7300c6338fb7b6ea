/*
 * Reads a skin layout file into a map of modules, each a map of control records, and looks records
 * up in it. The constructor does all the reading: load walks the top elements, read_module picks
 * the table for a module, and read_control has a parser build each record and stores it if its id
 * is new and its geometry fits. After that the tables do not change, so a pointer from find holds
 * as long as the resource does.
 */
#include "control_resource.h"

#include "CreateControlFlag.h"
#include "FileOpen.h"
#include "INVRPath.h"
#include "SkinNames.h"
#include "XmlFile.h"
#include "control_attribute.h"

#include "platform/files/file_problems.h"

#include <algorithm>
#include <tinyxml.h>

namespace vudo {

namespace {

// The module id is the first "id" attribute; a module without one is skipped.
bool module_id(const TiXmlElement& module, std::uint32_t& id)
{
    for (const TiXmlAttribute* a = module.FirstAttribute(); a != nullptr; a = a->Next()) {
        if (skin_name_equal(a->Name(), "id")) {
            // A negative number wraps to a large unsigned id.
            id = static_cast<std::uint32_t>(skin_number(a->Value()));
            return true;
        }
    }
    return false;
}

std::string pixels(std::int32_t low, std::int32_t high)
{
    return " is outside " + std::to_string(low) + " to " + std::to_string(high) + " pixels";
}

// What in a control's place and size no screen can hold, empty when all of it fits. Windows
// bigger than a screen take memory by the size, and sums of far places overflow.
std::string out_of_screen(const control_attribute& geometry, bool dialog)
{
    const std::int32_t largest = dialog ? kMaxDialogExtent : kMaxSkinExtent;
    const auto outside = [](std::int32_t value, std::int32_t low, std::int32_t high) {
        return value < low || value > high;
    };
    // The limits themselves are allowed: a button 16384 wide passes and one of 16385 is refused,
    // while a dialog stops at 8192. The sizes compared are the scaled ones.
    if (outside(geometry.width, 0, largest) || outside(geometry.height, 0, largest))
        return "size " + std::to_string(geometry.width) + " x " + std::to_string(geometry.height) +
               pixels(0, largest);
    // Dialogs have no smaller limit here; negative places down to -16384 are accepted.
    if (outside(geometry.x, -kMaxSkinExtent, kMaxSkinExtent) || outside(geometry.y, -kMaxSkinExtent, kMaxSkinExtent))
        return "place " + std::to_string(geometry.x) + ", " + std::to_string(geometry.y) +
               pixels(-kMaxSkinExtent, kMaxSkinExtent);
    return {};
}

} // namespace

control_resource::control_resource(const std::wstring& path)
{
    load(get_path().resolve(path));
    // The cursor serves only while modules are being read.
    m_cursor = nullptr;
}

void control_resource::load(const std::wstring& path)
{
    // Set before any reading, because read_control names this path in its reports.
    m_path = path;
    // A layout of many controls out of reach is one file to mend, told once.
    const platform::FileProblemRead read(NativeFilePath(path));
    TiXmlDocument document;
    if (!LoadXmlFile(path, document))
        return;
    for (const TiXmlElement* top = document.FirstChildElement(); top != nullptr; top = top->NextSiblingElement()) {
        if (skin_name_equal(top->Value(), "module"))
            read_module(*top);
    }
    // The tables are looked into, not just counted, because a module whose entries were all
    // skipped or refused still leaves an empty table behind.
    const bool placed = std::any_of(m_modules.begin(), m_modules.end(),
                                    [](const auto& module) { return !module.second.empty(); });
    if (!placed)
        platform::ReportFileFaults(NativeFilePath(path),
                                   {"holds no module with a control: every window is drawn without its skin", {}, 0});
}

void control_resource::read_module(const TiXmlElement& module)
{
    std::uint32_t id = 0;
    if (!module_id(module, id))
        return;
    // Two modules with the same id share one table, so their controls are merged. The pointer
    // stays good while modules are added, as a std::map does not move its elements.
    m_cursor = &m_modules[id];
    for (const TiXmlElement* child = module.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        read_control(*child, id);
}

void control_resource::read_control(const TiXmlElement& element, std::uint32_t module)
{
    std::unique_ptr<IControlFlag> flag = CreateControlFlag(element.Value());
    if (!flag)
        return;
    // The result of parse is not used, so an attribute that the parser does not know is passed
    // over and the entry is still read.
    for (const TiXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next())
        flag->parse(a->Name(), a->Value());
    // The id is taken only after the loop, since it may stand anywhere among the attributes.
    const auto id = static_cast<std::uint32_t>(flag->get_attribute()->id);
    // The first entry of an id wins; a later one adds nothing.
    if (id == 0 || m_cursor->contains(id))
        return;
    // A record without geometry has nothing to measure and goes straight into the table.
    if (const auto* geometry = dynamic_cast<const control_attribute*>(flag->get_attribute()); geometry != nullptr) {
        if (const std::string wrong = out_of_screen(*geometry, skin_name_equal(element.Value(), "dialog"));
            !wrong.empty()) {
            ReportBadFile(m_path, "line " + std::to_string(element.Row()) + ": module " + std::to_string(module) +
                                      ", control " + std::to_string(id) + ": " + wrong);
            // The id stays free after a refusal, so a later entry with the same id can still fill
            // it.
            return;
        }
    }
    // The record passes from the parser to the table, which owns it from here on.
    m_cursor->emplace(id, flag->detach_attribute());
}

const attribute* control_resource::find(std::uint32_t module_id, std::uint32_t control_id) const
{
    const auto module = m_modules.find(module_id);
    if (module == m_modules.end())
        return nullptr;
    const auto control = module->second.find(control_id);
    return control == module->second.end() ? nullptr : control->second.get();
}

std::unique_ptr<IControlResource> create_control_resource(const std::wstring& path)
{
    return std::make_unique<control_resource>(path);
}

} // namespace vudo
