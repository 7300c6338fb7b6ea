#pragma once
// While a FailingDigests lasts, the crypto library's digest call fails for every caller, as it
// does in a build of the library without MD5: what the program does then is tried where the
// library itself never fails.

namespace testharness {

class FailingDigests {
public:
    FailingDigests();
    ~FailingDigests();
    FailingDigests(const FailingDigests&) = delete;
    FailingDigests& operator=(const FailingDigests&) = delete;
};

}  // namespace testharness
