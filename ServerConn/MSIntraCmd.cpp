/*
 * Carries intra commands to the connection an id names and turns the replies into sink events. On
 * the way out, each command method gives Send an encoder that fills the shared m_buffer, and the
 * connection's SendIntraCommand takes the bytes. On the way back, OnIntraCommandReply checks the
 * packet header and target and picks a handler from m_handlers, which decodes the body and reports
 * it. Because there is a single buffer, two sends must not overlap.
 */
#include "MSIntraCmd.h"

#include "MediaServer.h"
#include "MediaServerImp.h"
#include "PacketHeader90.h"
#include "ServerConnExceptions.h"

using namespace ServerConn;

namespace {

// Decodes the body into a record and reports it, or the failure code without one.
template <class Record, class Decode, class Report>
void DecodeAndReport(IMSIntraCmdSink* sink, int32_t failure, const uint8_t* body, uint32_t length, Decode&& decode,
                     Report&& report)
{
    Record record{};
    const bool decoded = decode(body, length, record);
    // The report lambdas call through m_pSink without a test of their own and rely on this one,
    // also after ForgetSink. The record lives in this stack frame, so the pointer given to the
    // sink is valid only during the event.
    if (sink != nullptr)
        report(decoded ? 0 : failure, decoded ? &record : nullptr);
}

}  // namespace

CMSIntraCmd::CMSIntraCmd(CMediaServer* server, IMSIntraCmdSink* sink)
    : m_pServer(server), m_pSink(sink), m_buffer(kBufferSize)
{
    // Replies are dispatched through this table alone, so a new reply kind needs a line here as
    // well as a handler.
    m_handlers = {{kIntraMailInfoReply, &CMSIntraCmd::OnMailInfo},
                  {kIntraNTPInfoReply, &CMSIntraCmd::OnNTPInfo},
                  {kIntraTMALInfoReply, &CMSIntraCmd::OnTMALInfo},
                  {kIntraLinuxTestCmdReply, &CMSIntraCmd::OnLinuxTestCmd}};
}

// False covers an unknown connection, an encoder that throws serverconn_exception or returns 0,
// and a refusal by SendIntraCommand. Other exceptions pass to the caller.
template <class Encode>
bool CMSIntraCmd::Send(int32_t id, uint32_t camera, Encode&& encode)
{
    CMediaServerImp* connection = m_pServer->FindConnection(id);
    if (connection == nullptr)
        return false;
    uint32_t length = 0;
    try {
        length = encode(m_buffer.data(), uint32_t(m_buffer.size()));
    } catch (const serverconn_exception&) {
        return false;
    }
    return length != 0 && connection->SendIntraCommand(camera, m_buffer.data(), length);
}

bool CMSIntraCmd::GetMailInfo(int32_t id, uint32_t camera)
{
    return Send(id, camera, [&](uint8_t* b, uint32_t n) { return EncodeIntraGetMailInfo(camera, b, n); });
}

bool CMSIntraCmd::GetNTPInfo(int32_t id, uint32_t camera)
{
    return Send(id, camera, [&](uint8_t* b, uint32_t n) { return EncodeIntraGetNTPInfo(camera, b, n); });
}

bool CMSIntraCmd::GetTMALInfo(int32_t id, uint32_t camera)
{
    return Send(id, camera, [&](uint8_t* b, uint32_t n) { return EncodeIntraGetTMALInfo(camera, b, n); });
}

bool CMSIntraCmd::CtlTMALInfo(int32_t id, uint32_t camera, const TMALInfoRecord& record)
{
    return Send(id, camera, [&](uint8_t* b, uint32_t n) { return EncodeIntraCtlTMALInfo(camera, b, n, record); });
}

bool CMSIntraCmd::RunLinuxTestCmd(int32_t id, uint32_t camera, const LinuxTestCmdRecord& record)
{
    return Send(id, camera, [&](uint8_t* b, uint32_t n) { return EncodeIntraLinuxTestCmd(camera, b, n, record); });
}

void CMSIntraCmd::OnIntraCommandReply(int32_t id, uint32_t camera, const uint8_t* data, uint32_t length)
{
    PacketHeader90 header;
    // The body length further down is an unsigned subtraction and depends on this check: with
    // fewer bytes than a header it would wrap to a huge number.
    if (!GetPacketHeader90(data, length, header))
        return;
    // The camera travels least significant byte first at offset 8; 0 names whichever camera.
    const uint32_t target = SwapTarget(header.reserved3);
    // For camera 7, targets 0 and 7 go on, while 9 is dropped without an event.
    if (target != 0 && target != camera)
        return;
    const auto it = m_handlers.find(header.command);
    // A command without a table entry is ignored. Handlers get the camera argument, not the
    // target, so a target of 0 still reports the real camera.
    if (it != m_handlers.end())
        (this->*(it->second))(id, camera, data + PacketHeader90::kSize, length - PacketHeader90::kSize);
}

void CMSIntraCmd::OnMailInfo(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length)
{
    DecodeAndReport<MailInfoRecord>(m_pSink, 128, body, length, DecodeIntraMailInfo,
                                    [&](int32_t r, const MailInfoRecord* p) { m_pSink->OnGetMailInfo(id, camera, r, p); });
}

void CMSIntraCmd::OnNTPInfo(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length)
{
    DecodeAndReport<NTPInfoRecord>(m_pSink, 129, body, length, DecodeIntraNTPInfo,
                                   [&](int32_t r, const NTPInfoRecord* p) { m_pSink->OnGetNTPInfo(id, camera, r, p); });
}

void CMSIntraCmd::OnTMALInfo(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length)
{
    // The table has one TMAL reply, so its events arrive through OnCtlTMALInfo, with 130 as the
    // failure code.
    DecodeAndReport<TMALInfoRecord>(m_pSink, 130, body, length, DecodeIntraTMALInfo,
                                    [&](int32_t r, const TMALInfoRecord* p) { m_pSink->OnCtlTMALInfo(id, camera, r, p); });
}

void CMSIntraCmd::OnLinuxTestCmd(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length)
{
    DecodeAndReport<LinuxTestCmdRecord>(
        m_pSink, 131, body, length, DecodeIntraLinuxTestCmd,
        [&](int32_t r, const LinuxTestCmdRecord* p) { m_pSink->OnGetLinuxTestCmd(id, camera, r, p); });
}
