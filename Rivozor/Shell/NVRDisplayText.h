#pragma once
// How an NVR is named in the lists: its name (UTF-8), else its serial (the locale's code set),
// else its dotted IPv4 address. Both fields are read up to their first zero byte or their end.

#include <string>

struct NVRRecord;

std::wstring NVRDisplayText(const NVRRecord& record);
