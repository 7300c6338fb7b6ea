#pragma once

class CNVRCmdIntra;

// The hub's events, one interface each: a window derives from those it needs and attaches to
// the hub's observable of that interface in its constructor, and detaches in its destructor.
// Every handler begins with IsValidWindow on its window.

class CNVRIntraAppendSink {
public:
    virtual void OnIntraAppend(CNVRCmdIntra* intra) = 0;
protected:
    ~CNVRIntraAppendSink() = default;
};

// When the NVR was listed, its endpoint leaves the list before this event and is destroyed
// after it: compare the pointer only.
class CNVRIntraRemoveSink {
public:
    virtual void OnIntraRemove(CNVRCmdIntra* intra) = 0;
protected:
    ~CNVRIntraRemoveSink() = default;
};

// result 0: connected.
class CNVRIntraConnectNVRSink {
public:
    virtual void OnIntraConnectNVR(int result, CNVRCmdIntra* intra) = 0;
protected:
    ~CNVRIntraConnectNVRSink() = default;
};

// result 0 logged in; 2 answered under another transaction, 3 send failed, 4 challenge
// without data, 5 refused or unreadable.
class CNVRIntraAuthPasswordSink {
public:
    virtual void OnIntraAuthPassword(int result, CNVRCmdIntra* intra) = 0;
protected:
    ~CNVRIntraAuthPasswordSink() = default;
};

// The hub's LastReply has just been filled; its pointers live until the handler returns.
class CNVRCommandSink {
public:
    virtual void OnCommandReply() = 0;
protected:
    ~CNVRCommandSink() = default;
};

class CNVRActiveSink {
public:
    virtual void OnActive() = 0;
protected:
    ~CNVRActiveSink() = default;
};

class CNVRPreActiveSink {
public:
    virtual void OnPreActive() = 0;
protected:
    ~CNVRPreActiveSink() = default;
};

class CNVRSetActiveSink {
public:
    virtual void OnSetActive() = 0;
protected:
    ~CNVRSetActiveSink() = default;
};

class CNVRCamAddActiveSink {
public:
    virtual void OnCamAddActive() = 0;
protected:
    ~CNVRCamAddActiveSink() = default;
};

class CNVRCamAddNumActiveSink {
public:
    virtual void OnCamAddNumActive() = 0;
protected:
    ~CNVRCamAddNumActiveSink() = default;
};

class CNVRUpdateSystemInfoSink {
public:
    virtual void OnUpdateSystemInfo() = 0;
protected:
    ~CNVRUpdateSystemInfoSink() = default;
};

// A login succeeded (right after OnIntraAuthPassword with 0).
class CUpdateNVRImageInfoSink {
public:
    virtual void OnUpdateNVRImageInfo(CNVRCmdIntra* intra) = 0;
protected:
    ~CUpdateNVRImageInfoSink() = default;
};
