// Each writer of a file that replaces an earlier one keeps what the user set on it: the earlier
// file's permission bits, and a link at the name, whose file is the one replaced.
#include "CDib.h"
#include "JpegFile.h"
#include "LangIdFile.h"
#include "PictureFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lists one level only, subfolders by name and without their contents. Comparing the full set also
// reveals a temporary file that a writer left behind.
std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// stat follows links, so a link gives the mode of its target. The mask drops the file type bits; a
// failed stat gives 0, which matches neither mode used below.
mode_t ModeBitsOf(const fs::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool SaveBmpPicture(const fs::path& path)
{
    HBITMAP bitmap = vudo::test::Sheet(2, 2, 2, 2, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)}, 0);
    vudoctstype::CDib dib;
    const bool made = dib.FromBitmap(bitmap);
    // The bitmap is deleted before the save, so SaveBmp has to work from what FromBitmap took
    // over.
    DeleteObject(bitmap);
    return made && dib.SaveBmp(path.wstring());
}

bool SaveJpegPicture(const fs::path& path)
{
    // Sixteen pixels of three bytes each, all one grey, which makes a row 4 * 3 = 12 bytes long.
    const std::vector<BYTE> rgb(4 * 4 * 3, 200);
    return vudoctstype::WriteJpegFile(path.wstring(), rgb.data(), 4, 12, 4, 1, 90) == 1;
}

TEST(ReplacedFiles, KeepTheEarlierFilesModeAndFollowALinkAtTheName)
{
    const struct {
        const char* name;
        std::function<bool(const fs::path&)> write;
    } writers[] = {
        {"language choice", [](const fs::path& path) { return WriteLangIdFileA(path.c_str(), 2052); }},
        {"BMP picture", SaveBmpPicture},
        {"JPEG picture", SaveJpegPicture},
    };
    for (const auto& writer : writers) {
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(writer.name) + (link ? ", over a link" : ", over a file of mode 0640"));
            vudo::test::TempFolder folder;
            fs::create_directory(folder.path("elsewhere"));
            const fs::path written = link ? folder.path("elsewhere/kept") : folder.path("file");
            folder.write(link ? "elsewhere/kept" : "file", "earlier");
            // The two runs use different modes, so a writer that gives its new file one fixed mode
            // fails at least one of them.
            ASSERT_EQ(::chmod(written.c_str(), link ? 0604 : 0640), 0);
            if (link)
                fs::create_symlink("elsewhere/kept", folder.path("file"));
            ASSERT_TRUE(writer.write(folder.path("file")));
            // A writer that renamed its new file over the link would turn the link into a plain
            // file and leave "earlier" in the target.
            EXPECT_EQ(fs::is_symlink(folder.path("file")), link);
            EXPECT_NE(folder.read(link ? "elsewhere/kept" : "file"), "earlier");
            EXPECT_EQ(ModeBitsOf(written), link ? 0604u : 0640u);
            // The folder "elsewhere" is created in both runs, so the expected names here are the
            // same with and without the link.
            EXPECT_EQ(NamesIn(folder.path()), (std::set<std::string>{"elsewhere", "file"}));
            EXPECT_EQ(NamesIn(folder.path("elsewhere")), link ? std::set<std::string>{"kept"} : std::set<std::string>{});
        }
    }
}

}  // namespace
