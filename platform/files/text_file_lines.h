#pragma once
// The lists and texts the program reads line by line, read in one pass: the regular file in
// blocks, each block decoded and cut into lines as it comes. A load grows with the file and
// never holds, copies or searches the whole of it; only a line that spans blocks is held.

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

struct TextFileRead {
    bool read = false;     // opened as a regular file and read to its end
    bool missing = false;  // the path names nothing
    std::string why;       // when not read: what the path is or why it does not read
    uint64_t size = 0;     // bytes read
    std::string head;      // the first bytes, up to three, for the caller's own checks
};

// Hands each line to on_line in file order, with its line feed when it has one; a line of
// more than piece_limit characters goes as pieces of that many.
TextFileRead ReadTextFileLines(const std::string& native_path, TextFileEncoding encoding, size_t piece_limit,
                               const std::function<void(std::wstring_view)>& on_line);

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
