/*
 * Turns the raw fields of a disk list into layout numbers, display texts, a health class and a row
 * order. The functions keep no state and can be called in any order.
 */
#include "DiskRows.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

int DiskLayoutOf(uint8_t format, uint8_t variant)
{
    const bool paths = variant == 2;
    if (format == 0)
        return paths ? 1 : 2;
    return paths ? 3 : 4;
}

bool DiskVariantHasOperations(uint8_t variant)
{
    return variant >= 1 && variant <= 3;
}

std::wstring DiskSizeText(uint32_t size)
{
    // Dividing by 1024 drops the remainder: 1536000 becomes 1500 and is shown as "1,500". The
    // lower groups are padded to three digits, so 1005 reads "1,005".
    const uint32_t n = size >> 10;
    wchar_t text[32];
    if (n < 1000)
        std::swprintf(text, 32, L"%u", n);
    else if (n < 1000000)
        std::swprintf(text, 32, L"%u,%03u", n / 1000, n % 1000);
    else
        std::swprintf(text, 32, L"%u,%03u,%03u", n / 1000000, n / 1000 % 1000, n % 1000);
    return text;
}

DiskHealth DiskHealthOf(uint8_t health)
{
    const uint8_t value = std::min<uint8_t>(health, 100);
    if (value > 80)
        return DiskHealth::Good;
    if (value > 40)
        return DiskHealth::Normal;
    return DiskHealth::Bad;
}

std::wstring DiskTemperatureText(uint8_t format, uint8_t temperature)
{
    if (format == 1)
        return L"--";
    return std::to_wstring(temperature) + L"\u2103";
}

std::wstring DiskLoadText(uint8_t format, uint16_t load)
{
    if (format != 3)
        return L"--";
    wchar_t text[32];
    std::swprintf(text, 32, L"%.2f%%", load / 100.0);
    return text;
}

std::vector<uint32_t> DiskRowOrder(const NVRDiskInfo* rows, uint32_t count)
{
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    // Sorts indices and leaves the rows where they are; stability is what keeps equal groups in
    // their incoming order.
    std::stable_sort(order.begin(), order.end(), [rows](uint32_t a, uint32_t b) { return rows[a].Group < rows[b].Group; });
    return order;
}
