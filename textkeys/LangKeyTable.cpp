/*
 * Builds the key list once, on first use, by expanding LangKeyList.inc through LANG_KEY.
 */
#include "LangKeyTable.h"

#include "LangKeys.h"

namespace textkeys {

const std::vector<std::wstring>& AllLangKeys()
{
    static const std::vector<std::wstring> keys{
#define LANG_KEY(name) name,
#include "LangKeyList.inc"
#undef LANG_KEY
    };
    return keys;
}

}  // namespace textkeys
