/*
 * Carries the commands of one NVR over its own connection or through the group search, runs the
 * two-step login over either route, and keeps the password slot in record_. state_ steers the
 * routing: 3 while connecting, 1 when connected, 2 after a close, 0 after a failed attempt. Login
 * sends the first step and OnLoginReply the second, with loginTransaction_ holding the number of
 * the step in flight, or 0. Once a connection opens, a login still running over the group starts
 * again on it.
 */
#include "CNVRCmdIntra.h"

#include "CNVRCmdConnect.h"
#include "CameraSearchMan/INVRLocalSearch.h"
#include "INVRIntraMgrSink.h"
#include "LoginCodecs.h"
#include "NVRCmdTrace.h"
#include "NVRPasswordCipher.h"
#include "TLib/Md5Digest.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr uint32_t kLoginCommand = 1;
constexpr uint32_t kChallengeResponseCommand = 3;
constexpr uint16_t kChallengeReply = 2;
constexpr uint16_t kLoginResultReply = 4;
constexpr uint16_t kNoReply = 0;
constexpr char kUser[] = "admin";

// The text of a byte field up to its first zero byte.
std::string FieldText(const uint8_t* bytes, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(bytes);
    // A field filled to its end has no zero byte; find then returns the end and the whole field is
    // the text.
    return std::string(text, std::find(text, text + size, '\0'));
}

}  // namespace

CNVRCmdIntra::CNVRCmdIntra(uint8_t type, const NVRRecord* record, CameraSearchMan::INVRLocalSearch* search,
                           INVRIntraMgrSink* owner)
    : type_(type), search_(search), owner_(owner)
{
    if (record != nullptr)
        record_ = *record;
}

CNVRCmdIntra::~CNVRCmdIntra()
{
    connector_.reset();
    StopOfflineWait();
}

void CNVRCmdIntra::StopOfflineWait()
{
    if (offlineTimer_ == nullptr)
        return;
    // The pointer is cleared afterwards, so a second call does nothing and the next close creates
    // a new timer.
    offlineTimer_->kill(offlineTimerId_);
    DestroyVTimer(offlineTimer_);
    offlineTimer_ = nullptr;
    offlineTimerId_ = 0;
}

bool CNVRCmdIntra::SendData(const uint8_t* bytes, uint32_t length, NVRSendMode mode)
{
    const auto toGroup = [&] {
        return search_->Send(bytes, static_cast<int32_t>(length), record_.IP, record_.Port, 1) >= 0;
    };
    switch (static_cast<uint8_t>(mode)) {
    case AUTO:
    case UNIC:
        // AUTO and UNIC prefer the open connection and fall back to the group, which only type_ 0
        // may use.
        if (connector_ && state_ == 1)
            return connector_->Send(bytes, length) >= 0;
        if (search_ != nullptr && type_ == 0)
            return toGroup();
        return false;
    case MULT:
        if (search_ != nullptr && type_ == 0)
            return toGroup();
        // No check of state_ is needed here: the connector's Send gives -1 while it keeps no
        // connection.
        if (connector_)
            return connector_->Send(bytes, length) >= 0;
        return false;
    default:
        return false;
    }
}

bool CNVRCmdIntra::Connect(uint32_t ipv4, uint16_t port)
{
    auto connector = std::make_unique<CNVRCmdConnect>(this);
    // The new connector replaces the old one only once an attempt has started, so a failed start
    // leaves connector_ and state_ as they were.
    if (!connector->Connect(ipv4, port))
        return false;
    connector_ = std::move(connector);
    state_ = 3;
    return true;
}

void CNVRCmdIntra::OnConnectResult(int result, CNVRCmdConnect*)
{
    if (result != 0) {
        // This destroys the connector inside its own callback, which works because Complete
        // touches nothing after the call.
        connector_.reset();
        state_ = 0;
        owner_->OnConnectResult(result, this);
        return;
    }
    state_ = 1;
    connector_->SetCommandSink(this);
    // A login still running over the group moves to the connection; otherwise an earlier
    // successful login is repeated with the password from the record.
    if (loginTransaction_ != 0 && loginOverGroup_)
        MoveLoginToConnection();
    else if (loggedIn_)
        Login(GetPassword());
    owner_->OnConnectResult(0, this);
}

void CNVRCmdIntra::MoveLoginToConnection()
{
    // Noted before Login overwrites the number. A late reply to the old step, or its giving up, is
    // then swallowed by OnLoginReply instead of ending the new login with result 2.
    movedLoginSteps_.insert(loginTransaction_);
    Login(password_);
}

void CNVRCmdIntra::OnConnectClosed(int reason, CNVRCmdConnect*)
{
    connector_.reset();
    state_ = 2;
    NVRCmdTrace("NVR " + std::to_string(record_.DeviceID) + " connection closed");
    // A login in flight cannot end any more: whoever waits for it hears that it failed.
    if (std::exchange(loginTransaction_, 0) != 0)
        owner_->OnLoginResult(3, this);
    // Type 1 is reported offline at once; the others get kOfflineWaitMs to connect again while the
    // search runs.
    if (type_ == 1) {
        owner_->OnOffline(this);
        return;
    }
    owner_->OnConnectionClosed(reason, this);
    if (offlineTimer_ == nullptr) {
        offlineTimer_ = CreateVTimer();
        if (offlineTimer_ != nullptr)
            offlineTimerId_ = offlineTimer_->start(this, kOfflineWaitMs);
    } else {
        // A further close during the wait asks for the full time again.
        offlineTimer_->restart(offlineTimerId_, kOfflineWaitMs);
    }
    owner_->RestartSearch();
}

void CNVRCmdIntra::on_timer(uint32_t)
{
    StopOfflineWait();
    // A new connection does not stop the timer, so the check is made here. An attempt still under
    // way (state_ 3) counts as offline.
    if (state_ == 1)
        return;
    NVRCmdTrace("NVR " + std::to_string(record_.DeviceID) + " offline");
    owner_->OnOffline(this);
}

void CNVRCmdIntra::OnCommandData(const uint8_t* bytes, uint32_t length, CNVRCmdConnect*)
{
    ReceiveData(bytes, length);
}

void CNVRCmdIntra::OnMCastData(const uint8_t* bytes, uint32_t length, uint32_t ip, uint16_t, int32_t)
{
    // An NVR answers from its own address: any other sender could only be pretending to be it.
    if (ip != record_.IP) {
        NVRCmdTrace("NVR " + std::to_string(record_.DeviceID) + " multicast packet from another address dropped");
        return;
    }
    ReceiveData(bytes, length);
}

bool CNVRCmdIntra::Login(const std::string& password)
{
    NVRUserField user{};
    // The copy leaves out the terminating zero; the rest of the field is zero already.
    std::memcpy(user.Bytes, kUser, sizeof kUser - 1);
    const uint16_t transaction = SendCmd(kLoginCommand, &user, AUTO);
    if (transaction == 0) {
        // A step of an earlier login still in flight must not go on with its old password.
        loginTransaction_ = 0;
        owner_->OnLoginResult(3, this);
        return false;
    }
    loginTransaction_ = transaction;
    // Remembers the route, so that OnConnectResult can tell whether this login has to move.
    loginOverGroup_ = state_ != 1;
    // Kept because the password is needed only when the challenge arrives.
    password_ = password;
    return true;
}

// Handles one login step: an answer, or a give-up with reply code 0. The owner hears 0 for
// success, 2 for a reply under another number, 3 when a step could not be sent, 4 for an
// unreadable challenge and 5 for a refused or unreadable result.
void CNVRCmdIntra::OnLoginReply(uint16_t transactionID, uint16_t replyCommandID, const void* reply,
                                uint16_t requestCommandID, const void*)
{
    if (movedLoginSteps_.erase(transactionID) != 0)
        return;
    // A step nobody answered: whoever waits for the login hears it from the given-up request.
    if (replyCommandID == kNoReply) {
        if (transactionID == loginTransaction_)
            loginTransaction_ = 0;
        return;
    }
    const uint16_t inFlight = loginTransaction_;
    // Cleared before any result goes out, so that a login started from the owner's callback is not
    // wiped afterwards.
    loginTransaction_ = 0;
    if (transactionID != inFlight) {
        owner_->OnLoginResult(2, this);
        return;
    }
    if (requestCommandID == kLoginCommand && replyCommandID == kChallengeReply) {
        if (reply == nullptr) {
            owner_->OnLoginResult(4, this);
            return;
        }
        const auto* challenge = static_cast<const ChallengeReply*>(reply);
        // The digest covers user name, password and challenge in that order. The password ends at
        // its first zero byte, while the challenge counts in full, zero bytes included.
        const std::string input = std::string(kUser) + FieldText(reinterpret_cast<const uint8_t*>(password_.data()),
                                                                 password_.size()) +
                                  std::string(reinterpret_cast<const char*>(challenge->Bytes), sizeof challenge->Bytes);
        const std::optional<std::string> digest = Md5Digest(input);
        // Without a digest nothing is sent: the NVR would take any other answer for a wrong password.
        if (!digest) {
            owner_->OnLoginResult(3, this);
            return;
        }
        ChallengeResponse response{};
        std::memcpy(response.Bytes, digest->data(), std::min(digest->size(), sizeof response.Bytes));
        // The second step gets a number of its own, which the result reply must carry.
        loginTransaction_ = SendCmd(kChallengeResponseCommand, &response, AUTO);
        if (loginTransaction_ == 0)
            owner_->OnLoginResult(3, this);
        return;
    }
    if (requestCommandID == kChallengeResponseCommand && replyCommandID == kLoginResultReply) {
        const auto* result = static_cast<const LoginReply*>(reply);
        if (result == nullptr || result->Result != 0) {
            owner_->OnLoginResult(5, this);
            return;
        }
        // From now on OnConnectResult logs in again by itself after a reconnect.
        loggedIn_ = true;
        owner_->OnLoginResult(0, this);
    }
}

void CNVRCmdIntra::SetPassword(const std::string& password)
{
    if (password.empty()) {
        std::memset(record_.PasswordSlot, 0, sizeof record_.PasswordSlot);
        return;
    }
    const std::string slot = EncryptNVRPassword(password);
    // A failed encryption keeps the slot as it was.
    if (slot.empty())
        return;
    // Clearing first leaves no tail of a longer old value, which CheckPassword would see because
    // it compares the whole slot.
    std::memset(record_.PasswordSlot, 0, sizeof record_.PasswordSlot);
    std::memcpy(record_.PasswordSlot, slot.data(), std::min(slot.size(), sizeof record_.PasswordSlot));
}

bool CNVRCmdIntra::CheckPassword(const std::string& password)
{
    // Compares encrypted forms, which relies on the same password giving the same slot text each
    // time. The candidate is zero-padded and cut just as SetPassword does it.
    const std::string slot = EncryptNVRPassword(password);
    if (slot.empty())
        return false;
    uint8_t expected[sizeof record_.PasswordSlot] = {};
    std::memcpy(expected, slot.data(), std::min(slot.size(), sizeof expected));
    return std::memcmp(expected, record_.PasswordSlot, sizeof expected) == 0;
}

std::string CNVRCmdIntra::GetPassword()
{
    const std::string plain = DecryptNVRPassword(FieldText(record_.PasswordSlot, sizeof record_.PasswordSlot));
    // Cuts the text at its first zero byte; without one, find gives npos and substr returns
    // everything.
    return plain.substr(0, plain.find('\0'));
}
