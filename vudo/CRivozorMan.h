#pragma once

#include "IRivozorMan.h"

// The process-wide holder of the product texts, made on first use.
class CRivozorMan : public IRivozorMan {
public:
    static IRivozorMan& Instance();

    std::wstring GetProductName() override { return m_productName; }
    std::wstring GetFileVersion() override { return m_fileVersion; }
    std::wstring GetLegalCopyright() override { return m_legalCopyright; }
    std::int32_t GetSpareValue() override { return m_spareValue; }
    void SetSpareValue(std::int32_t value) override { m_spareValue = value; }
    virtual ~CRivozorMan() = default;

private:
    CRivozorMan();

    std::wstring m_productName;
    std::wstring m_fileVersion;
    std::wstring m_legalCopyright;
    std::int32_t m_spareValue = 0;
};
