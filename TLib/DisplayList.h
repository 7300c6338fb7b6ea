#pragma once

// A snapshot of the display devices attached to the desktop, in the platform's device order
// (index 0 is not necessarily the primary display). Owned by the caller until DestroyDisplayList.

#include "platform/windows/screens.h"

#include <cstdint>
#include <string>
#include <vector>

struct DisplayList
{
    std::vector<DISPLAY_DEVICEW> devices;  // element i of both describes the same display
    std::vector<DEVMODEW> modes;
};

// Null when the list cannot be allocated.
DisplayList* CreateDisplayList();
void DestroyDisplayList(DisplayList* list);

// Out-of-range indexes and a null list give 0, the empty rectangle, false or the empty text.
int32_t GetDisplayCount(const DisplayList* list);
RECT GetDisplayRect(const DisplayList* list, uint32_t index);
uint32_t GetDisplayStateFlags(const DisplayList* list, uint32_t index);
bool IsPrimaryDisplay(const DisplayList* list, uint32_t index);
std::wstring GetDisplayDeviceNameW(const DisplayList* list, uint32_t index);
std::string GetDisplayDeviceNameA(const DisplayList* list, uint32_t index);
std::wstring GetDisplayDescriptionW(const DisplayList* list, uint32_t index);
std::string GetDisplayDescriptionA(const DisplayList* list, uint32_t index);
