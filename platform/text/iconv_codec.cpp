/*
 * Converts between one named code set and wchar_t text through iconv. Each conversion opens its
 * own Descriptor, so no shift state passes from one call to the next, and nullopt means iconv does
 * not know the conversion. Both directions convert in chunks through a fixed buffer, put a
 * substitute where iconv stops at bad input, and go on from there.
 */
#include "platform/text/iconv_codec.h"
#include "platform/text/utf8.h"

#include <iconv.h>

#include <cerrno>
#include <utility>

namespace platform::detail {

namespace {

// The iconv name for the platform's own wchar_t, so units can be read and written in place without
// byte swapping.
const char* const kWide = "WCHAR_T";

class Descriptor {
public:
    Descriptor(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Descriptor()
    {
        if (ok())
            iconv_close(cd_);
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // iconv_open reports failure as -1, not as null.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

}  // namespace

IconvCodec::IconvCodec(std::string code_set) : code_set_(std::move(code_set)) {}

bool IconvCodec::Available() const
{
    return Descriptor(kWide, code_set_.c_str()).ok() && Descriptor(code_set_.c_str(), kWide).ok();
}

std::optional<std::wstring> IconvCodec::Decode(std::string_view bytes) const
{
    Descriptor cd(kWide, code_set_.c_str());
    if (!cd.ok())
        return std::nullopt;
    std::wstring out;
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size();
    wchar_t chunk[256];
    while (in_left > 0) {
        char* dst = reinterpret_cast<char*>(chunk);
        size_t dst_left = sizeof(chunk);
        const size_t r = iconv(cd.get(), &in, &in_left, &dst, &dst_left);
        // Saved before append, whose allocation could change errno.
        const int err = errno;
        // Appended before the error is looked at, because iconv may have converted good characters
        // before it stopped.
        out.append(chunk, reinterpret_cast<wchar_t*>(dst) - chunk);
        if (r != static_cast<size_t>(-1))
            continue;
        // The chunk is full, nothing more: 600 ASCII bytes take rounds of 256, 256 and 88
        // characters.
        if (err == E2BIG)
            continue;
        // A malformed byte (EILSEQ) is replaced and skipped; an incomplete tail (EINVAL) is
        // replaced once and ends the input.
        out.push_back(kReplacementChar);
        // Skipping a single byte lets decoding resume at the next one: an invalid byte between A
        // and B gives A, U+FFFD, B.
        if (err == EILSEQ) {
            ++in;
            --in_left;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        } else {
            break;
        }
    }
    return out;
}

std::optional<std::string> IconvCodec::Encode(std::wstring_view text, char default_char, bool* used_default) const
{
    Descriptor cd(code_set_.c_str(), kWide);
    if (!cd.ok())
        return std::nullopt;
    std::string out;
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data()));
    size_t in_left = text.size() * sizeof(wchar_t);
    char chunk[1024];
    while (in_left > 0) {
        char* dst = chunk;
        size_t dst_left = sizeof(chunk);
        const size_t r = iconv(cd.get(), &in, &in_left, &dst, &dst_left);
        const int err = errno;
        out.append(chunk, dst - chunk);
        if (r != static_cast<size_t>(-1) || err == E2BIG)
            continue;
        // A character the code set lacks (or a value that is no character) becomes the
        // default character.
        out.push_back(default_char);
        if (used_default)
            *used_default = true;
        // Skips one whole wchar_t, so each refused character yields one default character: "AéB"
        // to ASCII with '?' gives "A?B".
        const size_t skip = in_left < sizeof(wchar_t) ? in_left : sizeof(wchar_t);
        in += skip;
        in_left -= skip;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    // Close any shift state the code set keeps.
    char* dst = chunk;
    size_t dst_left = sizeof(chunk);
    // With no input but an output buffer, iconv writes the sequence that returns to the initial
    // state; a code set without shift states adds nothing.
    iconv(cd.get(), nullptr, nullptr, &dst, &dst_left);
    out.append(chunk, dst - chunk);
    return out;
}

}  // namespace platform::detail
