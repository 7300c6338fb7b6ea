#include "NamedFile.h"

#include "FileOpen.h"

#include "platform/files/regular_file.h"
#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"

namespace vudo {

namespace {

// A name in a list is the list's data: a name far longer than any file's is cut in the middle.
constexpr size_t kLongestName = 120;

}  // namespace

bool NamedFileOpens(const std::wstring& list_path, const std::wstring& name, const std::wstring& named_path,
                    const std::string& what)
{
    const platform::RegularFileResult opened = platform::OpenRegularFile(NativeFilePath(named_path));
    if (opened.file != nullptr) {
        std::fclose(opened.file);
        return true;
    }
    if (opened.missing)
        ReportBadFile(list_path, "names " + platform::ShownName(platform::EncodeCodePage(CP_UTF8, name), kLongestName) +
                                     " " + what + ", but there is no such file");
    else
        ReportBadFile(named_path, opened.why);
    return false;
}

} // namespace vudo
