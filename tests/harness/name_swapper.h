#pragma once
// Another process exchanging names in a folder as fast as it can, each pair's two names in turn
// (renameat2 with RENAME_EXCHANGE): a user's other program renaming files in the user's own
// folder, or another user swapping a folder of theirs for the user's, while the program starts.
// A stale socket (its own socket closed) is made anew at a name of one that went. The process
// ends with the object, or with the test.

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testharness {

class NameSwapper {
public:
    using Pair = std::pair<std::string, std::string>;  // names in the folder

    // user: who exchanges them (a root test's other user), else the test's own user;
    // stale_socket: a name in the folder where a stale socket is kept.
    NameSwapper(const std::string& folder, std::vector<Pair> pairs, std::optional<uid_t> user = std::nullopt,
                const std::string& stale_socket = {});
    ~NameSwapper();
    NameSwapper(const NameSwapper&) = delete;
    NameSwapper& operator=(const NameSwapper&) = delete;

    bool Swapping() const;
    // What look() finds with the names standing still.
    bool Still(const std::function<bool()>& look) const;
    // How many exchanges were made until now.
    unsigned long Swaps() const;

private:
    int holder_ = -1;
    pid_t pid_ = -1;
    unsigned long* swaps_ = nullptr;  // shared with the process
};

}  // namespace testharness
