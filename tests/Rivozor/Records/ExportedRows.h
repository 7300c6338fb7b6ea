#pragma once
// What an export of the NVR's first log entries must hold, in either output: the header row,
// then a row of five fields an entry, in the order the search gives them.

#include "LogCodecs.h"
#include "LogExportFields.h"
#include "SimSettings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace logtest {

inline std::vector<std::vector<std::string>> ExportedRows(const std::vector<nvrsim::SimLogEntry>& log,
                                                          std::size_t entries)
{
    std::vector<std::vector<std::string>> rows{LogExportHeader()};
    for (std::size_t i = 0; i < entries; ++i) {
        const nvrsim::SimLogEntry& e = log[i];
        NVRLogRecord record{};
        std::copy_n(e.time.data(), 14, record.Time);
        record.Type = e.type;
        record.Event = e.event;
        record.Source = e.source;
        record.TextLength = static_cast<uint32_t>(e.text.size());
        record.Text = reinterpret_cast<const uint8_t*>(e.text.data());
        rows.push_back(LogExportFields(record));
    }
    return rows;
}

// Those rows as the text file writes them: a TAB after every field, LF after every row.
inline std::string ExportedText(const std::vector<nvrsim::SimLogEntry>& log, std::size_t entries)
{
    std::string text;
    for (const std::vector<std::string>& row : ExportedRows(log, entries)) {
        for (const std::string& field : row)
            text += field + "\t";
        text += "\n";
    }
    return text;
}

}  // namespace logtest
