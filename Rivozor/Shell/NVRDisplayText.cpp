/*
 * Builds an NVR's list text by trying its fields in turn, where an empty one passes on to the
 * next.
 */
#include "NVRDisplayText.h"

#include "IPv4Text.h"
#include "NVRRecord.h"
#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"

#include <cstring>

std::string FieldText(const uint8_t* field, size_t size)
{
    const void* end = std::memchr(field, 0, size);
    // A field filled to its last byte has no zero, so its size bounds the text: 'ab' and a zero
    // gives length 2.
    const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : size;
    return std::string(reinterpret_cast<const char*>(field), length);
}

std::wstring NVRDisplayText(const NVRRecord& record)
{
    if (const std::string name = FieldText(record.Name); !name.empty())
        return platform::ShownNameText(name);
    if (const std::string serial = FieldText(record.Serial); !serial.empty())
        return platform::ShownNameText(platform::DecodeCodePage(CP_ACP, serial));
    return IPToText(record.IP);
}
