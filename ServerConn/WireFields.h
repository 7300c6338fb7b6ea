#pragma once

// Field helpers shared by every server-protocol codec: integers travel big-endian, texts
// in fixed fields of n bytes (zero-filled, no terminator when the text fills the field).

#include "GetBuffer.h"
#include "PutBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ServerConn {

template <size_t N>
using TextField = std::array<char, N>;

template <size_t N>
using ByteField = std::array<uint8_t, N>;

void PutU8(CPutBuffer& buffer, uint8_t value);
void PutU16(CPutBuffer& buffer, uint16_t value);
void PutU32(CPutBuffer& buffer, uint32_t value);
uint8_t GetU8(CGetBuffer& buffer);
uint16_t GetU16(CGetBuffer& buffer);
uint32_t GetU32(CGetBuffer& buffer);

template <class T, size_t N>
void PutField(CPutBuffer& buffer, const std::array<T, N>& field)
{
    static_assert(sizeof(T) == 1);
    buffer.PutBytes(field.data(), N);
}

template <class T, size_t N>
void GetField(CGetBuffer& buffer, std::array<T, N>& field)
{
    static_assert(sizeof(T) == 1);
    buffer.GetBytes(field.data(), N);
}

// Copies at most N bytes of the text and zero-fills the rest; true when the whole text fitted.
template <size_t N>
bool SetField(TextField<N>& field, std::string_view text)
{
    field.fill(0);
    const size_t n = text.size() < N ? text.size() : N;
    if (n != 0)
        std::memcpy(field.data(), text.data(), n);
    return text.size() <= N;
}

// The text of a fixed field: up to its first zero byte, never past the field's end.
template <size_t N>
std::string FieldText(const TextField<N>& field)
{
    const void* zero = std::memchr(field.data(), 0, N);
    const size_t n = zero ? size_t(static_cast<const char*>(zero) - field.data()) : N;
    return std::string(field.data(), n);
}

}  // namespace ServerConn
