#pragma once

#include <cstdint>

#include "CNVRCmdBaseSink.h"
#include "CNVRIntraManager.h"
#include "NVRAbility.h"
#include "NVRCommandSinks.h"
#include "vobservable.h"

class CNVRCmdBase;
class CNVRCmdIntra;

// The latest reply handed to the hub. The parsed reply and the kept request belong to the
// transport and live only while the OnCommandReply broadcast runs. For a request given up the
// header fields are zero but for the transaction id.
struct NVRLastReply {
    CNVRCmdBase* Connection = nullptr;  // the endpoint that answered; compare with ActiveNVR
    uint16_t TransactionID = 0;
    uint8_t SegmentTotal = 0;
    uint8_t SegmentIndex = 0;
    uint16_t RequestCommandID = 0;
    const void* KeptRequest = nullptr;
    uint16_t ReplyCommandID = 0;
    const void* Reply = nullptr;  // first 32-bit word: the NVR's result code; null: failed
    uint32_t DeviceID = 0;
    uint32_t ClientID = 0;
};

// The one object through which every window reaches the NVRs: the discovery manager, the
// result sink of every endpoint, and the holder of what the pages share (the active NVR, the
// last reply, the page ids, the system information), announced through twelve observables.
// UI thread only; broadcasts may nest through modal loops run by listeners.
class CNVRCommand : public CNVRIntraManager,
                    public CNVRCmdBaseSink,
                    public vobservable<CNVRIntraAppendSink>,
                    public vobservable<CNVRIntraRemoveSink>,
                    public vobservable<CNVRIntraConnectNVRSink>,
                    public vobservable<CNVRIntraAuthPasswordSink>,
                    public vobservable<CNVRCommandSink>,
                    public vobservable<CNVRActiveSink>,
                    public vobservable<CNVRPreActiveSink>,
                    public vobservable<CNVRSetActiveSink>,
                    public vobservable<CNVRCamAddActiveSink>,
                    public vobservable<CNVRCamAddNumActiveSink>,
                    public vobservable<CNVRUpdateSystemInfoSink>,
                    public vobservable<CUpdateNVRImageInfoSink> {
public:
    // Built on first use, destroyed at process exit; stop it (Stop) before the network goes.
    static CNVRCommand& Instance();

    CNVRCommand();
    ~CNVRCommand() override;

    template <class Sink>
    void Advise(Sink* sink) { vobservable<Sink>::Advise(sink); }
    template <class Sink>
    void Unadvise(Sink* sink) { vobservable<Sink>::Unadvise(sink); }

    void SetActiveNVR(CNVRCmdIntra* nvr, int mode, bool announce);
    void SetActivePage(int page);
    void SetCamAddPage(int page);
    void SetCamAddNum(int mode);
    void NotifySystemInfo();

    // The manager's events.
    void OnAppend(CNVRCmdIntra* endpoint) override;
    void OnRemove(CNVRCmdIntra* endpoint) override;
    void OnConnectResult(int result, CNVRCmdIntra* endpoint) override;
    void OnConnectionClosed(int reason, CNVRCmdIntra* endpoint) override;
    void OnLoginResult(int result, CNVRCmdIntra* endpoint) override;

    void OnCmdResult(CNVRCmdBase* connection, const NVRCmdHeader* header, const void* reply,
                     uint16_t requestCommandID, const void* keptRequest) override;

    // The events, each a broadcast to the sinks of its observable.
    void OnIntraAppend(CNVRCmdIntra* intra) override;
    void OnIntraRemove(CNVRCmdIntra* intra) override;
    void OnIntraConnectNVR(int result, CNVRCmdIntra* intra) override;
    void OnIntraAuthPassword(int result, CNVRCmdIntra* intra) override;
    void OnCommandReply() override;
    void OnActive() override;
    void OnPreActive() override;
    void OnSetActive() override;
    void OnCamAddActive() override;
    void OnCamAddNumActive() override;
    void OnUpdateSystemInfo() override;
    void OnUpdateNVRImageInfo(CNVRCmdIntra* intra) override;

    CNVRCmdIntra* ActiveNVR = nullptr;
    NVRLastReply LastReply;
    int AccessMode = 0;
    int ActivePage = 0;
    int CamAddPage = 0;
    int CamAddNum = 0;
    NVRSystemAbility NVRAbility;
    bool UpdateInProgress = false;
};
