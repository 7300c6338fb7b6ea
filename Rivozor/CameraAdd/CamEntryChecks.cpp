/*
 * Checks typed camera and account entries. Each check tests its fields in a fixed order and
 * returns at the first failure, so the operator gets one message at a time; an empty optional
 * means that the entry passed. A fault carries a language key and perhaps a limit, from which Text
 * builds the message. Names are limited in characters, while accounts, passwords and URLs are
 * limited in encoded bytes, which can outnumber the characters typed.
 */
#include "CamEntryChecks.h"

#include "LangText.h"
#include "OnvifUrl.h"
#include "TLib/CodePages.h"
#include "TLib/DeviceId.h"
#include "TLib/IPv4Text.h"
#include "platform/text/codepage.h"
#include "textkeys/LangKeys.h"

namespace {

constexpr size_t kNameChars = 20;
constexpr size_t kSerialChars = 20;
constexpr size_t kPasswordBytes = 40;
constexpr size_t kAccountBytes = 20;
constexpr size_t kUrlBytes = 100;

std::optional<CamEntryFault> Fault(const std::wstring& key, uint32_t limit = 0) { return CamEntryFault{key, limit}; }

bool SerialValid(const std::wstring& serial) {
    const std::string narrow = ToString(serial);
    // The right length is not enough: the text must also convert to a nonzero device number.
    return narrow.size() == kSerialChars && DeviceIdToNumber(narrow.c_str()) != 0;
}

}  // namespace

std::wstring CamEntryFault::Text() const {
    if (key.empty()) return {};
    // A limit of 0 selects the plain text, so only nonzero limits can appear in a message.
    return limit != 0 ? FormatLangNum(key, limit) : GetLangText(key);
}

std::optional<uint16_t> ReadCamPort(const std::wstring& text) {
    // Five digits give at most 99999, so the sum below cannot overflow. Leading zeros count
    // towards the five: 00080 is read as 80, while 000080 is refused.
    if (text.empty() || text.size() > 5) return std::nullopt;
    uint32_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - L'0');
    }
    // Five digits can still miss the port range, as 0 and 70000 do; after this test the cast loses
    // nothing.
    if (value < 1 || value > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::optional<CamEntryFault> CheckIPCameraEntry(const IPCameraTexts& texts) {
    if (!IsValidIP(texts.ip)) return Fault(IDS_IP_INVALID);
    if (texts.name.size() > kNameChars) return Fault(IDS_NAMELEN_INVALID, kNameChars);
    // This fault has no key and its Text is empty, so a caller must test the optional itself to
    // notice the refusal.
    if (!SerialValid(texts.serial)) return CamEntryFault{};
    if (ToString(texts.password).size() > kPasswordBytes) return Fault(IDS_PWDLEN_INVALID, kPasswordBytes);
    if (!ReadCamPort(texts.port)) return Fault(IDS_PORT_INVALID);
    return std::nullopt;
}

std::optional<CamEntryFault> CheckIPCameraConnect(const IPCameraTexts& texts) {
    if (!IsValidIP(texts.ip)) return Fault(IDS_IP_INVALID);
    if (!ReadCamPort(texts.port)) return Fault(IDS_PORT_INVALID);
    if (ToString(texts.password).size() > kPasswordBytes) return Fault(IDS_PASSWORD_TOO_LONG);
    return std::nullopt;
}

std::optional<CamEntryFault> CheckOnvifCameraEntry(const OnvifCameraTexts& texts) {
    // Seven characters of three UTF-8 bytes each make 21 bytes and are refused, though 20 plain
    // ASCII letters pass.
    if (WideToUtf8(texts.account).size() > kAccountBytes) return Fault(IDS_ACCLEN_INVALID, kAccountBytes);
    // The password is measured in the system's ANSI code page, not in UTF-8 like the account.
    // Under a double-byte code page, 21 two-byte characters make 42 bytes and fail.
    if (platform::EncodeCodePage(CP_ACP, texts.password).size() > kPasswordBytes)
        return Fault(IDS_PWDLEN_INVALID, kPasswordBytes);
    if (texts.name.empty()) return Fault(IDS_NAME_EMPTY);
    if (texts.name.size() > kNameChars) return Fault(IDS_NAMELEN_INVALID, kNameChars);
    const std::string url = WideToUtf8(texts.url);
    if (!UrlHasHost(url)) return Fault(IDS_URL_EMPTY);
    if (url.size() > kUrlBytes) return Fault(IDS_URL_TOO_LONG);
    return std::nullopt;
}

std::optional<CamEntryFault> CheckAccountEntry(const AccountEntry& entry) {
    if (entry.account.empty()) return Fault(IDS_NAME_EMPTY);
    if (WideToUtf8(entry.account).size() > kAccountBytes) return Fault(IDS_NAME_TOO_LONG);
    // The address is held as a number here, so it is turned into text to pass the same test as a
    // typed one.
    if (!IsValidIP(IPToText(entry.serverAddress))) return Fault(IDS_IP_INVALID);
    if (entry.password.empty()) return Fault(IDS_PWD_EMPTY_DENY);
    if (WideToUtf8(entry.password).size() > kPasswordBytes) return Fault(IDS_PASSWORD_TOO_LONG);
    return std::nullopt;
}
