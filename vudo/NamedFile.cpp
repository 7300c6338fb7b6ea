#include "NamedFile.h"

#include "FileOpen.h"

#include "platform/files/file_problems.h"
#include "platform/files/regular_file.h"
#include "platform/text/codepage.h"

namespace vudo {

bool NamedFileOpens(const std::wstring& list_path, const std::wstring& name, const std::wstring& named_path,
                    const std::string& what)
{
    const platform::RegularFileResult opened = platform::OpenRegularFile(NativeFilePath(named_path));
    if (opened.file != nullptr) {
        std::fclose(opened.file);
        return true;
    }
    if (opened.missing)
        ReportBadFile(list_path, "names " + platform::ShortenedName(platform::EncodeCodePage(CP_UTF8, name)) + " " + what +
                                     ", but there is no such file");
    else
        ReportBadFile(named_path, opened.why);
    return false;
}

} // namespace vudo
