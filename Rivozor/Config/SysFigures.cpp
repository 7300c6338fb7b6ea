/*
 * Turns a decoded system-figures reply into a SysFigures value and formats single figures as
 * display text. FromReply reads the reply once, bounding what it takes from the interface array
 * and the version bytes. The text functions don't depend on it: they take plain numbers and keep
 * no state, though RunTimeText fetches its unit words from the language table on each call.
 */
#include "SysFigures.h"

#include "LangText.h"
#include "textkeys/LangKeys.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

SysFigures SysFigures::FromReply(const NVRSystemFigures& reply)
{
    SysFigures figures;
    figures.CpuLoad = reply.CpuLoad;
    figures.Memory = reply.Memory;
    // Ports has room for two entries, so the count is capped before the loop indexes with it: a
    // reply with 4 interfaces keeps the first 2.
    figures.PortCount = std::min<uint32_t>(reply.InterfaceCount, 2);
    for (uint32_t i = 0; i < figures.PortCount; ++i)
        figures.Ports[i] = reply.Interfaces[i];
    figures.DiskTotal = reply.DiskTotal;
    figures.DiskFree = reply.DiskFree;
    figures.HasRunTime = reply.HasUptime;
    figures.RunSeconds = reply.Uptime;
    figures.HasOSVersion = reply.HasVersion;
    if (reply.HasVersion != 0 && reply.VersionLength > 0 && reply.Version != nullptr) {
        const auto* begin = reinterpret_cast<const char*>(reply.Version);
        // The search stops at VersionLength, so the bytes need no terminating NUL; without one the
        // full length is copied.
        figures.OSVersion.assign(begin, std::find(begin, begin + reply.VersionLength, '\0'));
    }
    figures.HasTemperatures = reply.HasTemperatures;
    // The low byte is read as signed: 0xFB becomes -5, not 251.
    figures.BoardTemperature = static_cast<int8_t>(reply.BoardTemperature);
    figures.CpuTemperature = static_cast<int8_t>(reply.CpuTemperature);
    figures.DiskTemperature = static_cast<int8_t>(reply.DiskTemperature);
    return figures;
}

std::wstring CpuLoadText(uint16_t load)
{
    wchar_t text[32];
    // For example, 0x0C05 splits into 12 and 5 and prints as 12.5%.
    std::swprintf(text, 32, L"%d.%d%%", load >> 8, load & 0xFF);
    return text;
}

std::wstring PercentText(double used, double total)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f%%", used * 100 / total);
    return text;
}

std::wstring RunTimeText(uint32_t s)
{
    const uint32_t days = s / 86400;
    const uint32_t hours = (s / 3600) % 24;
    const uint32_t minutes = (s % 3600) / 60;
    const uint32_t seconds = s % 60;
    std::wstring text;
    const auto part = [&text](const std::wstring& number, const std::wstring& key) {
        if (!text.empty())
            text += GetLangText(IDS_SYSINFO_WORKTIME_DELI);
        text += number + GetLangText(key);
    };
    if (days > 0)
        part(std::to_wstring(days), IDS_SYSINFO_WORKTIME_DAY);
    if (hours > 0)
        part(std::to_wstring(hours), IDS_SYSINFO_WORKTIME_HOUR);
    if (minutes > 0)
        part(std::to_wstring(minutes), IDS_SYSINFO_WORKTIME_MINUTE);
    // Larger units are left out when zero, but seconds follow whenever one is present: 3600 gives
    // 1 hour and 00 seconds, 5 gives 05 seconds alone, and 0 adds no part.
    if (!text.empty() || seconds > 0) {
        wchar_t two[8];
        std::swprintf(two, 8, L"%02u", seconds);
        part(two, IDS_SYSINFO_WORKTIME_SECOND);
    }
    return text.empty() ? L"--" : text;
}

std::wstring TemperatureText(int32_t celsius)
{
    return celsius == 0 ? L"--" : std::to_wstring(celsius) + L"\u2103";
}
