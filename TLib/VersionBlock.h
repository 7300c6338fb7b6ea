#pragma once

#include <cstdint>
#include <map>
#include <string>

// The fixed version record in its published layout: 13 32-bit words.
struct VS_FIXEDFILEINFO
{
    uint32_t dwSignature;
    uint32_t dwStrucVersion;
    uint32_t dwFileVersionMS;
    uint32_t dwFileVersionLS;
    uint32_t dwProductVersionMS;
    uint32_t dwProductVersionLS;
    uint32_t dwFileFlagsMask;
    uint32_t dwFileFlags;
    uint32_t dwFileOS;
    uint32_t dwFileType;
    uint32_t dwFileSubtype;
    uint32_t dwFileDateMS;
    uint32_t dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// A file's whole version information, queried by sub-block path as the version API does:
// "\" gives the fixed record, "\VarFileInfo\Translation" the translation (16-bit language, then
// 16-bit code page), "\StringFileInfo\<translation text>\<field>" a text of the string table.
class VersionBlock
{
public:
    struct Translation
    {
        uint16_t language;
        uint16_t codePage;
    };

    // `strings` maps field names to their texts (UTF-8), stored under `translation`.
    VersionBlock(const VS_FIXEDFILEINFO& fixed, Translation translation, const std::map<std::string, std::string>& strings);

    // On success `value` points into the block and `length` is the value's size: bytes for the
    // binary values, characters including the terminating null for texts.
    bool QueryA(const std::string& subBlock, const void*& value, uint32_t& length) const;
    bool QueryW(const std::wstring& subBlock, const void*& value, uint32_t& length) const;

private:
    template <typename Map>
    bool Query(const Map& strings, const typename Map::key_type& subBlock, const void*& value, uint32_t& length) const;

    VS_FIXEDFILEINFO fixed_;
    Translation translation_;
    std::map<std::string, std::string> narrow_;   // full sub-block path -> text in the ANSI code page
    std::map<std::wstring, std::wstring> wide_;   // the same, wide
};
