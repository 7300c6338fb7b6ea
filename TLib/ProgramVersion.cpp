/*
 * Builds the program's version record from the build's three version numbers. The same numbers
 * feed both the binary fields and the version texts, so the two agree, and each call returns a new
 * block owned by the caller.
 */
#include "ProgramVersion.h"

#include <string>

// RIVOZOR_VERSION_MAJOR, _MINOR and _PATCH come from the build (the project's version).
#ifndef RIVOZOR_VERSION_MAJOR
#error "the build defines the program's version"
#endif

namespace {

constexpr uint32_t kSignature = 0xFEEF04BDu;
constexpr uint32_t kStructureVersion = 0x00010000u;
constexpr uint32_t kFlagsMask = 0x3Fu;
constexpr uint32_t kFileTypeApplication = 1u;
constexpr VersionBlock::Translation kUsEnglishUnicode{0x0409, 0x04B0};

const std::string kVersionText = std::to_string(RIVOZOR_VERSION_MAJOR) + "." + std::to_string(RIVOZOR_VERSION_MINOR) +
                                 "." + std::to_string(RIVOZOR_VERSION_PATCH) + ".0";

}  // namespace

std::unique_ptr<VersionBlock> MakeProgramVersionBlock()
{
    // Major and minor take 16 bits each: 2.5 gives 0x00020005. A minor number above 65535 would
    // spill into the major half.
    const uint32_t versionMS = (RIVOZOR_VERSION_MAJOR << 16) | RIVOZOR_VERSION_MINOR;
    // The patch number fills the upper half; the zero lower half matches the ".0" that ends
    // kVersionText.
    const uint32_t versionLS = static_cast<uint32_t>(RIVOZOR_VERSION_PATCH) << 16;
    // The values follow the field order of VS_FIXEDFILEINFO, so their positions matter: the
    // version pair stands first for the file, then again for the product.
    const VS_FIXEDFILEINFO fixed{kSignature, kStructureVersion, versionMS, versionLS, versionMS, versionLS,
                                 kFlagsMask, 0, 0, kFileTypeApplication, 0, 0, 0};
    return std::make_unique<VersionBlock>(fixed, kUsEnglishUnicode,
                                          std::map<std::string, std::string>{
                                              {"Comments", ""},
                                              {"CompanyName", "The Rivozor developers"},
                                              {"FileDescription", "Rivozor NVR configuration client"},
                                              {"FileVersion", kVersionText},
                                              {"InternalName", "Rivozor"},
                                              {"LegalCopyright", "Copyright (C) 2026 The Rivozor developers"},
                                              {"LegalTrademarks", ""},
                                              {"OriginalFilename", "Rivozor"},
                                              {"PrivateBuild", ""},
                                              {"ProductName", "Rivozor"},
                                              {"ProductVersion", kVersionText},
                                              {"SpecialBuild", ""},
                                          });
}
