#include "platform/files/shell_word.h"

#include "platform/files/shown_name.h"
#include "platform/text/utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

namespace {

bool Plain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("/._-+,:=@%", c) != nullptr);
}

// The characters of the path and its stray bytes, in order.
std::vector<std::string_view> Characters(std::string_view path)
{
    std::vector<std::string_view> characters;
    for (size_t i = 0; i < path.size();) {
        const size_t length = std::max<size_t>(detail::Utf8CharacterLength(path.substr(i)), 1);
        characters.push_back(path.substr(i, length));
        i += length;
    }
    return characters;
}

// Whether the character is shown as itself in the line that offers the command: a mark in its
// place would be no part of the name.
bool ShownAsItself(std::string_view character)
{
    const std::string text(character);
    return ShownLine(text) == text;
}

std::string Quoted(std::string_view text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
    return quoted + "'";
}

// printf's format that prints the path: its marked characters in octal, its own backslashes and
// percent signs doubled.
std::string Format(const std::vector<std::string_view>& characters)
{
    std::string format;
    for (const std::string_view character : characters) {
        if (!ShownAsItself(character)) {
            for (const char c : character) {
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
                format += octal;
            }
        } else if (character == "\\" || character == "%") {
            format += std::string(2, character[0]);
        } else {
            format += character;
        }
    }
    return format;
}

}  // namespace

std::string ShellWord(const std::string& path)
{
    if (!path.empty() && std::all_of(path.begin(), path.end(), Plain))
        return path;
    const std::vector<std::string_view> characters = Characters(path);
    if (std::all_of(characters.begin(), characters.end(), ShownAsItself))
        return Quoted(path);
    std::string format = Format(characters);
    if (path.ends_with('\n'))
        format += '/';
    return "\"$(printf -- " + Quoted(format) + ")\"";
}

}  // namespace platform
