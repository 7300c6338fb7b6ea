/*
 * Reads and writes the simulator's packets, with multi-byte numbers most significant byte first.
 * The reader's methods all advance one shared position through Byte and Take, which check the
 * remaining length before moving; the writer's methods append to one buffer and return the writer
 * so that calls can be chained.
 */
#include "SimBytes.h"

namespace nvrsim {

uint8_t SimReader::Byte() {
    Need(1);
    return data_[at_++];
}

uint16_t SimReader::Word() {
    // Read in its own statement, since C++ does not fix which operand of + is evaluated first.
    // Bytes 0x01 0x02 give 258.
    const uint16_t high = Byte();
    return static_cast<uint16_t>(high * 256 + Byte());
}

uint32_t SimReader::Dword() {
    const uint32_t high = Word();
    return high * 65536u + Word();
}

std::vector<uint8_t> SimReader::Take(size_t n) {
    Need(n);
    std::vector<uint8_t> out(data_ + at_, data_ + at_ + n);
    at_ += n;
    return out;
}

std::string SimReader::Chars(size_t n) {
    const auto bytes = Take(n);
    return std::string(bytes.begin(), bytes.end());
}

std::string SimReader::Fixed(size_t n) {
    std::string s = Chars(n);
    // Only the text is cut; all n bytes have been consumed, so the next read starts after the
    // field.
    const size_t zero = s.find('\0');
    if (zero != std::string::npos) s.resize(zero);
    return s;
}

std::string SimReader::ByteLengthText() { return Chars(Byte()); }

std::string SimReader::DwordLengthText() { return Chars(Dword()); }

SimWriter& SimWriter::Byte(uint8_t v) {
    out_.push_back(v);
    return *this;
}

SimWriter& SimWriter::Word(uint16_t v) { return Byte(static_cast<uint8_t>(v / 256)).Byte(static_cast<uint8_t>(v % 256)); }

SimWriter& SimWriter::Dword(uint32_t v) { return Word(static_cast<uint16_t>(v / 65536)).Word(static_cast<uint16_t>(v % 65536)); }

SimWriter& SimWriter::Bytes(const std::vector<uint8_t>& v) {
    out_.insert(out_.end(), v.begin(), v.end());
    return *this;
}

SimWriter& SimWriter::Chars(const std::string& s) {
    out_.insert(out_.end(), s.begin(), s.end());
    return *this;
}

SimWriter& SimWriter::Fixed(const std::string& s, size_t n) {
    for (size_t i = 0; i < n; ++i) Byte(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    return *this;
}

SimWriter& SimWriter::ByteLengthText(const std::string& s) { return Byte(static_cast<uint8_t>(s.size())).Chars(s); }

SimWriter& SimWriter::DwordLengthText(const std::string& s) { return Dword(static_cast<uint32_t>(s.size())).Chars(s); }

}  // namespace nvrsim
