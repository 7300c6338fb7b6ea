#pragma once
// The lists, settings, tables and texts the program reads line by line, read in one pass: the
// regular file in blocks, each block decoded and cut into lines as it comes. A load grows with
// the file and never holds, copies or searches the whole of it; a line longer than its limit
// is handed on cut, the rest of it only decoded and looked over.
//
// The reader tells what it finds wrong with a file, once, in one message naming the path it
// read (platform::ReportFileProblem): a file that exists but does not open or read, bytes that
// do not decode in the file's encoding, lines its caller cannot use, and a file that holds no
// line its caller can use. A missing file is not told: most of them are optional.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class TextFileEncoding {
    // UTF-16LE after FF FE, UTF-8 after EF BB BF, the CP_ACP code set without a mark.
    kMarkedOrAnsi,
    // UTF-16LE from the third byte on: the first two are its byte-order mark, whatever they are.
    kUtf16LeAfterMark,
};

struct TextLine {
    std::wstring_view text;    // without its line end, at most the limit's characters
    size_t number = 0;         // from 1
    bool cut = false;          // the line went on past the limit; the rest is not handed on
    // Bytes of the text that do not decode (U+FFFD stands for them), or a NUL character: no
    // text file the program reads holds one.
    bool undecodable = false;
};

// What the caller made of a line.
struct LineUse {
    enum class Kind { kUsed, kSkipped, kBad };
    Kind kind = Kind::kSkipped;
    std::string why;  // for a bad line: what is wrong with it

    static LineUse Used() { return {Kind::kUsed, {}}; }
    static LineUse Skipped() { return {}; }  // a blank line, a comment
    static LineUse Bad(std::string why) { return {Kind::kBad, std::move(why)}; }
};

struct LineFileRules {
    TextFileEncoding encoding = TextFileEncoding::kMarkedOrAnsi;
    size_t line_limit = std::wstring::npos;
    // What the caller uses, for the message of a file that holds none of it ("lines of the
    // form KEY==text"); empty where a file without any is sound.
    std::string usable;
};

struct TextFileRead {
    bool read = false;     // opened as a regular file and read to its end
    bool missing = false;  // the path names nothing
    std::string why;       // when not read: what the path is or why it does not read
    uint64_t size = 0;     // bytes read
    std::string head;      // the first bytes, up to three, for the caller's own checks
    size_t used = 0;       // lines the caller used
};

// Hands each line to on_line in file order and tells the file's faults once it has been read.
// A file that does not read to its end hands on what it read: the caller drops it.
TextFileRead ReadLineFile(const std::string& native_path, const LineFileRules& rules,
                          const std::function<LineUse(const TextLine&)>& on_line);

// What one read cost: each byte read once, each character searched once, and the most held
// at once. Tests hold the loaders to work that grows with the file through it.
struct TextReadCost {
    uint64_t bytes_read = 0;
    uint64_t chars_decoded = 0;
    uint64_t chars_scanned = 0;
    size_t largest_held = 0;  // bytes of the block, the decoded block and a line spanning blocks
};
// Told after each read, on the reading thread; an empty observer stops the telling.
void SetTextReadObserver(std::function<void(const std::string& native_path, const TextReadCost&)> observer);

}  // namespace platform
