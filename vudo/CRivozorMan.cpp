#include "CRivozorMan.h"

#include "FileSystem.h"
#include "VersionInfo.h"

CRivozorMan::CRivozorMan()
    : m_productName(L"Rivozor")
{
    const std::wstring program = GetModulePathW(nullptr);
    m_fileVersion = GetVerInfoFileVersionW(program);
    m_legalCopyright = GetVerInfoLegalCopyrightW(program);
}

IRivozorMan& CRivozorMan::Instance()
{
    static CRivozorMan instance;
    return instance;
}
