#pragma once

// What the selection page, the popups and the configuration and log pages ask of the main
// window manager. Tab bits of a tab set: 1 real-time video, 2 playback, 4 configuration, 8 log.
class IMainWndMgr {
public:
    static constexpr unsigned long TAB_ALL = 15;

    // mode 1: opens main window wndId with the tabs when it holds none and ulTabs is TAB_ALL,
    // closes it otherwise.
    virtual void OnTabs(unsigned long ulTabs, int mode, int wndId) = 0;
    // Destroys the window (not the object) of every main window that has one.
    virtual void DestroyAll() = 0;
    // Destroys and rebuilds every main window and the pages tied to the active NVR.
    virtual void Reset() = 0;
    // Bracket modal popups: the main window refuses to close while the count is above 0.
    virtual int IncBusy() = 0;
    virtual int DecBusy() = 0;
    virtual int GetBusy() = 0;

protected:
    ~IMainWndMgr() = default;
};
