/*
 * Builds the directory-server requests in three layers: the Init functions fill a record, the
 * Write functions turn header and record into message bytes, and the Encode functions send those
 * bytes and return the send result. All writers go through WriteDS, which sizes the message from
 * header.bodyLength, so the caller must set that length to match the record before writing.
 */
#include "DSListRequests.h"

#include "WireFields.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ServerConn {

namespace {

// {session kind, wire kind}
constexpr std::array<std::pair<uint32_t, uint8_t>, 5> kKinds{{{1, 1}, {2, 4}, {3, 3}, {4, 16}, {5, 17}}};

// Packs the IDs into fixed 20-byte slots. A 9-character ID is followed by 11 zeros; one of 20 or
// more characters fills its slot and has no terminator.
std::vector<char> DeviceIdBlock(std::span<const std::string> deviceIds)
{
    std::vector<char> block(deviceIds.size() * kDSDeviceIdSize, 0);
    for (size_t i = 0; i < deviceIds.size(); ++i) {
        const size_t n = std::min<size_t>(deviceIds[i].size(), kDSDeviceIdSize);
        std::copy_n(deviceIds[i].data(), n, block.data() + i * kDSDeviceIdSize);
    }
    return block;
}

// The header goes first, then writeBody supplies the body, which must come to exactly
// header.bodyLength bytes.
template <class WriteBody>
MessageBytes WriteDS(const PacketHeader5A& header, WriteBody&& writeBody)
{
    return WriteMessage(PacketHeader5A::kSize + header.bodyLength, [&](CPutBuffer& put) {
        PutPacketHeader5A(put, header);
        writeBody(put);
    });
}

// Count and block are separate fields of the record, so they are compared before writing: 3 IDs
// need a 60-byte block. The product is taken in 64 bits so that a large count cannot wrap into a
// match.
void PutDeviceIds(CPutBuffer& put, uint32_t count, const std::vector<char>& block)
{
    if (uint64_t(count) * kDSDeviceIdSize != block.size())
        throw buffer_exception();
    put.PutBytes(block.data(), uint32_t(block.size()));
}

}  // namespace

// The two numberings overlap, so a value must not be converted twice: kind 2 becomes wire 4, but
// kind 4 becomes wire 16.
uint8_t DSKindToWire(uint32_t kind)
{
    for (const auto& [session, wire] : kKinds) {
        if (session == kind)
            return wire;
    }
    return 0;
}

uint32_t DSKindFromWire(uint8_t wire)
{
    for (const auto& [session, onWire] : kKinds) {
        if (onWire == wire)
            return session;
    }
    return 0;
}

void InitDSRequest66(DSRequest66& request, uint32_t sessionId)
{
    request.sessionId = sessionId;
}

void InitDSRequest32(DSRequest32& request, uint32_t sessionId, uint8_t wireKind, std::span<const std::string> deviceIds,
                     uint8_t finalValue)
{
    request.sessionId = sessionId;
    request.wireKind = wireKind;
    request.count = uint32_t(deviceIds.size());
    request.deviceIds = DeviceIdBlock(deviceIds);
    request.finalValue = finalValue;
}

// Keeps only a view, so the caller's array must stay alive and unchanged until WriteDSRequest109
// has run.
void InitDSRequest109(DSRequest109& request, std::span<const uint32_t> values)
{
    request.values = values;
}

void InitDSRequest87(DSRequest87& request, std::span<const std::string> deviceIds)
{
    request.count = uint32_t(deviceIds.size());
    request.deviceIds = DeviceIdBlock(deviceIds);
}

// With no body written, header.bodyLength must be 0.
MessageBytes WriteDSRequest(const PacketHeader5A& header)
{
    return WriteDS(header, [](CPutBuffer&) {});
}

MessageBytes WriteDSRequest66(const PacketHeader5A& header, const DSRequest66& request)
{
    return WriteDS(header, [&](CPutBuffer& put) { PutU32(put, request.sessionId); });
}

// The body is 10 + 20 * count bytes, so two device IDs need a bodyLength of 50.
MessageBytes WriteDSRequest32(const PacketHeader5A& header, const DSRequest32& request)
{
    return WriteDS(header, [&](CPutBuffer& put) {
        PutU32(put, request.sessionId);
        PutU8(put, request.wireKind);
        PutU32(put, request.count);
        PutDeviceIds(put, request.count, request.deviceIds);
        PutU8(put, request.finalValue);
    });
}

// The body is 4 + 4 bytes per value; three values need a bodyLength of 16.
MessageBytes WriteDSRequest109(const PacketHeader5A& header, const DSRequest109& request)
{
    return WriteDS(header, [&](CPutBuffer& put) {
        PutU32(put, uint32_t(request.values.size()));
        for (uint32_t value : request.values)
            PutU32(put, value);
    });
}

// The body is 4 + 20 * count bytes, 64 for three device IDs.
MessageBytes WriteDSRequest87(const PacketHeader5A& header, const DSRequest87& request)
{
    return WriteDS(header, [&](CPutBuffer& put) {
        PutU32(put, request.count);
        PutDeviceIds(put, request.count, request.deviceIds);
    });
}

int EncodeDSRequest112(INetConnection* connection, const PacketHeader5A& header)
{
    return SendMessageBytes(connection, WriteDSRequest(header));
}

int EncodeDSRequest99(INetConnection* connection, const PacketHeader5A& header)
{
    return SendMessageBytes(connection, WriteDSRequest(header));
}

int EncodeDSRequest101(INetConnection* connection, const PacketHeader5A& header)
{
    return SendMessageBytes(connection, WriteDSRequest(header));
}

int EncodeDSRequest66(INetConnection* connection, const PacketHeader5A& header, const DSRequest66& request)
{
    return SendMessageBytes(connection, WriteDSRequest66(header, request));
}

int EncodeDSRequest32(INetConnection* connection, const PacketHeader5A& header, const DSRequest32& request)
{
    return SendMessageBytes(connection, WriteDSRequest32(header, request));
}

int EncodeDSRequest109(INetConnection* connection, const PacketHeader5A& header, const DSRequest109& request)
{
    return SendMessageBytes(connection, WriteDSRequest109(header, request));
}

int EncodeDSRequest87(INetConnection* connection, const PacketHeader5A& header, const DSRequest87& request)
{
    return SendMessageBytes(connection, WriteDSRequest87(header, request));
}

}  // namespace ServerConn
