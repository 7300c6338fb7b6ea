#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// Texts by language key, with the placeholders %1 to %5 filled in. Only the first
// occurrence of each placeholder is replaced, %1 first; numbers are written as unsigned
// 32-bit decimals.

std::wstring GetLangText(const std::wstring& key);

std::wstring FormatLangText(const std::wstring& key, const std::wstring& s1);
std::wstring FormatLangText2(const std::wstring& key, const std::wstring& s1, const std::wstring& s2);
std::wstring FormatLangText3(const std::wstring& key, const std::wstring& s1, const std::wstring& s2,
                             const std::wstring& s3);
std::wstring FormatLangText4(const std::wstring& key, const std::wstring& s1, const std::wstring& s2,
                             const std::wstring& s3, const std::wstring& s4);
std::wstring FormatLangText5(const std::wstring& key, const std::wstring& s1, const std::wstring& s2,
                             const std::wstring& s3, const std::wstring& s4, const std::wstring& s5);

std::wstring FormatLangNum(const std::wstring& key, std::uint32_t n1);
std::wstring FormatLangNum2(const std::wstring& key, std::uint32_t n1, std::uint32_t n2);
std::wstring FormatLangNum3(const std::wstring& key, std::uint32_t n1, std::uint32_t n2, std::uint32_t n3);
std::wstring FormatLangNum4(const std::wstring& key, std::uint32_t n1, std::uint32_t n2, std::uint32_t n3,
                            std::uint32_t n4);

std::wstring ReplaceLangArg1(const std::wstring& text, const std::wstring& argument);
std::wstring ReplaceLangArg2(const std::wstring& text, const std::wstring& argument);
std::wstring ReplaceLangArg3(const std::wstring& text, const std::wstring& argument);
std::wstring ReplaceLangArg4(const std::wstring& text, const std::wstring& argument);
std::wstring ReplaceLangArg5(const std::wstring& text, const std::wstring& argument);

// Texts of several keys read as one phrase: languages written without spaces between words
// (Chinese) join them as they are, the others get a space where two words would touch.
std::wstring JoinLangWords(std::initializer_list<std::wstring> parts);
