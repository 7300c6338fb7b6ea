#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class TiXmlDocument;

namespace vudo {

// Elements may nest at most this deep in a file that LoadXmlFile accepts.
constexpr int kMaxXmlDepth = 256;

// Zero bytes that follow the text the parser reads.
constexpr size_t kXmlPadding = 16;

// Loads the document from the open file, as TinyXML reads it, unless its elements nest deeper
// than kMaxXmlDepth: the parser descends once per level on the call stack, so a file of
// nothing but opening tags would otherwise overflow it. False when the file is refused or
// does not parse.
bool LoadXmlFile(std::FILE* file, TiXmlDocument& document);

// Opens the file at that path and loads it so; a file that exists and is refused or does not
// parse is reported (with the line where the parser stopped). False when nothing loaded.
bool LoadXmlFile(const std::wstring& path, TiXmlDocument& document);

} // namespace vudo
