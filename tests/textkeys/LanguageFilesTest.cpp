#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KeyData.h"

namespace {

namespace fs = std::filesystem;

// Where the build copied the language files: <program folder>/../Lang/Rivozor.
fs::path LanguageFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path() / ".." / "Lang" / "Rivozor";
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<int, std::string> ReadLanguageList()
{
    const std::string xml = ReadFile(LanguageFolder() / "Language.xml");
    const std::regex entry(R"re(<language\s+id="(\d+)"\s+name="([^"]+)"\s*/>)re");
    std::map<int, std::string> list;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), entry); it != std::sregex_iterator(); ++it)
        list.emplace(std::stoi((*it)[1]), (*it)[2]);
    return list;
}

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return s;
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The keys the skin layout beside the program names in its "text" and "tips" attributes: texts
// of the pages that no key object of the program stands for.
std::set<std::string> LayoutKeys()
{
    const std::string layout = ReadFile(fs::read_symlink("/proc/self/exe").parent_path() / "RivozorCfg" / "RivozorCfg.xml");
    std::set<std::string> keys;
    const std::regex attribute(R"re(\b(?:text|tips)="([^"]+)")re");
    for (auto it = std::sregex_iterator(layout.begin(), layout.end(), attribute); it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1].str());
    return keys;
}

struct LanguageFile {
    bool has_utf8_mark = false;
    std::map<std::string, std::string> texts;
    std::vector<std::string> repeated;
};

// A reader of our own files only: UTF-8 lines "KEY == text", "//" starting a comment.
LanguageFile ReadLanguageFile(const fs::path& path)
{
    const std::string bytes = ReadFile(path);
    LanguageFile file;
    file.has_utf8_mark = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    std::istringstream lines(bytes.substr(file.has_utf8_mark ? 3 : 0));
    for (std::string line; std::getline(lines, line);) {
        const auto sep = line.find("==");
        const auto comment = line.find("//");
        if (sep == std::string::npos || comment < sep)
            continue;
        const std::string key = Trim(line.substr(0, sep));
        const std::string text = Trim(line.substr(sep + 2, comment == std::string::npos ? std::string::npos : comment - sep - 2));
        if (!file.texts.emplace(key, text).second)
            file.repeated.push_back(key);
    }
    return file;
}

std::size_t CountCharacters(const std::string& utf8)
{
    std::size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The placeholders a text holds, in the form of the key data: "%1".."%5" sorted, then one
// "%s" per template place (found as the log page finds them: left to right, not overlapping).
std::vector<std::string> PlaceholdersOf(const std::string& text)
{
    std::vector<std::string> numbered;
    std::vector<std::string> places;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (text[i + 1] >= '1' && text[i + 1] <= '5')
            numbered.push_back(text.substr(i, 2));
        else if (text[i + 1] == 's')
            places.push_back("%s"), ++i;
    }
    std::sort(numbered.begin(), numbered.end());
    numbered.insert(numbered.end(), places.begin(), places.end());
    return numbered;
}

TEST(LanguageFiles, ListNamesEnglishAndSimplifiedChineseBesideTheProgram)
{
    const std::map<int, std::string> list = ReadLanguageList();
    ASSERT_TRUE(list.count(1033));
    ASSERT_TRUE(list.count(2052));
    // The language picker stores the primary ids; they lead to the same files.
    EXPECT_EQ(list.at(9), list.at(1033));
    EXPECT_EQ(list.at(4), list.at(2052));
    EXPECT_NE(list.at(1033), list.at(2052));
    for (const auto& [id, name] : list)
        EXPECT_TRUE(fs::is_regular_file(LanguageFolder() / name)) << id << " " << name;
}

TEST(LanguageFiles, EveryKeyHasATextWithExactlyItsPlaceholders)
{
    const std::vector<KeyRecord> keys = ReadKeyData();
    std::set<std::string> known;
    for (const KeyRecord& key : keys)
        known.insert(key.name);
    known.merge(LayoutKeys());
    for (int id : {1033, 2052}) {
        SCOPED_TRACE(id);
        const LanguageFile file = ReadLanguageFile(LanguageFolder() / ReadLanguageList().at(id));
        EXPECT_TRUE(file.has_utf8_mark);
        EXPECT_TRUE(file.repeated.empty()) << file.repeated.front();
        for (const auto& [key, text] : file.texts)
            EXPECT_TRUE(known.count(key)) << "not a key: " << key;
        for (const KeyRecord& key : keys) {
            const auto it = file.texts.find(key.name);
            if (it == file.texts.end()) {
                ADD_FAILURE() << "no text for " << key.name;
                continue;
            }
            const std::string& text = it->second;
            EXPECT_FALSE(text.empty()) << key.name;
            EXPECT_EQ(PlaceholdersOf(text), key.placeholders) << key.name << ": " << text;
            if (key.limit) {
                EXPECT_LE(CountCharacters(text), key.limit) << key.name << ": " << text;
            }
        }
    }
}

TEST(LanguageFiles, TextsThatPagesCompareDiffer)
{
    // The route page enables its delete button by comparing a cell with the "can be deleted" text.
    for (int id : {1033, 2052}) {
        const LanguageFile file = ReadLanguageFile(LanguageFolder() / ReadLanguageList().at(id));
        EXPECT_NE(file.texts.at("IDS_DEL_ALLOW"), file.texts.at("IDS_DEL_DENY")) << id;
    }
}

}  // namespace
