/*
 * Turns a numeric result code into display text in two steps: a binary search of a constant table
 * finds the language key, and the language lookup turns that key into text. The codes come in
 * blocks with gaps between them, so the search result is checked for an exact match before it is
 * used. A code without a row falls through to a format text that takes the number. Nothing here is
 * changed at run time.
 */
#include "CfgErrorText.h"

#include "LangText.h"

#include "textkeys/LangKeys.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodeKey {
    std::uint32_t code;
    // The key constants live in another library; pointing at them keeps this table free of
    // any order of static construction.
    const std::wstring* key;
};

// Sorted by code.
const CodeKey kCodeKeys[] = {
    {0, &IDS_CFGERR_SUCC},
    {1, &IDS_CFGERR_SYSERR},
    {2, &IDS_CFGERR_INVALIDGROUPID},
    {3, &IDS_CFGERR_INVALIDPARENTID},
    {4, &IDS_CFGERR_NOTNULLGROUP},
    {5, &IDS_CFGERR_INVALIDSN},
    {6, &IDS_CFGERR_CAMERAHASEXIST},
    {7, &IDS_CFGERR_INVALIDCAMERAID},
    {8, &IDS_CFGERR_INVALIDMODIFYTYPE},
    {9, &IDS_CFGERR_VIEWERHASEXIST},
    {10, &IDS_CFGERR_ADDADMIN},
    {11, &IDS_CFGERR_INVALIDVIEWERID},
    {12, &IDS_CFGERR_REPEATNETSEGMENT},
    {13, &IDS_CFGERR_INVALIDGATEWAY},
    {14, &IDS_CFGERR_INVALIDIP},
    {15, &IDS_CFGERR_INVALIDMASK},
    {16, &IDS_CFGERR_INVALIDOPERATE},
    {17, &IDS_CFGERR_INVALIDTIMEZONE},
    {18, &IDS_CFGERR_REACHMAXDEVCOUNT},
    {19, &IDS_CFGERR_DISKBUSY},
    {20, &IDS_CFGERR_POPENFAILED},
    {21, &IDS_CFGERR_GETUUIDFAILED},
    {22, &IDS_CFGERR_WRONGFSTYPE},
    {23, &IDS_CFGERR_COMMANDBLKIDFAILED},
    {24, &IDS_CFGERR_BADALLOC},
    {25, &IDS_CFGERR_NOVALIDDISK},
    {26, &IDS_CFGERR_ALREADYINIT},
    {27, &IDS_CFGERR_TOOMANYPARTITION},
    {28, &IDS_CFGERR_ADD2RECPATHFAILED},
    {29, &IDS_CFGERR_NOPARTITION},
    {30, &IDS_CFGERR_NOMOUNTDIR},
    {31, &IDS_CFGERR_MKDIRFAILED},
    {32, &IDS_CFGERR_REACHMAXOVIFDEVCOUNT},
    {33, &IDS_CFGERR_CONNECTFAILED},
    {34, &IDS_CFGERR_WRONGPWD},
    {35, &IDS_CFGERR_ANALYZECAMERANOTEXIST},
    {51, &IDS_UPDATEERR_PWD_WRONG},
    {52, &IDS_UPDATEERR_UPDATEING},
    {53, &IDS_UPDATEERR_SIZE_WRONG},
    {54, &IDS_UPDATEERR_OTHER_WRONG},
    {55, &IDS_UPDATEERR_FIRMWAREID_WRONG},
    {56, &IDS_UPDATEERR_SEQUENCE_WRONG},
    {57, &IDS_UPDATEERR_WRITE_ING},
    {58, &IDS_UPDATEERR_FIRMWARE_CHECKFAIL},
    {59, &IDS_UPDATEERR_WRITEDATAFAIL},
    {70, &IDS_NVRERR_APPPORT_INVALID},
    {71, &IDS_NVRERR_APPPORT_OCCUPIED},
    {72, &IDS_NVRERR_MOBPORT_INVALID},
    {73, &IDS_NVRERR_MOBPORT_OCCUPIED},
    {74, &IDS_NVRERR_HTTPPORT_OCCUPIED},
    {75, &IDS_ERR_NODISK},
    {1001, &IDS_CFGERR_OPERATEFAILED},
    {1002, &IDS_CFGERR_INVALIDSRVMAN},
    {1004, &IDS_LOGIN_AUTHERR},
    {1005, &IDS_UPDATEERR_UPDATEIMAGE},
    {1006, &IDS_UPDATEERR_SENDIMAGE},
    {1007, &IDS_UPDATEERR_WRITEIMAGE},
};

} // namespace

std::wstring GetCfgErrorText(std::uint32_t code)
{
    // Finds the first row whose code is not below the wanted one, which works only while the rows
    // ascend: a row added out of order can make itself or its neighbours unfindable. Code 34 lands
    // on its own row, 40 lands on row 51, and 2000 runs past the last row.
    const auto found = std::lower_bound(std::begin(kCodeKeys), std::end(kCodeKeys), code,
                                        [](const CodeKey& entry, std::uint32_t wanted) { return entry.code < wanted; });
    // The end test has to come first, because for 2000 there is no row to read. The equality test
    // then rejects codes that fall in a gap: 1003 lands on row 1004 and so counts as unknown.
    if (found != std::end(kCodeKeys) && found->code == code)
        return GetLangText(*found->key);
    return FormatLangNum(IDS_CFGERR_UNKNOWN, code);
}
