// Opens the control gallery: a skinned popup with one of each control, for a person to look at;
// "gallery lists-trees [zh]" opens its page of lists and trees instead, "gallery skin" its sheet
// of every skin picture.
#include "CGalleryPopup.h"
#include "CListsTreesPage.h"
#include "CSkinSheetPage.h"
#include "ControlHosts.h"

#include "FileSystem.h"
#include "platform/windows/application.h"
#include "control_manager.h"
#include "framework_startup.h"

#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    platform::Application application(argc, argv, platform::Application::Kind::Windows);
    const std::filesystem::path program = GetModulePathW(nullptr);
    const std::wstring folder = program.parent_path().wstring();
    vudo::start_framework(folder, 1033, 1033, [](int) { return std::wstring(); });
    vudo::get_control_manager().load((program.parent_path() / L"gallery.xml").wstring());
    InstallControlHosts();
    int result = 0;
    const std::string page = argc > 1 ? argv[1] : "";
    if (page == "lists-trees") {
        CListsTreesPage lists(argc > 2 && std::string(argv[2]) == "zh");
        result = static_cast<int>(lists.DoModal());
    } else if (page == "skin") {
        CSkinSheetPage sheet((program.parent_path() / L"RivozorSkin").wstring());
        result = static_cast<int>(sheet.DoModal());
    } else {
        CGalleryPopup gallery;
        result = static_cast<int>(gallery.DoModal());
    }
    RemoveControlHosts();
    vudo::reset_framework();
    return result == IDCANCEL || result == IDOK ? 0 : 1;
}
