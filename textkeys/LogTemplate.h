#pragma once
// Fills a log entry template with the arguments that the NVR sent with the entry.

#include <functional>
#include <string>

// Each "%s" of the template (searched left to right, never overlapping) takes one argument of
// args, whose pieces are separated by "|+|", as shown gives it (as it is where shown is empty).
// With fewer arguments than places every "%s" is removed and nothing is inserted; extra arguments
// are dropped; inserted text is not searched.
std::wstring FillLogTemplate(const std::wstring& tpl, const std::wstring& args,
                             const std::function<std::wstring(const std::wstring&)>& shown = {});
