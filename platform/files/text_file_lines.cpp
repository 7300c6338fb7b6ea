#include "platform/files/text_file_lines.h"

#include "platform/files/file_problems.h"
#include "platform/files/regular_file.h"
#include "platform/text/codepage.h"
#include "platform/text/text_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

struct Decoding {
    TextStreamDecoder decoder;
    size_t skip;           // bytes of the mark
    std::string not_text;  // what a line that does not decode is
    bool utf16;
    std::string zero;      // what a line that decodes but holds a NUL holds
};

std::string NotTextIn(UINT code_page)
{
    const UINT number = code_page == CP_ACP ? GetACP() : code_page;
    return number == CP_UTF8 ? "not UTF-8 text" : "not text in code page " + std::to_string(number);
}

// The decoder the file's first bytes call for, and how many of them it skips.
Decoding DecodingFor(TextFileEncoding encoding, std::string_view head)
{
    const std::string zero_byte = "holds a zero byte";
    if (encoding == TextFileEncoding::kUtf16LeAfterMark)
        return {TextStreamDecoder::Utf16Le(), std::min<size_t>(head.size(), 2), "not UTF-16 text", true,
                "holds a NUL character"};
    if (head.starts_with("\xFF\xFE"))
        return {TextStreamDecoder::Utf16Le(), 2, "not UTF-16 text", true, "holds a NUL character"};
    if (head.starts_with("\xEF\xBB\xBF"))
        return {TextStreamDecoder::CodePage(CP_UTF8), 3, NotTextIn(CP_UTF8), false, zero_byte};
    // UTF-16BE is not read: its lines, taken byte by byte, are told as what they are, which
    // says how to mend the file.
    if (head.starts_with("\xFE\xFF")) {
        const std::string big_endian = "UTF-16BE text (it begins FE FF): save it as UTF-8 or UTF-16LE";
        return {TextStreamDecoder::CodePage(CP_ACP), 0, big_endian, false, big_endian};
    }
    return {TextStreamDecoder::CodePage(CP_ACP), 0, NotTextIn(CP_ACP), false, zero_byte};
}

// The pieces of the splitter made lines again, handed on, and what was wrong with them.
class LineTally {
public:
    LineTally(const LineFileRules& rules, const std::function<LineUse(const TextLine&)>& on_line)
        : m_limit(rules.line_limit), m_onLine(on_line)
    {
    }

    // Room for a line of the limit and its CR LF: a piece that full without its line feed is cut.
    size_t PieceLimit() const { return m_limit >= std::wstring::npos - 2 ? std::wstring::npos : m_limit + 2; }

    void SetNotText(std::string what, std::string zero)
    {
        m_notText = std::move(what);
        m_zero = std::move(zero);
    }

    // not_text_at: where the piece's first character that no text holds is, npos for none.
    void Piece(std::wstring_view piece, size_t not_text_at)
    {
        const bool ends = !piece.empty() && piece.back() == L'\n';
        const bool not_text = not_text_at != std::wstring_view::npos;
        m_ended = ends;
        if (m_continued) {
            m_continued = !ends;
            if (not_text)
                Fault(NotText(piece.substr(not_text_at)));
            return;
        }
        ++m_number;
        m_lineFaulty = false;
        m_continued = !ends && piece.size() >= PieceLimit();
        std::wstring_view text = piece;
        if (ends)
            text.remove_suffix(1);
        if (!m_continued && text.ends_with(L'\r'))
            text.remove_suffix(1);
        const std::wstring_view kept = text.substr(0, m_limit);
        const TextLine line{kept, m_number, m_continued || text.size() > m_limit, not_text_at < kept.size()};
        if (not_text)
            Fault(NotText(piece.substr(not_text_at)));
        const LineUse use = m_onLine(line);
        if (use.kind == LineUse::Kind::kUsed)
            ++m_used;
        else if (use.kind == LineUse::Kind::kBad)
            Fault(use.why);
    }

    size_t used() const { return m_used; }

    // A fault of the last line that only the end of the file shows: after a line end, of a
    // line that has no character yet.
    void LastLineFault(const std::string& why)
    {
        if (m_number == 0 || m_ended) {
            ++m_number;
            m_lineFaulty = false;
        }
        Fault(why);
    }

    // The one message of the file's faults: first whether nothing of it was used, then the
    // first faulty line and how many more.
    FileFaults Faults(const std::string& usable) const
    {
        FileFaults faults;
        if (m_used == 0 && !usable.empty())
            faults.unusable = "holds no " + usable;
        if (m_faulty > 0)
            faults.reasons.push_back(m_firstFault);
        faults.more = m_faulty > 1 ? m_faulty - 1 : 0;
        return faults;
    }

private:
    // A NUL alone is text with a byte no text holds; with bytes that do not decode, no text. The
    // piece is taken from its first character that is no text: what comes before it is text.
    const std::string& NotText(std::wstring_view piece) const
    {
        return piece.find(L'\uFFFD') == std::wstring_view::npos ? m_zero : m_notText;
    }

    void Fault(const std::string& why)
    {
        if (m_lineFaulty)
            return;
        m_lineFaulty = true;
        if (m_faulty++ == 0)
            m_firstFault = "line " + std::to_string(m_number) + ": " + why;
    }

    size_t m_limit;
    const std::function<LineUse(const TextLine&)>& m_onLine;
    std::string m_notText;
    std::string m_zero;
    size_t m_number = 0;
    bool m_continued = false;  // the piece at hand goes on with the line before
    bool m_ended = false;      // the last piece ended its line
    bool m_lineFaulty = false;
    size_t m_used = 0;
    size_t m_faulty = 0;
    std::string m_firstFault;
};

void TellCost(const std::string& native_path, const TextReadCost& cost)
{
    std::function<void(const std::string&, const TextReadCost&)> tell;
    {
        std::lock_guard lock(TheObserver().mutex);
        tell = TheObserver().tell;
    }
    if (tell)
        tell(native_path, cost);
}

}  // namespace

TextFileRead ReadLineFile(const std::string& native_path, const LineFileRules& rules,
                          const std::function<LineUse(const TextLine&)>& on_line)
{
    TextFileRead result;
    RegularFileResult opened = OpenRegularFile(native_path);
    if (opened.file == nullptr) {
        result.missing = opened.missing;
        result.why = std::move(opened.why);
        if (!result.missing)
            ReportFileProblem(native_path, result.why);
        return result;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.file, &std::fclose);
    std::vector<char> block(kBlockSize);
    std::optional<Decoding> decoding;
    LineTally tally(rules, on_line);
    LineSplitter lines(tally.PieceLimit(),
                       [&tally](std::wstring_view piece, size_t not_text) { tally.Piece(piece, not_text); });
    std::wstring decoded;
    TextReadCost cost;
    size_t decoded_held = 0;  // bytes of undecoded carry and decoded block at once
    // fread fills each block but the last, so the first holds the whole mark.
    for (size_t got; (got = std::fread(block.data(), 1, block.size(), file.get())) > 0;) {
        std::string_view bytes(block.data(), got);
        if (!decoding) {
            result.head.assign(bytes.substr(0, 3));
            decoding.emplace(DecodingFor(rules.encoding, bytes));
            tally.SetNotText(decoding->not_text, decoding->zero);
            bytes.remove_prefix(decoding->skip);
        }
        result.size += got;
        decoded.clear();
        decoding->decoder.Append(bytes, decoded);
        cost.chars_decoded += decoded.size();
        lines.Append(decoded);
        decoded_held = std::max(decoded_held, decoding->decoder.held() + decoded.size() * sizeof(wchar_t));
    }
    if (std::ferror(file.get()) != 0) {
        result.why = std::string("cannot be read: ") + std::strerror(errno);
        ReportFileProblem(native_path, result.why);
        return result;
    }
    if (decoding) {
        decoded.clear();
        decoding->decoder.Finish(decoded);
        cost.chars_decoded += decoded.size();
        lines.Append(decoded);
        decoded_held = std::max(decoded_held, decoded.size() * sizeof(wchar_t));
    }
    lines.Finish();
    if (decoding && decoding->utf16 && (result.size - decoding->skip) % 2 != 0)
        tally.LastLineFault("ends inside a UTF-16 character");
    result.read = true;
    result.used = tally.used();
    if (const FileFaults faults = tally.Faults(rules.usable); !faults.unusable.empty() || !faults.reasons.empty())
        ReportFileFaults(native_path, faults);
    cost.bytes_read = result.size;
    cost.chars_scanned = lines.scanned();
    cost.largest_held = block.size() + decoded_held + lines.largest_held() * sizeof(wchar_t);
    TellCost(native_path, cost);
    return result;
}

void SetTextReadObserver(std::function<void(const std::string& native_path, const TextReadCost&)> observer)
{
    std::lock_guard lock(TheObserver().mutex);
    TheObserver().tell = std::move(observer);
}

}  // namespace platform
