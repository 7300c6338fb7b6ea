#pragma once

#include <cstddef>
#include <string>

class TiXmlDocument;

namespace vudo {

// Elements may nest at most this deep in a file that LoadXmlFile accepts.
constexpr int kMaxXmlDepth = 256;

// Zero bytes that follow the text the parser reads.
constexpr size_t kXmlPadding = 16;

// The most bytes an XML file of the installation may hold. The largest the program ships, the
// skin layout of every window, holds about 54 KiB; the parser keeps a node for each element at
// several times the size of its text, so a file 75 times that size is no layout but a mistake
// that would only cost memory and start-up time.
constexpr size_t kMaxXmlFileBytes = 4u << 20;

// Opens the file at that path and loads the document as TinyXML reads it. A file that exists
// and is refused is reported once, naming it: one that is no regular file or cannot be read,
// one larger than kMaxXmlFileBytes (not parsed), one in UTF-16, one whose elements nest deeper
// than kMaxXmlDepth (the parser descends once per level on the call stack, so a file of nothing
// but opening tags would otherwise overflow it), one that does not parse (with the line where
// the parser stopped) or holds bytes that are no text of its encoding. False when nothing loaded;
// a missing file is not reported.
bool LoadXmlFile(const std::wstring& path, TiXmlDocument& document);

} // namespace vudo
