#pragma once

#include "ServerConn/DServerRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ServerMan {

// One address of a media server as the application reads it; texts are never null.
struct DServerConnAddress {
    const wchar_t* address = L"";
    std::uint32_t count = 0;                      // further addresses
    const wchar_t* const* addresses = nullptr;    // null when count is 0
    std::array<std::uint16_t, 8> ports{};
    std::uint16_t flags = 0;
};

// The client's side of a route.
struct DServerConnClient {
    const wchar_t* reportedAddress = L"";
    std::uint32_t count = 0;
    const wchar_t* const* localAddresses = nullptr;
    // Two media ports, listener TCP port, listener UDP port, announce flags.
    std::array<std::uint16_t, 5> values{};
};

// Connect parameters of a media server behind a directory server: a single-address route fills
// `a`, a direct-and-relay route fills `b` (direct) and `c` (relay).
struct DServerConnParam {
    DServerConnAddress a;
    DServerConnAddress b;
    DServerConnAddress c;
    DServerConnClient client;
};

// Owns a DServerConnParam and every text it points at; the pointers stay valid until the
// holder changes or is destroyed.
class CConnDServerParamHelper {
public:
    CConnDServerParamHelper() = default;
    CConnDServerParamHelper(const CConnDServerParamHelper&) = delete;
    CConnDServerParamHelper& operator=(const CConnDServerParamHelper&) = delete;
    virtual ~CConnDServerParamHelper() = default;

    void FillFromRoute(const ServerConn::MSRouteRecord& route);
    void FillFromRoute(const ServerConn::MSRouteRecordDirectRelay& route);
    void FillFromRoute(const ServerConn::MSRouteRecordSingle& route);
    void Assign(const DServerConnParam* record);
    bool Equals(const DServerConnParam* record) const;
    void Clear();

    // Null until first filled.
    const DServerConnParam* Get() const { return record_.get(); }

private:
    struct Section {
        std::wstring text;
        std::vector<std::wstring> list;
        std::vector<const wchar_t*> pointers;

        void Set(const std::wstring& first, const std::vector<std::wstring>& further);
        void Clear();
        const wchar_t* const* Array() const { return pointers.empty() ? nullptr : pointers.data(); }
    };

    void Fill(const ServerConn::MSAddressRecord* a, const ServerConn::MSAddressRecord* b,
              const ServerConn::MSAddressRecord* c, const ServerConn::ClientNetRecord* client);
    void Publish();

    std::unique_ptr<DServerConnParam> record_;
    std::array<Section, 4> sections_; // A, B, C, client
};

} // namespace ServerMan
