#pragma once
// How a page asks the operator for a listed NVR's password: the shell installs its password
// popup here, which logs in with the typed password (and reads the NVR's device code when
// asked to); tests install an answer of their own.

#include <functional>

class CNVRCmdIntra;

// True once the NVR accepted the password; false when the operator cancelled.
using NVRPasswordPrompt = std::function<bool(CNVRCmdIntra* nvr, bool fetchDeviceCode)>;

void SetNVRPasswordPrompt(NVRPasswordPrompt prompt);
// False when no prompt is installed.
bool AskNVRPassword(CNVRCmdIntra* nvr, bool fetchDeviceCode);
