#pragma once
// The encoding of an XML file of the installation, as the parser and the program read it: the
// parser takes UTF-8 where a UTF-8 marker or the declaration says so, and the bytes as they are
// otherwise; the program converts what it reads from the ANSI code page in that case.

#include "platform/core/win32_types.h"

#include <string>
#include <string_view>

class TiXmlDocument;

namespace vudo {

// CP_UTF8 or CP_ACP, for the text and the document parsed from it.
UINT XmlCodePage(std::string_view text, const TiXmlDocument& document);

// What is wrong with the bytes of the text in that code page ("line 3 holds ..."): a zero byte,
// which no XML text holds, or bytes that are no character of it. Empty when every line decodes.
std::string XmlUndecodable(std::string_view text, UINT code_page);

} // namespace vudo
