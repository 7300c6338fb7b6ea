/*
 * Reads a name service configuration file and merges the sources of three databases into one list
 * without repeats. ReadNameSources collects the sources per database, fills the gaps with
 * defaults, then joins them in enum order. ListsEveryRecord then tells whether walking a given
 * source is enough to see all its records.
 */
#include "platform/files/name_sources.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <strings.h>

namespace platform {

namespace {

constexpr std::string_view kDefaultSource = "files";

// The sources kept as files, which a walk reads whole: the machine's own, a database made of
// them, another folder's files, and the service's own users (which it lists).
constexpr std::array<std::string_view, 4> kWholeSources = {"files", "db", "extrausers", "systemd"};

enum NameDatabase { kUsers, kGroups, kLoginGroups, kNameDatabases };
// Indexed by NameDatabase, so the two must keep the same order.
constexpr std::array<std::string_view, kNameDatabases> kDatabaseNames = {"passwd", "group", "initgroups"};

bool Named(std::string_view word, std::string_view name)
{
    // Lengths are compared first because strncasecmp would otherwise accept a mere prefix, "group"
    // for "groups".
    return word.size() == name.size() && ::strncasecmp(word.data(), name.data(), name.size()) == 0;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The sources a line names, its actions in brackets left out.
std::vector<std::string> SourcesOn(const std::string& rest)
{
    std::vector<std::string> sources;
    std::istringstream words(rest);
    std::string word;
    bool in_action = false;
    while (words >> word) {
        // An action may span words, as in "[SUCCESS=merge UNAVAIL=return]", so the flag holds
        // until a word ends in ']'. "files [NOTFOUND=return] ldap" gives files and ldap.
        if (word.front() == '[')
            in_action = true;
        if (!in_action)
            sources.push_back(word);
        if (word.back() == ']')
            in_action = false;
    }
    return sources;
}

}  // namespace

int ReadNameSources(const std::string& path, std::vector<std::string>& sources)
{
    sources.clear();
    std::array<std::vector<std::string>, kNameDatabases> named;
    std::array<bool, kNameDatabases> seen{};
    if (std::FILE* file = std::fopen(path.c_str(), "re")) {
        char* text = nullptr;
        size_t size = 0;
        errno = 0;
        while (::getline(&text, &size, file) >= 0) {
            std::string line(text);
            // Without a '#', min turns npos into the line's length and nothing is erased.
            line.erase(std::min(line.find('#'), line.size()));
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            const std::string_view database = Trimmed(std::string_view(line).substr(0, colon));
            for (int at = 0; at < kNameDatabases; ++at) {
                if (Named(database, kDatabaseNames[at])) {
                    // A later line for the same database replaces the earlier one.
                    named[at] = SourcesOn(line.substr(colon + 1));
                    seen[at] = true;
                }
            }
        }
        // getline returns -1 at the end and on failure alike, so ferror decides. The number is
        // saved before free and fclose can change errno.
        const int error = std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
        std::free(text);
        std::fclose(file);
        if (error != 0)
            return error;
    } else if (errno != ENOENT) {
        return errno;
    }
    // Must come before the defaults are filled in, or a missing initgroups would get "files"
    // instead of the groups' sources.
    if (!seen[kLoginGroups]) {
        named[kLoginGroups] = named[kGroups];
        seen[kLoginGroups] = seen[kGroups];
    }
    for (int at = 0; at < kNameDatabases; ++at) {
        if (!seen[at] || named[at].empty())
            named[at] = {std::string(kDefaultSource)};
        for (std::string& source : named[at]) {
            // "passwd: files systemd" with "group: files ldap" gives files, systemd, ldap.
            if (std::ranges::find(sources, source) == sources.end())
                sources.push_back(std::move(source));
        }
    }
    return 0;
}

bool ListsEveryRecord(const std::string& source)
{
    // The comparison is exact, case included, and an unknown source counts as not fully listed.
    return std::ranges::find(kWholeSources, source) != kWholeSources.end();
}

}  // namespace platform
