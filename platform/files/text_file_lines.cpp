#include "platform/files/text_file_lines.h"

#include "platform/files/regular_file.h"
#include "platform/text/codepage.h"
#include "platform/text/text_stream.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr size_t kBlockSize = 64 * 1024;

struct Observer {
    std::mutex mutex;
    std::function<void(const std::string&, const TextReadCost&)> tell;
};

Observer& TheObserver()
{
    static Observer observer;
    return observer;
}

// The decoder the file's first bytes call for, and how many of them it skips.
TextStreamDecoder DecoderFor(TextFileEncoding encoding, std::string_view head, size_t& skip)
{
    skip = 0;
    if (encoding == TextFileEncoding::kUtf16LeAfterMark) {
        skip = std::min<size_t>(head.size(), 2);
        return TextStreamDecoder::Utf16Le();
    }
    if (head.starts_with("\xFF\xFE")) {
        skip = 2;
        return TextStreamDecoder::Utf16Le();
    }
    if (head.starts_with("\xEF\xBB\xBF")) {
        skip = 3;
        return TextStreamDecoder::CodePage(CP_UTF8);
    }
    return TextStreamDecoder::CodePage(CP_ACP);
}

}  // namespace

TextFileRead ReadTextFileLines(const std::string& native_path, TextFileEncoding encoding, size_t piece_limit,
                               const std::function<void(std::wstring_view)>& on_line)
{
    TextFileRead result;
    RegularFileResult opened = OpenRegularFile(native_path);
    if (opened.file == nullptr) {
        result.missing = opened.missing;
        result.why = std::move(opened.why);
        return result;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.file, &std::fclose);
    std::vector<char> block(kBlockSize);
    std::optional<TextStreamDecoder> decoder;
    LineSplitter lines(piece_limit, on_line);
    std::wstring decoded;
    TextReadCost cost;
    size_t decoded_held = 0;  // bytes of undecoded carry and decoded block at once
    // fread fills each block but the last, so the first holds the whole mark.
    for (size_t got; (got = std::fread(block.data(), 1, block.size(), file.get())) > 0;) {
        std::string_view bytes(block.data(), got);
        if (!decoder) {
            result.head.assign(bytes.substr(0, 3));
            size_t skip = 0;
            decoder.emplace(DecoderFor(encoding, bytes, skip));
            bytes.remove_prefix(skip);
        }
        result.size += got;
        decoded.clear();
        decoder->Append(bytes, decoded);
        cost.chars_decoded += decoded.size();
        lines.Append(decoded);
        decoded_held = std::max(decoded_held, decoder->held() + decoded.size() * sizeof(wchar_t));
    }
    if (std::ferror(file.get()) != 0) {
        result.why = "cannot be read";
        return result;
    }
    if (decoder) {
        decoded.clear();
        decoder->Finish(decoded);
        cost.chars_decoded += decoded.size();
        lines.Append(decoded);
        decoded_held = std::max(decoded_held, decoded.size() * sizeof(wchar_t));
    }
    lines.Finish();
    result.read = true;
    cost.bytes_read = result.size;
    cost.chars_scanned = lines.scanned();
    cost.largest_held = block.size() + decoded_held + lines.largest_held() * sizeof(wchar_t);
    std::function<void(const std::string&, const TextReadCost&)> tell;
    {
        std::lock_guard lock(TheObserver().mutex);
        tell = TheObserver().tell;
    }
    if (tell)
        tell(native_path, cost);
    return result;
}

void SetTextReadObserver(std::function<void(const std::string& native_path, const TextReadCost&)> observer)
{
    std::lock_guard lock(TheObserver().mutex);
    TheObserver().tell = std::move(observer);
}

}  // namespace platform
