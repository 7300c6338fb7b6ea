#pragma once
// The temporary account the NVR hands out (reply 140) for logging in to its own media service
// and opening one camera there.

#include <cstdint>
#include <optional>
#include <string>

#include "AnalysisCodecs.h"

struct AnalyzeAccount {
    uint32_t MediaCamera = 0;  // the camera's number on the media service
    std::wstring UserName;
    std::wstring Password;
};

// Nothing unless the reply's result word is 0. Both texts are the system code page's and end at
// their first zero byte or their 32nd byte: an NVR that fills the field completely gives no
// terminator, and reading on would take the password into the user name.
std::optional<AnalyzeAccount> AccountFromReply(const GetAnalyzeTmpAccountReply& reply);
