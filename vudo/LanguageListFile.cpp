/*
 * Turns an XML document into a map from language id to name. LoadLanguageList loads the document,
 * ReadEntries walks the top-level elements and their children, and ReadEntry takes two attributes
 * from each accepted child. The rule handed down supplies the name comparison and decides which
 * children count, so both kinds of list share one walk.
 */
#include "LanguageListFile.h"

#include "FileOpen.h"
#include "XmlFile.h"

#include "platform/text/codepage.h"

#include <cstdlib>
#include <tinyxml.h>

namespace vudo {

namespace {

// As atoi reads it: leading blanks, an optional sign, digits up to the first non-digit.
int ReadId(const char* text)
{
    // Text that does not begin with a number gives 0, which ReadEntry drops just like a missing
    // id.
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

void ReadEntry(const TiXmlElement& entry, const LanguageListRule& rule, std::map<int, std::wstring>& list)
{
    int id = 0;
    std::string name;
    for (const TiXmlAttribute* attribute = entry.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        if (rule.names_equal(attribute->Name(), "id"))
            id = ReadId(attribute->Value());
        else if (rule.names_equal(attribute->Name(), "name"))
            name = attribute->Value();
    }
    // Decoded before the test below, so emptiness is judged on the wide text that would be stored.
    std::wstring wide_name = platform::DecodeCodePage(CP_ACP, name);
    if (id != 0 && !wide_name.empty())
        list.emplace(id, std::move(wide_name));
}

void ReadEntries(const TiXmlDocument& document, const LanguageListRule& rule, std::map<int, std::wstring>& list)
{
    for (const TiXmlElement* top = document.FirstChildElement(); top != nullptr;
         top = top->NextSiblingElement()) {
        if (!rule.names_equal(top->Value(), "lan"))
            continue;
        // Several "lan" elements add to the same map, in document order.
        for (const TiXmlElement* entry = top->FirstChildElement(); entry != nullptr;
             entry = entry->NextSiblingElement()) {
            if (rule.entry_name == nullptr || rule.names_equal(entry->Value(), rule.entry_name))
                ReadEntry(*entry, rule, list);
        }
    }
}

} // namespace

std::map<int, std::wstring> LoadLanguageList(const std::wstring& path, const LanguageListRule& rule)
{
    std::map<int, std::wstring> list;
    TiXmlDocument document;
    // A failed load returns here, so the report below concerns only a document that loaded but
    // yielded no entry.
    if (!LoadXmlFile(path, document))
        return list;
    ReadEntries(document, rule, list);
    if (list.empty())
        ReportBadFile(path, std::string("lists no language: no ") + (rule.entry_name != nullptr ? "\"language\" " : "") +
                                "entry of a \"lan\" element has an id and a name");
    return list;
}

} // namespace vudo
