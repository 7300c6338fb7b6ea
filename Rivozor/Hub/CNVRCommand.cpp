/*
 * Turns what the manager and the endpoints report into events for the windows, and keeps the state
 * those windows read. A setter or callback stores its values in the hub's fields first and then
 * calls an event method, which wraps the sink's member function and its arguments in a functor on
 * the stack and passes it to the matching observable. Events without arguments leave the listener
 * to read the fields, so storing has to come before broadcasting.
 */
#include "CNVRCommand.h"

#include "CNVRCmdIntra.h"

namespace {

// The functors of the hub's events: one class a shape, carrying the event's arguments by value.
template <class T>
class voperatorvoid : public voperator<T> {
public:
    explicit voperatorvoid(void (T::*event)()) : event_(event) {}
    // The sink's method is virtual, so the call through the member pointer reaches the listener's
    // own override.
    void operator()(T* sink) override { (sink->*event_)(); }

private:
    void (T::*event_)();
};

template <class T, class A>
class voperatorvalue : public voperator<T> {
public:
    voperatorvalue(void (T::*event)(A), A a) : event_(event), a_(a) {}
    void operator()(T* sink) override { (sink->*event_)(a_); }

private:
    void (T::*event_)(A);
    // For an endpoint this copies the pointer, not the object, so the endpoint has to outlive the
    // broadcast.
    A a_;
};

template <class T, class A, class B>
class voperatorvalue2 : public voperator<T> {
public:
    voperatorvalue2(void (T::*event)(A, B), A a, B b) : event_(event), a_(a), b_(b) {}
    void operator()(T* sink) override { (sink->*event_)(a_, b_); }

private:
    void (T::*event_)(A, B);
    A a_;
    B b_;
};

// Compared with GetType() after a failed connect or login, to pick out the endpoints that must
// then be let go.
constexpr uint8_t kAddedByAddress = 1;

}  // namespace

CNVRCommand& CNVRCommand::Instance()
{
    static CNVRCommand hub;
    return hub;
}

CNVRCommand::CNVRCommand() = default;

CNVRCommand::~CNVRCommand()
{
    // The manager's destructor destroys the endpoints; none may report to a half-destroyed hub.
    for (CNVRCmdIntra* endpoint : GetNVRList())
        endpoint->SetSink(nullptr);
    if (CNVRCmdIntra* held = GetUnicastNVR())
        held->SetSink(nullptr);
}

// Does nothing when both the NVR and the mode are unchanged. A mode outside 0 to 2 leaves both
// fields as they were, but OnActive is still broadcast.
void CNVRCommand::SetActiveNVR(CNVRCmdIntra* nvr, int mode, bool announce)
{
    if (nvr == ActiveNVR && mode == AccessMode)
        return;
    // Sent before the fields change, so listeners still find the previous NVR in ActiveNVR.
    if (announce)
        OnPreActive();
    if (mode >= 0 && mode <= 2) {
        ActiveNVR = nvr;
        AccessMode = mode;
    }
    OnActive();
}

// Pages run from 0 to 18. With page 4 active, a call with 19 keeps 4 and still broadcasts, so
// listeners evaluate page 4 again.
void CNVRCommand::SetActivePage(int page)
{
    if (page == ActivePage)
        return;
    if (page >= 0 && page <= 18)
        ActivePage = page;
    OnSetActive();
}

void CNVRCommand::SetCamAddPage(int page)
{
    if (page == CamAddPage)
        return;
    if (page >= 0 && page <= 7)
        CamAddPage = page;
    OnCamAddActive();
}

// Unlike the page setters this has no early return: setting the same value again broadcasts again.
void CNVRCommand::SetCamAddNum(int mode)
{
    if (mode >= 0 && mode <= 2)
        CamAddNum = mode;
    OnCamAddNumActive();
}

void CNVRCommand::NotifySystemInfo() { OnUpdateSystemInfo(); }

void CNVRCommand::OnAppend(CNVRCmdIntra* endpoint)
{
    // Set before the broadcast, so that results of anything a listener starts on the endpoint
    // already come to the hub.
    endpoint->SetSink(this);
    OnIntraAppend(endpoint);
}

void CNVRCommand::OnRemove(CNVRCmdIntra* endpoint)
{
    OnIntraRemove(endpoint);
    // An NVR added by address that closed before it was adopted would stay held and refuse
    // every later add; the pointer is only compared here.
    AdoptUnicast(endpoint, 0);
}

// A result of 0 is success. The endpoint may be null, and listeners are told even then.
void CNVRCommand::OnConnectResult(int result, CNVRCmdIntra* endpoint)
{
    if (endpoint != nullptr)
        endpoint->SetSink(this);
    OnIntraConnectNVR(result, endpoint);
    // The endpoint is read again after the broadcast, so a listener must not destroy it from
    // within the event.
    if (result != 0 && endpoint != nullptr && endpoint->GetType() == kAddedByAddress)
        AdoptUnicast(endpoint, 0);
}

// Only the active NVR's closing is announced; ActiveNVR itself stays set.
void CNVRCommand::OnConnectionClosed(int, CNVRCmdIntra* endpoint)
{
    if (endpoint != nullptr && endpoint == ActiveNVR)
        OnUpdateSystemInfo();
}

// Listeners hear the login result first. Success then asks for the image information to be
// updated, while a failure releases an endpoint that was added by address.
void CNVRCommand::OnLoginResult(int result, CNVRCmdIntra* endpoint)
{
    OnIntraAuthPassword(result, endpoint);
    if (result == 0)
        OnUpdateNVRImageInfo(endpoint);
    else if (endpoint != nullptr && endpoint->GetType() == kAddedByAddress)
        AdoptUnicast(endpoint, 0);
}

void CNVRCommand::OnCmdResult(CNVRCmdBase* connection, const NVRCmdHeader* header, const void* reply,
                              uint16_t requestCommandID, const void* keptRequest)
{
    // Starting from a fresh record keeps fields of the previous reply from showing through:
    // without a header the ids and segment numbers stay 0.
    NVRLastReply last;
    last.Connection = connection;
    if (header != nullptr) {
        last.TransactionID = header->TransactionID;
        last.SegmentTotal = header->SegmentTotal;
        last.SegmentIndex = header->SegmentIndex;
        last.ReplyCommandID = header->CommandID;
        last.DeviceID = header->DeviceID;
        last.ClientID = header->ClientID;
    }
    last.RequestCommandID = requestCommandID;
    last.KeptRequest = keptRequest;
    last.Reply = reply;
    // A reply that arrives in a modal loop run by a listener overwrites this record, so such a
    // listener has to copy what it needs beforehand.
    LastReply = last;
    OnCommandReply();
}

void CNVRCommand::OnIntraAppend(CNVRCmdIntra* intra)
{
    voperatorvalue<CNVRIntraAppendSink, CNVRCmdIntra*> call(&CNVRIntraAppendSink::OnIntraAppend, intra);
    // The base is named because the hub inherits a Broadcast from each of its observables, and the
    // bare name would be ambiguous.
    vobservable<CNVRIntraAppendSink>::Broadcast(call);
}

void CNVRCommand::OnIntraRemove(CNVRCmdIntra* intra)
{
    voperatorvalue<CNVRIntraRemoveSink, CNVRCmdIntra*> call(&CNVRIntraRemoveSink::OnIntraRemove, intra);
    vobservable<CNVRIntraRemoveSink>::Broadcast(call);
}

void CNVRCommand::OnIntraConnectNVR(int result, CNVRCmdIntra* intra)
{
    voperatorvalue2<CNVRIntraConnectNVRSink, int, CNVRCmdIntra*> call(&CNVRIntraConnectNVRSink::OnIntraConnectNVR,
                                                                      result, intra);
    vobservable<CNVRIntraConnectNVRSink>::Broadcast(call);
}

void CNVRCommand::OnIntraAuthPassword(int result, CNVRCmdIntra* intra)
{
    voperatorvalue2<CNVRIntraAuthPasswordSink, int, CNVRCmdIntra*> call(
        &CNVRIntraAuthPasswordSink::OnIntraAuthPassword, result, intra);
    vobservable<CNVRIntraAuthPasswordSink>::Broadcast(call);
}

void CNVRCommand::OnUpdateNVRImageInfo(CNVRCmdIntra* intra)
{
    voperatorvalue<CUpdateNVRImageInfoSink, CNVRCmdIntra*> call(&CUpdateNVRImageInfoSink::OnUpdateNVRImageInfo,
                                                               intra);
    vobservable<CUpdateNVRImageInfoSink>::Broadcast(call);
}

// Event names both the hub's method and the sink's, so the two must be spelled alike; Sink selects
// the observable base to broadcast through.
#define RIVOZOR_HUB_VOID_EVENT(Sink, Event)                  \
    void CNVRCommand::Event()                                \
    {                                                        \
        voperatorvoid<Sink> call(&Sink::Event);              \
        vobservable<Sink>::Broadcast(call);                  \
    }

RIVOZOR_HUB_VOID_EVENT(CNVRCommandSink, OnCommandReply)
RIVOZOR_HUB_VOID_EVENT(CNVRActiveSink, OnActive)
RIVOZOR_HUB_VOID_EVENT(CNVRPreActiveSink, OnPreActive)
RIVOZOR_HUB_VOID_EVENT(CNVRSetActiveSink, OnSetActive)
RIVOZOR_HUB_VOID_EVENT(CNVRCamAddActiveSink, OnCamAddActive)
RIVOZOR_HUB_VOID_EVENT(CNVRCamAddNumActiveSink, OnCamAddNumActive)
RIVOZOR_HUB_VOID_EVENT(CNVRUpdateSystemInfoSink, OnUpdateSystemInfo)
