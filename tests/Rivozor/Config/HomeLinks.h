#pragma once
// The home page's links: the panel that holds each, its place there, and the page it shows.

#include <cstddef>

namespace configtest {

struct HomeLink {
    int panel;
    size_t link;
    int type;
};

inline constexpr HomeLink kHomeLinks[] = {
    {1260, 0, 1},  {1260, 1, 3},  {1260, 2, 2},  {1263, 0, 9},  {1263, 1, 10}, {1263, 2, 11},
    {1261, 0, 7},  {1261, 1, 8},  {1261, 2, 14}, {1303, 0, 12}, {1303, 1, 15}, {1303, 2, 16},
    {1303, 3, 17}, {1262, 0, 4},  {1262, 1, 5},
};

}  // namespace configtest
