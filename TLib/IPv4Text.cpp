#include "IPv4Text.h"

#include "CodePages.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

constexpr uint32_t kAllOnes = 0xFFFFFFFFu;

// The plain dotted form: the value comes back as exactly the same text.
bool RoundTrips(uint32_t address, const std::wstring& text)
{
    return IPToText(address) == text;
}

}  // namespace

std::wstring IPToText(uint32_t address)
{
    in_addr a{};
    a.s_addr = htonl(address);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return ToWString(text);
}

uint32_t TextToIP(const std::wstring& text)
{
    return ntohl(inet_addr(ToString(text).c_str()));
}

bool IsValidIP(const std::wstring& text)
{
    const uint32_t n = TextToIP(text);
    return n != 0 && n != kAllOnes && RoundTrips(n, text);
}

bool IsValidHostIP(const std::wstring& text)
{
    return IsValidIP(text) && (TextToIP(text) & 0xFFu) != 0;
}

bool IsValidMask(const std::wstring& text)
{
    const uint32_t n = TextToIP(text);
    if (n == 0 || !RoundTrips(n, text)) return false;
    // Contiguous from the top: the zero bits below the ones form one run ending at bit 0.
    const uint32_t zeros = ~n;
    return (zeros & (zeros + 1)) == 0;
}
