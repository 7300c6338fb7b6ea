#pragma once
// Small GIF files for tests: every frame one solid colour, so a test tells frames apart by a
// pixel. Written here, independently of the decoder under test.

#include "platform/core/win32_types.h"

#include <algorithm>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace gif_fixture {

// Frame i is colours[i]; delays in hundredths per frame, or none at all (no graphic control
// extension) when `delays` is empty.
inline std::vector<std::uint8_t> MakeGif(int width, int height, const std::vector<COLORREF>& colours,
                                         const std::vector<int>& delays)
{
    std::vector<std::uint8_t> out;
    const auto word = [&out](int v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    for (char c : std::string("GIF89a"))
        out.push_back(static_cast<std::uint8_t>(c));
    word(width);
    word(height);
    out.insert(out.end(), {0xF7, 0, 0});  // a global table of 256 colours
    for (int i = 0; i < 256; ++i) {
        const COLORREF c = i < static_cast<int>(colours.size()) ? colours[static_cast<std::size_t>(i)] : 0;
        out.insert(out.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
    if (colours.size() > 1) {
        const std::string loop = "NETSCAPE2.0";
        out.insert(out.end(), {0x21, 0xFF, 0x0B});
        out.insert(out.end(), loop.begin(), loop.end());
        out.insert(out.end(), {0x03, 0x01, 0x00, 0x00, 0x00});
    }
    for (std::size_t frame = 0; frame < colours.size(); ++frame) {
        if (!delays.empty()) {
            out.insert(out.end(), {0x21, 0xF9, 0x04, 0x00});
            word(delays[frame]);
            out.insert(out.end(), {0x00, 0x00});
        }
        out.push_back(0x2C);
        word(0);
        word(0);
        word(width);
        word(height);
        out.push_back(0);
        // 9-bit codes: a clear code before every 254 indices keeps the table from growing.
        std::vector<int> codes;
        const int count = width * height;
        for (int i = 0; i < count; ++i) {
            if (i % 254 == 0)
                codes.push_back(256);
            codes.push_back(static_cast<int>(frame));
        }
        codes.push_back(257);
        std::vector<std::uint8_t> data;
        std::uint32_t bits = 0;
        int held = 0;
        for (int code : codes) {
            bits |= static_cast<std::uint32_t>(code) << held;
            held += 9;
            while (held >= 8) {
                data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
                bits >>= 8;
                held -= 8;
            }
        }
        if (held > 0)
            data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        out.push_back(8);
        for (std::size_t start = 0; start < data.size(); start += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - start);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(start),
                       data.begin() + static_cast<std::ptrdiff_t>(start + n));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

inline bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace gif_fixture
