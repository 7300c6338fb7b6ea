#pragma once
// What the analysis page offers in its boxes: the analysis kinds an NVR of a record type and
// capability bits can store, and the elements each kind's drawing box lets the operator draw.

#include <cstdint>
#include <string>
#include <vector>

struct AnalyzeChoice {
    uint32_t Value;            // a kind (type box) or a drawing mode (element boxes)
    const std::wstring* Key;   // the language key of its text
};

// The kinds of the type box for a reply's record type, in order, each only when its capability
// bit is set; people counting alone when none is.
std::vector<AnalyzeChoice> AnalyzeKindChoices(uint8_t record_type, uint32_t capabilities);

// The element boxes of the page, by control id; empty for another id.
std::vector<AnalyzeChoice> AnalyzeElementChoices(int combo_id);
