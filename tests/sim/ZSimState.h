#pragma once

// What the simulated media server knows, how it misbehaves on request, and what it saw.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zsim {

struct ZGroup {
    std::string name;  // UTF-8
    uint32_t number = 0;
    uint32_t parent = 0;
    uint32_t value = 0;
};

struct ZCamera {
    uint32_t group = 0;
    std::string name;  // UTF-8
    std::string serial;
    uint32_t number = 0;  // also the camera key of its media connection
    uint32_t value = 0;
    uint16_t short1 = 0;
    uint16_t short2 = 0;
    uint8_t bytes[3] = {};
};

// One frame of the stream: its type byte and payload (with the extension block where the
// type has one).
struct ZFrame {
    uint8_t type = 0;
    std::vector<uint8_t> payload;
};

// What a port does with the connections it takes: serve them, close them at once, or keep them
// and answer nothing.
enum class ZPortMode { Serve, Refuse, Silent };

// A connection the server opens itself towards a client's media-connection listener, with the
// greeting's value and camera.
struct ZDial {
    bool udp = false;
    uint32_t address = 0;  // host order
    uint16_t port = 0;
    uint32_t value = 1;
    uint32_t camera = 0;
};

struct ZKnobs {
    bool refuseTcp = false;       // no TCP listener
    bool refuseUdp = false;       // no UDP listener
    bool silent = false;          // answers nothing at all
    uint32_t delayMs = 0;         // every answer waits this long (on the clock)
    int closeAfterCommand = -1;   // closes the link once this command arrived
    bool closeMediaOnly = false;  // ... only on media connections
    // Reply statuses by request command; 29 answers with no body.
    std::map<uint8_t, uint16_t> statuses;
    uint16_t challengeStatus = 0; // forced status of reply 2 (1: no such account)
    uint16_t resultStatus = 0;    // forced status of reply 4 (2: wrong password)
    uint32_t floodSegments = 0;   // far-ahead segments sent when a segmented stream opens
    uint16_t floodPayload = 100;
    bool shuffleSegments = false; // segments out of order, some twice
    std::map<uint16_t, ZPortMode> ports;  // by local port; a port without an entry serves
    std::vector<ZDial> dials;             // made when the server starts
    // A relay: every connection taken is passed on, message by message and over the same
    // transport, to this address and port instead of being answered (address 0: no relay).
    uint32_t relayAddress = 0;
    uint16_t relayPort = 0;
};

// A connection as it arrived (or, dialled, as it was opened).
struct ZAttempt {
    uint16_t port = 0;  // the local port it reached; for a dialled one the port it went to
    bool udp = false;
    bool dialled = false;
};

// A request as it arrived.
struct ZRecord {
    bool media = false;  // on a media connection
    uint8_t command = 0;
    std::vector<uint8_t> body;
    uint32_t cameraKey = 0;  // of the media connection
};

struct ZAck {
    uint32_t cameraKey = 0;
    std::vector<uint32_t> sequences;
    uint32_t acknowledged = 0;
};

struct ZState {
    std::string user = "admin";
    std::string password = "secret";
    uint16_t version = 4;    // header version of reply 4
    uint32_t kindWord = 17;  // second word of reply 4
    uint32_t mediaLoginValue = 0x5150;
    uint32_t option = 0x28;  // reply 113
    std::vector<ZGroup> groups;
    std::vector<ZCamera> cameras;
    uint16_t cameraListSegments = 1;  // reply 17 cut into this many segments
    uint16_t openStatus = 0;          // replies 51 and 97
    // Reply-32 answers by camera-command code: the bytes after the envelope (0x50 header and
    // body). Codes without an entry are answered by a result frame echoing the command.
    std::map<uint32_t, std::vector<uint8_t>> onlineAnswers;
    // Intra answers by request command: the whole 0x90 message. Without an entry the answer
    // is a zero-filled record of the reply's size for the requested camera.
    std::map<uint8_t, std::vector<uint8_t>> intraAnswers;
    std::vector<ZFrame> frames;
    uint32_t framesPerList = 2;
    uint16_t segmentPayload = 1000;
    uint32_t streamPeriodMs = 40;

    ZKnobs knobs;
    std::vector<ZAttempt> attempts;
    std::vector<ZRecord> records;
    std::vector<ZAck> acks;
    uint32_t ackFaults = 0;  // acknowledgements of unsent segments or past the unbroken run
    uint32_t mediaSent = 0;  // frames or segments sent
};

}  // namespace zsim
