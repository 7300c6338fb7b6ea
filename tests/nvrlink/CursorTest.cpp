/*
 * Checks the bounds of the write cursor, the read cursor and the payload reader. Filling or
 * reading up to the last byte must work, and one byte more must throw buffer_exception. The
 * cursor's position or length is checked after several refusals, since a refused call must not
 * move it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "CGetBuffer.h"
#include "CPutBuffer.h"
#include "PayloadReader.h"
#include "buffer_exception.h"

using Rivozor::buffer_exception;
using Rivozor::CGetBuffer;
using Rivozor::CPutBuffer;

TEST(CPutBuffer, FillsExactlyThenRefusesWithoutChange) {
    uint8_t data[4] = {};
    CPutBuffer put(data, 4);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    // The calls chain, and the second fills the last free byte, so the buffer is exactly full
    // before the refusal.
    put.PutBytes(bytes, 3).PutBytes(bytes + 3, 1);
    EXPECT_EQ(put.Length(), 4u);
    EXPECT_THROW(put.PutBytes(bytes, 1), buffer_exception);
    EXPECT_EQ(put.Length(), 4u);
    EXPECT_EQ(std::memcmp(data, bytes, 4), 0);
}

TEST(CPutBuffer, CopiesIntegersAsTheyLieInMemory) {
    uint8_t data[2] = {};
    CPutBuffer put(data, 2);
    const uint16_t value = 263;
    put.PutShorts(&value, 1);
    uint16_t back = 0;
    std::memcpy(&back, data, 2);
    EXPECT_EQ(back, 263);  // no byte-order conversion: the caller's job
    if constexpr (std::endian::native == std::endian::little) {
        // 263 is 0x0107, so a little-endian machine stores 07 first.
        EXPECT_EQ(data[0], 0x07);
        EXPECT_EQ(data[1], 0x01);
    }
}

TEST(CPutBuffer, CountsThatWouldWrapAreRefused) {
    uint8_t data[8] = {};
    CPutBuffer put(data, 8);
    const uint32_t values[2] = {};
    EXPECT_THROW(put.PutLongs(values, 0x40000001u), buffer_exception);  // 4 * count wraps to 4
    EXPECT_EQ(put.Length(), 0u);
}

TEST(CGetBuffer, ZeroBytesAtTheEndSucceed) {
    const uint8_t data[2] = {7, 8};
    CGetBuffer get(data, 2);
    uint8_t out[2];
    // A read of zero bytes is allowed even with nothing left, so empty fields at the end of a
    // payload do not fail.
    get.GetBytes(out, 2).GetBytes(out, 0);
    EXPECT_EQ(get.Position(), 2u);
    EXPECT_THROW(get.GetBytes(out, 1), buffer_exception);
}

TEST(CGetBuffer, HugeLengthCannotWrapPastTheCheck) {
    const uint8_t data[4] = {1, 2, 3, 4};
    CGetBuffer get(data, 4);
    uint8_t out[4];
    get.GetBytes(out, 1);
    EXPECT_THROW(get.GetBytes(out, 0xFFFFFFFFu), buffer_exception);  // position + n would wrap to 0
    EXPECT_EQ(get.Position(), 1u);
    uint32_t longs[1];
    // Four times this count wraps to 0 in 32 bits, which would look like an empty read and pass a
    // check made after multiplying.
    EXPECT_THROW(get.GetLongs(longs, 0x40000000u), buffer_exception);
}

TEST(PayloadReader, TextLongerThanItsFieldFails) {
    // The same text length is written twice, first as one byte and then as four bytes with the
    // high byte first.
    const uint8_t data[] = {3, 'a', 'b', 'c', 0, 0, 0, 3, 'x', 'y', 'z'};
    uint8_t field[3];
    Rivozor::PayloadReader fits(data, sizeof data);
    // A text may fill its field completely, as no room is kept for a terminator.
    EXPECT_EQ(fits.ShortText(field, 3), 3);
    EXPECT_EQ(fits.LongText(field, 3), 3u);
    // A new reader starts at the first byte again; the old one has consumed all 11.
    Rivozor::PayloadReader tooLong(data, sizeof data);
    EXPECT_THROW(tooLong.ShortText(field, 2), buffer_exception);
}
