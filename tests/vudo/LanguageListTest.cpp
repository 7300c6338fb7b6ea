/*
 * Checks the two readers of a language list: language_config, which is asked for a file name by
 * id, and the index from CreateLangConfigMan, which can also be walked. One table of XML texts is
 * run through both, with separate expectations, because they do not accept the same files. Further
 * tests cover deep nesting, cut and missing files, the order and ownership of the index, and the
 * encoding in which the bytes of a list are read. Problems with a file are told through a
 * process-wide list that the encoding test empties around its cases.
 */
#include "ResConfigMan/ILangConfigMan.h"
#include "TempFolder.h"
#include "language_config.h"

#include "platform/files/file_problems.h"
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using Entries = std::map<int, std::wstring>;

// An empty config_man means more than no entries: CreateLangConfigMan must then return null.
struct ListCase {
    const char* what;
    const char* xml;
    Entries config;      // what the language manager's list reads
    Entries config_man;  // what the resource index reads
};

// The readers differ on a file with two top-level elements, which the list reads and the index
// refuses, and on entries not named language. An id is read from its leading digits, so " 1028xyz"
// counts as 1028, while "0x804" is skipped and does not become 2052.
const ListCase kListCases[] = {
    {"two top-level lan elements both count",
     "<lan><x id=\"1033\" name=\"en.txt\"/></lan><lan><x id=\"2052\" name=\"zh.txt\"/></lan>",
     {{1033, L"en.txt"}, {2052, L"zh.txt"}}, {}},
    {"lan and attribute names in any case",
     "<?xml version=\"1.0\"?><!-- list --><LAN><Language ID=\"1033\" NaMe=\"en.txt\"/></LAN>",
     {{1033, L"en.txt"}}, {{1033, L"en.txt"}}},
    {"nested lan is not seen",
     "<root><lan><language id=\"1033\" name=\"en.txt\"/></lan></root>", {}, {}},
    {"entries of any name for the list, only language for the index",
     "<lan><language id=\"1033\" name=\"en.txt\"/><item id=\"2052\" name=\"zh.txt\"/></lan>",
     {{1033, L"en.txt"}, {2052, L"zh.txt"}}, {{1033, L"en.txt"}}},
    {"id that is no number, missing name, empty name and hex id are skipped",
     "<lan><language id=\"abc\" name=\"a.txt\"/><language id=\"1033\"/><language id=\"1041\" name=\"\"/>"
     "<language id=\"0x804\" name=\"h.txt\"/><language id=\" 1028xyz\" name=\"tw.txt\"/></lan>",
     {{1028, L"tw.txt"}}, {{1028, L"tw.txt"}}},
    {"first entry of an id wins",
     "<lan><language id=\"2052\" name=\"first.txt\"/><language id=\"2052\" name=\"second.txt\"/></lan>",
     {{2052, L"first.txt"}}, {{2052, L"first.txt"}}},
    {"not XML", "<lan><language id=\"1033\" name=\"en.txt\"></lan", {}, {}},
};

Entries ReadConfig(const vudo::ILanguageConfig& config)
{
    Entries entries;
    // The list is asked id by id, so an unwanted entry shows just if its id is among these. 4 and
    // 9 are the primary languages of 1028 and 2052, and of 1033.
    for (int id : {1028, 1033, 1041, 2052, 4, 9})
        if (auto name = config.get_file_name(id); !name.empty())
            entries[id] = name;
    return entries;
}

TEST(LanguageList, ReadsEntriesAsEachReaderMust)
{
    for (const ListCase& c : kListCases) {
        vudo::test::TempFolder folder;
        folder.write("Language.xml", c.xml);
        const vudo::language_config config(folder.wide("Language.xml"));
        EXPECT_EQ(ReadConfig(config), c.config) << c.what;

        ResConfigMan::ILangConfigMan* index = CreateLangConfigMan(folder.wide("Language.xml").c_str());
        if (c.config_man.empty()) {
            EXPECT_EQ(index, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(index, nullptr) << c.what;
        Entries read;
        // An id of 0 ends the walk, both for an empty start and after the last entry.
        for (int id = index->GetFirstId(); id != 0; id = index->GetNextId(id))
            read[id] = index->GetName(id);
        EXPECT_EQ(read, c.config_man) << c.what;
        EXPECT_TRUE(DestroyLangConfigMan(index));
    }
}

TEST(LanguageList, ElementsNestedTooDeepRefuseTheFileInsteadOfExhaustingTheStack)
{
    // The depth of 200 is the control: it shows that the deep file is refused for its depth and
    // not for the way it is built.
    for (const auto& [depth, listed] : {std::pair{200, true}, std::pair{200000, false}}) {
        std::string nested;
        for (int i = 0; i < depth; ++i)
            nested += "<a x='>'>";
        for (int i = 0; i < depth; ++i)
            nested += "</a>";
        vudo::test::TempFolder folder;
        // The entry stands before the nested elements, so a reader that kept what it had met until
        // then would still find it; the file must be refused as a whole.
        folder.write("Language.xml", "<?xml version=\"1.0\"?><lan><!-- <b> --><language id=\"1033\" name=\"en.txt\"/>" +
                                         nested + "</lan>");
        EXPECT_EQ(vudo::language_config(folder.wide("Language.xml")).get_file_name(1033).empty(), !listed) << depth;
    }
}

TEST(LanguageList, MissingFileGivesNothing)
{
    vudo::test::TempFolder folder;
    EXPECT_TRUE(vudo::language_config(folder.wide("none.xml")).get_file_name(1033).empty());
    EXPECT_EQ(CreateLangConfigMan(folder.wide("none.xml").c_str()), nullptr);
    EXPECT_EQ(CreateLangConfigMan(nullptr), nullptr);
}

TEST(LangConfigMan, WalksIdsInAscendingOrder)
{
    vudo::test::TempFolder folder;
    folder.write("timezone.xml",
                 "<lan><language id=\"2052\" name=\"zh\"/><language id=\"1033\" name=\"en\"/>"
                 "<language id=\"-5\" name=\"neg\"/></lan>");
    ResConfigMan::ILangConfigMan* index = CreateLangConfigMan(folder.wide("timezone.xml").c_str());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetCount(), 3u);
    // Ids are ordered as signed numbers, so -5 comes before 1033 although it is last in the file.
    EXPECT_EQ(index->GetFirstId(), -5);
    EXPECT_EQ(index->GetIdAt(0), -5);
    EXPECT_EQ(index->GetIdAt(2), 2052);
    // Past the end the answer is 0, as at the end of a walk, and not an error.
    EXPECT_EQ(index->GetIdAt(3), 0);
    EXPECT_EQ(index->GetNextId(1033), 2052);
    EXPECT_EQ(index->GetNextId(2052), 0);
    // An id that is not in the index has no successor: the answer is 0, not 2052, the next larger
    // one.
    EXPECT_EQ(index->GetNextId(1041), 0);
    EXPECT_EQ(index->GetName(1041), nullptr);
    EXPECT_STREQ(index->GetName(2052), L"zh");
    EXPECT_TRUE(DestroyLangConfigMan(index));
}

TEST(LangConfigMan, DestroysOnlyItsOwnObjects)
{
    // Stands on the stack and was not made by CreateLangConfigMan, so deleting it would be an
    // error; the function has to know its own objects and return false for others.
    struct Other : ResConfigMan::ILangConfigMan {
        const wchar_t* GetName(int) const override { return nullptr; }
        int GetFirstId() const override { return 0; }
        int GetNextId(int) const override { return 0; }
        unsigned GetCount() const override { return 0; }
        int GetIdAt(unsigned) const override { return 0; }
    } other;
    EXPECT_FALSE(DestroyLangConfigMan(&other));
    EXPECT_FALSE(DestroyLangConfigMan(nullptr));
}

} // namespace

// The list is parsed from memory: line ends become LF as before, and a file cut inside a
// multi-byte character is refused like any broken file (the guard-page run shows no over-read).
TEST(LanguageList, CutCharacterAndLineEnds)
{
    vudo::test::TempFolder folder;
    folder.write("crlf.xml", "<?xml version=\"1.0\"?>\r\n<lan>\r\n<language id=\"1033\" name=\"E.txt\"/>\r</lan>\r\n");
    // F0 begins a character of four bytes and the file ends there, so a decoder that trusted the
    // lead byte would read three bytes beyond the buffer.
    folder.write("cut.xml", "<?xml version=\"1.0\"?><lan><language id=\"1033\" name=\"E.txt\"/>\xF0");
    folder.write("plain.xml", "<lan><language id=\"1033\" name=\"E.txt\"/></lan>");
    EXPECT_EQ(vudo::language_config(folder.wide("crlf.xml")).get_file_name(1033), L"E.txt");
    EXPECT_TRUE(vudo::language_config(folder.wide("cut.xml")).get_file_name(1033).empty());
    EXPECT_EQ(vudo::language_config(folder.wide("plain.xml")).get_file_name(1033), L"E.txt");
}

// A list without a UTF-8 marker or declaration is text of the ANSI code page: a name in it is read
// so, and bytes that are no character of it are told, naming the line.
TEST(LanguageList, BytesAreTextOfTheEncodingTheFileSelects)
{
    struct Case {
        const char* what;
        std::string xml;
        const char* told;  // the message, or null for none
    };
    const std::string entry = "<lan>\n<language id=\"2052\" name=\"";
    // The same two bytes D6 D0 are a character in GBK and an error in UTF-8, so the first and last
    // cases show that the declaration decides. The replacement character really stands in its file
    // and must not be taken for the trace of a failed conversion.
    const Case cases[] = {
        {"a GBK name", entry + "\xD6\xD0\xCE\xC4.txt\"/></lan>", nullptr},
        {"a lead byte without its trail", entry + "\x81 x.txt\"/></lan>",
         "line 2 holds bytes that are not text of the ANSI code page 936"},
        {"UTF-8 by its marker", "\xEF\xBB\xBF" + entry + "\xE4\xB8\xAD.txt\"/></lan>", nullptr},
        {"a replacement character in declared UTF-8",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + entry + "\xEF\xBF\xBD.txt\"/></lan>", nullptr},
        {"GBK bytes in declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n" + entry + "\xD6\xD0.txt\"/></lan>",
         "line 4 holds bytes that are not UTF-8"},
    };
    // Holds for the whole process, so it is set back after the cases. It makes the ANSI code page
    // 936, whatever the locale of the run.
    platform::SetAnsiCodeSetForTests("GBK");
    for (const Case& c : cases) {
        vudo::test::TempFolder folder;
        folder.write("Language.xml", c.xml);
        // Emptied for each case, so that the single message expected below is its own.
        platform::ForgetFileProblems();
        const std::wstring name = vudo::language_config(folder.wide("Language.xml")).get_file_name(2052);
        const std::vector<platform::FileProblem> told = platform::ReportedFileProblems();
        if (c.told == nullptr) {
            EXPECT_TRUE(told.empty()) << c.what << ": " << told.front().what;
            EXPECT_FALSE(name.empty()) << c.what;
        } else {
            ASSERT_EQ(told.size(), 1u) << c.what;
            EXPECT_EQ(told.front().what, c.told) << c.what;
            // A list with bytes that are no text is not used at all, so the name is empty instead
            // of damaged.
            EXPECT_TRUE(name.empty()) << c.what;
        }
    }
    platform::SetAnsiCodeSetForTests("");
    platform::ForgetFileProblems();
}
