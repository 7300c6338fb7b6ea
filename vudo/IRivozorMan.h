#pragma once

#include <cstdint>
#include <string>

// The program's product texts. They live below the controls because the message box, which
// every layer can open, takes its title from the product name.
class IRivozorMan {
public:
    virtual std::wstring GetProductName() = 0;
    virtual std::wstring GetFileVersion() = 0;
    virtual std::wstring GetLegalCopyright() = 0;
    virtual std::int32_t GetSpareValue() = 0;
    virtual void SetSpareValue(std::int32_t value) = 0;

protected:
    ~IRivozorMan() = default;
};
