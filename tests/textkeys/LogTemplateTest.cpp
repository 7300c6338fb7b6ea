/*
 * Pins how FillLogTemplate splits its arguments at "|+|" and puts the pieces into the %s places.
 */
#include <gtest/gtest.h>

#include "LogTemplate.h"

namespace {

TEST(FillLogTemplate, PlacesTakeTheArgumentPiecesInOrder)
{
    struct Row {
        const wchar_t* tpl;
        const wchar_t* args;
        const wchar_t* expected;
    };
    // Surplus pieces are dropped and missing ones leave their place empty. A %s inside a piece is
    // not filled again, and %% is no escape: "%%s" with "x" gives "%x".
    const Row rows[] = {
        {L"A %s B %s", L"x|+|y", L"A x B y"},
        {L"A %s B %s", L"x|+|y|+|z", L"A x B y"},
        {L"A %s B %s", L"x", L"A  B "},
        {L"A %s B %s", L"", L"A  B "},
        {L"A %s B %s", L"|+|y", L"A  B y"},
        {L"A %s B %s", L"x|+|", L"A x B "},
        {L"%s%s", L"x|+|y", L"xy"},
        {L"no places", L"x|+|y", L"no places"},
        {L"%s and %s", L"%s|+|b", L"%s and b"},
        {L"100%% %s", L"x", L"100%% x"},
        {L"%%s", L"x", L"%x"},
        {L"%s", L"a|+b", L"a|+b"},
        {L"", L"x", L""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FillLogTemplate(row.tpl, row.args), row.expected) << row.tpl << " / " << row.args;
}

}  // namespace
