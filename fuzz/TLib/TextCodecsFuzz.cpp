// The text decoders that read peer data: Base64 (directory-server replies, password fields),
// hexadecimal digests, device-ID numbers, UTF-8 names and delimited fields.
#include "Base64.h"
#include "CodePages.h"
#include "DeviceId.h"
#include "HexText.h"
#include "TextFields.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Measuring and decoding agree, and the decoder writes exactly what it measured plus a NUL.
    const std::size_t measured = Base64Decode(nullptr, text.c_str(), text.size());
    std::vector<unsigned char> buffer(measured + 1);
    if (Base64Decode(buffer.data(), text.c_str(), text.size()) != measured) std::abort();
    if (Base64DecodeString(Base64EncodeString(text)) != text) std::abort();

    HexToBytes(text);
    HexToBytes16(text);
    HexToDigest(text);
    DeviceIdToNumber(text.c_str());

    const std::wstring wide = Utf8ToWide(text);
    WideToUtf8(wide);
    ToString(wide);

    std::string field;
    for (uint32_t i = 0; i < 4; ++i) GetFieldA(text, i, ",", field);
    return 0;
}
