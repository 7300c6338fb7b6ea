#pragma once
// A code set that glibc's iconv knows, converted to and from code points with the
// replacement rules of the code-page layer.

#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

class IconvCodec {
public:
    explicit IconvCodec(std::string code_set);

    // Whether iconv can convert between this code set and wide characters.
    bool Available() const;

    // nullopt when the code set is not available.
    std::optional<std::wstring> Decode(std::string_view bytes) const;
    std::optional<std::string> Encode(std::wstring_view text, char default_char, bool* used_default) const;

private:
    std::string code_set_;
};

}  // namespace platform::detail
