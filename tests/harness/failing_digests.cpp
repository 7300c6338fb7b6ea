#include "failing_digests.h"

#include <mbedtls/md.h>

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<bool> failing{false};

using DigestCall = int (*)(const mbedtls_md_info_t*, const unsigned char*, size_t, unsigned char*);

}  // namespace

// Linked into a test binary that uses FailingDigests, this is the digest call the program's code
// reaches; it hands every other call on to the library's own.
extern "C" int mbedtls_md(const mbedtls_md_info_t* md_info, const unsigned char* input, size_t ilen,
                          unsigned char* output)
{
    if (failing)
        return MBEDTLS_ERR_MD_BAD_INPUT_DATA;
    static const auto library = reinterpret_cast<DigestCall>(::dlsym(RTLD_NEXT, "mbedtls_md"));
    return library(md_info, input, ilen, output);
}

namespace testharness {

FailingDigests::FailingDigests() { failing = true; }

FailingDigests::~FailingDigests() { failing = false; }

}  // namespace testharness
