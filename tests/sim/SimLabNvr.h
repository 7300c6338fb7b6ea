#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "SimLabAddress.h"
#include "SimLabData.h"
#include "SimNvr.h"
#include "SimNvrServer.h"
#include "SimNvrState.h"
#include "platform/net/winsock.h"

namespace nvrsim {

// How one simulated NVR of the lab behaves; the test changes it while it runs.
struct SimLabKnobs {
    enum class Tcp { Open, Refuse, Silent };
    Tcp tcp = Tcp::Open;
    bool udp = true;       // false: UDP on the command port is refused
    uint32_t delayMs = 0;  // every answer on the search sockets waits this long
    bool silent = false;   // answers nothing and accepts nothing
    // What the NVR holds beyond its identity (figures, firmware version, upload behaviour).
    std::function<void(SimNvrState&)> shape;
};

// One NVR on one address of the lab: it answers the multicast search (request group
// 236.5.7.30:8150, answers to 236.5.7.31:8150) and the unicast sweep (port 8151), serves the
// command protocol on TCP and UDP port 8080 of its own address, and answers multicast commands
// addressed to its device id on the group, from its own address.
class SimLabNvr {
public:
    static constexpr uint16_t kCommandPort = 8080;

    struct Identity {
        uint32_t address = 0;  // host order
        uint32_t deviceId = 0;
        std::string serial;
        std::string name;
        std::string password;
        std::string twinName;  // not empty: a second NVR answers the search from this address
        uint8_t variant = 2;   // 1 and 3 keep their network settings in the client's pages
        SimLabSize size;       // how much of a site it holds
    };

    SimLabNvr(const Identity& identity, const SimLabKnobs& knobs);
    ~SimLabNvr();
    SimLabNvr(const SimLabNvr&) = delete;
    SimLabNvr& operator=(const SimLabNvr&) = delete;

    // Opens the search sockets and the command port as the knobs say; false when one fails.
    bool Start();
    // Ends every command connection now (the client sees its connection closed).
    void Drop();
    void SetSilent(bool silent);
    // Loses power: the address leaves the lab first, so that nothing the NVR sends while its
    // sockets close (no FIN, no reset) reaches anyone; then every socket of it closes. Peers
    // hold their connections until they find out for themselves. False when the address
    // cannot be removed (the NVR then stays as it was).
    bool Vanish();
    // Power back: the address returns and the NVR answers and listens as it started.
    bool Return();
    void SetTcp(SimLabKnobs::Tcp tcp);
    void SetDelay(uint32_t ms) { knobs_.delayMs = ms; }
    // A held firmware write reports progress, or ends with the image written.
    void ReportWriteProgress(uint16_t progress);
    void FinishWrite();
    // Keeps every command answer back (a popup that waits for one stays open to be seen), or
    // sends the answers kept, in order, and answers again as they come.
    void HoldReplies(bool on);
    void SetTruncatedReply(uint16_t code) { nvr_.faults.truncateCode = code; }
    // Requests of this code are answered with this result and change nothing; 0 answers them again.
    void SetRefusal(uint16_t code, uint32_t result);
    // What the NVR holds, as one word, so that a driver can confirm a change at the NVR itself:
    // logdays, userlimit, name, logtimes; group|camera|account NAME (1 when it exists);
    // resolution|recordflags|analysis CAMERA (of the camera of that name); links, the
    // connections its command port holds (a UDP one from the answer to its first hello). An
    // unknown question or name gives "?".
    std::string Query(const std::string& what, const std::string& name) const;

    const Identity& GetIdentity() const { return identity_; }

    // Called by the window procedure of the search sockets.
    void OnReadable(SOCKET s);

private:
    bool OpenSearchSockets();
    void CloseSearchSockets();
    bool StartCommandPort();
    void StopCommandPort();
    void OnDatagram(SOCKET s, const uint8_t* data, size_t size, uint32_t ip, uint16_t port);
    std::vector<uint8_t> SearchAnswer(uint16_t transaction, bool twin) const;
    // Every datagram leaves after the delay, in the order sent; Answer counts it as an answer
    // of the socket's (what the lab's echo tells).
    void Answer(SOCKET s, std::vector<uint8_t> bytes, uint32_t ip, uint16_t port);
    void SendLater(SOCKET s, std::vector<uint8_t> bytes, uint32_t ip, uint16_t port);

    Identity identity_;
    SimLabKnobs knobs_;
    SimNvrState state_;
    SimNvr nvr_;
    std::unique_ptr<SimNvrServer> server_;
    int silentTcp_ = -1;
    std::vector<int> silentFillers_;
    SimLabAddress address_;
    bool vanished_ = false;
    HWND window_ = nullptr;
    SOCKET group_ = INVALID_SOCKET;
    SOCKET sweep_ = INVALID_SOCKET;
    uint32_t groupAnswers_ = 0;
    uint32_t sweepAnswers_ = 0;
    std::map<std::pair<uint32_t, uint16_t>, SimSession> groupSessions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nvrsim
