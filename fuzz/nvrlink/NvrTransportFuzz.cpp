// Feeds packets to the transport of an endpoint with requests pending: the header checks,
// the matching, and every reply decoder behind them. Input: a byte choosing how many
// requests are pending, then packets, each behind a two-byte big-endian length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CNVRCmdBase.h"
#include "CNVRCmdBaseSink.h"
#include "CameraCodecs.h"
#include "FixedFieldFormat.h"
#include "RecordingCodecs.h"

namespace {

// Acts as an endpoint and as its own result sink, so a whole exchange runs inside one object. Each
// input builds a fresh one, issues some requests through SendCmd, whose bytes SendData drops while
// reporting success, and then passes packets to ReceiveData. The identity setters store into
// record, where the getters read them back. OnCmdResult may send again while a result is still
// being handed out.
class FuzzEndpoint : public CNVRCmdBase, public CNVRCmdBaseSink {
public:
    NVRRecord record{};

    uint32_t GetDeviceID() override { return record.DeviceID; }
    uint32_t GetClientID() override { return record.ClientID; }
    uint8_t GetHeaderByte1() override { return record.HeaderByte1; }
    uint32_t GetIP() override { return 0; }
    uint16_t GetPort() override { return 0; }
    const NVRRecord* GetRecord() override { return &record; }
    uint8_t GetType() override { return 1; }
    uint8_t GetState() override { return 1; }
    void SetDeviceID(uint32_t id) override { record.DeviceID = id; }
    void SetClientID(uint32_t id) override { record.ClientID = id; }
    void SetHeaderByte1(uint8_t value) override { record.HeaderByte1 = value; }
    void SetIP(uint32_t) override {}
    void SetPort(uint16_t) override {}
    void SetRecord(const NVRRecord& r) override { record = r; }
    void SetPassword(const std::string&) override {}
    bool Login(const std::string&) override { return false; }
    bool CheckPassword(const std::string&) override { return false; }
    std::string GetDeviceCode() override { return {}; }
    void SetDeviceCode(const std::string&) override {}
    void OnLoginReply(uint16_t, uint16_t, const void*, uint16_t, const void*) override {}
    bool SendData(const uint8_t*, uint32_t, NVRSendMode) override { return true; }

    // A page that sends again from inside the broadcast, as pages may.
    void OnCmdResult(CNVRCmdBase*, const NVRCmdHeader* header, const void*, uint16_t, const void*) override {
        // The counter moves only on results with segment index 1 and allows seven further sends
        // per input, which keeps resending from going on without end.
        if (header->SegmentIndex == 1 && ++nested < 8) SendCmd(50, &empty, AUTO);
    }

    EmptyRequest empty;
    int nested = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    FuzzEndpoint endpoint;
    endpoint.SetSink(&endpoint);
    const FixedField<20> user{};
    const GetCameraListRequest cameras{3};
    const GetRecordPolicyRequest policies{0, nullptr, 1};
    const CameraStatusRequest status{0, nullptr};
    // The request pointer is untyped, so the compiler can't check the pairing: each code must
    // stand beside the record type its encoder expects.
    const struct {
        uint16_t code;
        const void* request;
    } requests[] = {{1, &user}, {5, &endpoint.empty}, {7, &cameras}, {37, &policies},
                    {50, &endpoint.empty}, {80, &status}, {98, &endpoint.empty}};
    // The remainder is 0 to 7, so at most each entry is sent once: a first byte of 10 sends codes
    // 1 and 5, and 8 sends nothing.
    for (uint8_t i = 0; i < data[0] % 8; ++i) endpoint.SendCmd(requests[i % 7].code, requests[i % 7].request, AUTO);
    size_t at = 1;
    while (at + 2 <= size) {
        // Bytes 01 02 give 258. The loop condition guarantees both length bytes, so the
        // subtraction below can't wrap.
        const size_t length = size_t{data[at]} << 8 | data[at + 1];
        at += 2;
        // A length beyond the remaining bytes ends the run; the packet is not cut short. A length
        // of 0 is still delivered.
        if (length > size - at) break;
        endpoint.ReceiveData(data + at, static_cast<uint32_t>(length));
        at += length;
    }
    return 0;
}
