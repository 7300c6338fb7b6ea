/*
 * Turns a language id into a file path by asking the index for a name under up to three
 * candidates, the exact id first and English last, and stops at the first file that opens.
 */
#include "LanguageFileIndex.h"

#include "NamedFile.h"
#include "platform/text/language_id.h"
#include "ResConfigMan/ILangConfigMan.h"

#include <memory>

namespace {

constexpr int kPrimaryLanguageMask = 0x3FF;
constexpr int kEnglish = 9;

struct IndexDeleter {
    void operator()(ResConfigMan::ILangConfigMan* index) const { DestroyLangConfigMan(index); }
};

}  // namespace

std::wstring FindLanguageFile(const std::wstring& index_path, const std::wstring& folder, int language_id)
{
    const std::unique_ptr<ResConfigMan::ILangConfigMan, IndexDeleter> index(CreateLangConfigMan(index_path.c_str()));
    if (!index)
        return {};
    const int id = language_id != 0 ? language_id : static_cast<int>(GetSystemDefaultLangID());
    // The mask keeps the low ten bits: 0x0C07 tries 3079, then 7, then 9. An id of 9 simply tries
    // 9 three times.
    for (const int candidate : {id, id & kPrimaryLanguageMask, kEnglish}) {
        const wchar_t* name = index->GetName(candidate);
        if (name == nullptr || *name == L'\0')
            continue;
        const std::wstring path = folder + name;
        if (vudo::NamedFileOpens(index_path, name, path, "for language " + std::to_string(candidate)))
            return path;
    }
    return {};
}
