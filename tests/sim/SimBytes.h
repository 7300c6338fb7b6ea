#pragma once

// The simulated NVR's own byte reader and writer. They are written apart from the
// client's codecs on purpose, so that a fault in one cannot hide the same fault in the other.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace nvrsim {

struct ShortPacket : std::runtime_error {
    ShortPacket() : std::runtime_error("short packet") {}
};

class SimReader {
public:
    SimReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit SimReader(const std::vector<uint8_t>& bytes) : SimReader(bytes.data(), bytes.size()) {}

    uint8_t Byte();
    uint16_t Word();   // big-endian
    uint32_t Dword();  // big-endian
    std::vector<uint8_t> Take(size_t n);
    std::string Chars(size_t n);            // n raw bytes as a string
    std::string Fixed(size_t n);            // n bytes, cut at the first zero
    std::string ByteLengthText();           // one-byte length, then the bytes
    std::string DwordLengthText();          // four-byte length, then the bytes
    size_t Left() const { return size_ - at_; }

private:
    void Need(size_t n) const {
        if (n > size_ - at_) throw ShortPacket();
    }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

class SimWriter {
public:
    SimWriter& Byte(uint8_t v);
    SimWriter& Word(uint16_t v);
    SimWriter& Dword(uint32_t v);
    SimWriter& Bytes(const std::vector<uint8_t>& v);
    SimWriter& Chars(const std::string& s);
    SimWriter& Fixed(const std::string& s, size_t n);  // zero-padded or cut to n
    SimWriter& ByteLengthText(const std::string& s);
    SimWriter& DwordLengthText(const std::string& s);
    const std::vector<uint8_t>& Data() const { return out_; }
    size_t Size() const { return out_.size(); }

private:
    std::vector<uint8_t> out_;
};

}  // namespace nvrsim
