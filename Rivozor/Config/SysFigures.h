#pragma once
// The live figures of an NVR as the system page keeps them from its last GetSysDyInfo reply,
// and the texts the page shows for them.

#include "SystemCodecs.h"

#include <array>
#include <cstdint>
#include <string>

struct SysFigures {
    uint16_t CpuLoad = 0;
    uint32_t Memory = 0;
    uint32_t PortCount = 0;
    std::array<NetInterfaceFigure, 2> Ports{};
    uint32_t DiskTotal = 0;
    uint32_t DiskFree = 0;
    uint32_t HasRunTime = 0;
    uint32_t RunSeconds = 0;
    uint32_t HasOSVersion = 0;
    std::string OSVersion;
    uint32_t HasTemperatures = 0;
    int32_t BoardTemperature = 0;
    int32_t CpuTemperature = 0;
    int32_t DiskTemperature = 0;

    // Takes over a successful reply: at most two port entries, temperatures sign-extended, the
    // system text cut at its first NUL.
    static SysFigures FromReply(const NVRSystemFigures& reply);
};

// "12.5%" of a load word: high byte whole percent, low byte the digit after the point.
std::wstring CpuLoadText(uint16_t load);
// "%.2f%%" of used * 100 / total.
std::wstring PercentText(double used, double total);
// The running time in days, hours, minutes and seconds with the language's words; "--" for 0.
std::wstring RunTimeText(uint32_t seconds);
// "%d℃", or "--" for 0.
std::wstring TemperatureText(int32_t celsius);
