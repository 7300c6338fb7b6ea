#include "NVRPasswordPrompt.h"

#include <utility>

namespace {
NVRPasswordPrompt& Prompt()
{
    static NVRPasswordPrompt prompt;
    return prompt;
}
}  // namespace

void SetNVRPasswordPrompt(NVRPasswordPrompt prompt) { Prompt() = std::move(prompt); }

bool AskNVRPassword(CNVRCmdIntra* nvr, bool fetchDeviceCode)
{
    // A copy: the prompt may run a modal loop in which the prompt is replaced.
    const NVRPasswordPrompt prompt = Prompt();
    return prompt && prompt(nvr, fetchDeviceCode);
}
