#pragma once

#include <cstdint>

namespace ServerMan {

// Hands out an instance's ids; 0 means none, so each kind starts at 1. Ids are not reused.
class IServerManInstKey {
public:
    virtual ~IServerManInstKey() = default;
    virtual std::uint32_t NewServerId(int hint) = 0;
    virtual std::uint32_t NewGroupId(int hint) = 0;
    virtual std::uint32_t NewCameraId(std::uint32_t remoteId) = 0;
};

class CServerManInstKey : public IServerManInstKey {
public:
    std::uint32_t NewServerId(int) override { return ++servers_; }
    std::uint32_t NewGroupId(int) override { return ++groups_; }
    std::uint32_t NewCameraId(std::uint32_t) override { return ++cameras_; }

private:
    std::uint32_t servers_ = 0;
    std::uint32_t groups_ = 0;
    std::uint32_t cameras_ = 0;
};

// Every kind numbered locally.
class CServerManInstKeyForKey final : public CServerManInstKey {};

// A camera's id is the number its server gave it.
class CServerManInstKeyForID final : public CServerManInstKey {
public:
    std::uint32_t NewCameraId(std::uint32_t remoteId) override { return remoteId; }
};

} // namespace ServerMan
