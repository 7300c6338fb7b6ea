#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The input checks of the two popups in which a camera is typed in: by address and port, and by
// ONVIF URL. Each gives the first fault in the popup's order, or nothing when the entry passes.

struct CamEntryFault {
    std::wstring key;    // language key of the balloon; empty: refused without a message
    uint32_t limit = 0;  // the %1 of the text, 0 when it has none
    std::wstring Text() const;
    bool operator==(const CamEntryFault&) const = default;
};

struct IPCameraEntry {
    std::wstring ipText;
    uint16_t port = 0;
    std::wstring name, password, serial;
};

// What the address popup's edits hold.
struct IPCameraTexts {
    std::wstring ip, port, name, password, serial;
};

// The port edit's text as a port: decimal digits only, 1..65535.
std::optional<uint16_t> ReadCamPort(const std::wstring& text);

// Adding to the list: address, name, serial (refused silently), password, port.
std::optional<CamEntryFault> CheckIPCameraEntry(const IPCameraTexts& texts);
// Asking the NVR for the camera's name and serial: address, port, password.
std::optional<CamEntryFault> CheckIPCameraConnect(const IPCameraTexts& texts);

struct OnvifCameraTexts {
    std::wstring account, password, url, name;
};

// Account, password, name, URL. The URL limit counts the UTF-8 bytes the add request carries,
// and a URL that names no host (the popup's template) counts as empty.
std::optional<CamEntryFault> CheckOnvifCameraEntry(const OnvifCameraTexts& texts);

// What the camera-by-account popup hands back: an account on a directory server.
struct AccountEntry {
    std::wstring account;
    std::wstring password;
    uint32_t serverAddress = 0;  // IPv4, host order
    // The same account: equal names (exact) on the same server; the password is not compared.
    bool SameAccount(const AccountEntry& other) const {
        return account == other.account && serverAddress == other.serverAddress;
    }
};

// Account, server address, password. The password limit counts the UTF-8 bytes that go to the
// NVR Base64-encoded.
std::optional<CamEntryFault> CheckAccountEntry(const AccountEntry& entry);
