/*
 * Turns the NVR's account reply into wide-string credentials, cutting each fixed byte field at its
 * first zero, or at its full size when it has none, before the code page conversion.
 */
#include "AnalyzeAccount.h"

#include <cstring>

#include "platform/text/codepage.h"

namespace {

template <size_t N>
std::wstring AccountText(const uint8_t (&field)[N])
{
    const void* end = std::memchr(field, 0, N);
    const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : N;
    return platform::DecodeCodePage(GetACP(), std::string(reinterpret_cast<const char*>(field), length));
}

}  // namespace

std::optional<AnalyzeAccount> AccountFromReply(const GetAnalyzeTmpAccountReply& reply)
{
    if (reply.Result != 0) return std::nullopt;
    return AnalyzeAccount{reply.Value, AccountText(reply.UserName), AccountText(reply.Password)};
}
