#pragma once
// How an NVR is named in the lists: its name (UTF-8), else its serial (the locale's code set),
// else its dotted IPv4 address. Both fields are read up to their first zero byte or their end,
// and shown by the rule for outside names (platform/files/shown_name.h): two NVRs never read alike.

#include <string>

#include <cstddef>
#include <cstdint>

struct NVRRecord;

std::wstring NVRDisplayText(const NVRRecord& record);

// The bytes of a fixed text field up to its first zero byte, or all of them.
std::string FieldText(const uint8_t* field, size_t size);
template <size_t N>
std::string FieldText(const uint8_t (&field)[N])
{
    return FieldText(field, N);
}
