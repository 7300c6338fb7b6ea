/*
 * Runs picture managers on bitmap files in a temporary folder to see what they cache, when they
 * read the disk again and when they delete their bitmaps. The tests rewrite a file in another
 * colour and read pixels back, which tells the version a handle was loaded from.
 */
#include "CSkinPicture.h"
#include "PictureFixtures.h"
#include "INVRPath.h"
#include "TempFolder.h"
#include "picture_manager.h"

#include <gtest/gtest.h>

namespace {

using vudo::test::PixelOf;

// Writes a 6 x 4 picture file of one colour.
void WritePicture(const vudo::test::TempFolder& folder, const std::string& name, COLORREF colour)
{
    // A failed ASSERT here leaves this helper but not the calling test, which then goes on without
    // the file.
    CSkinPicture picture;
    picture.SetBitmap(vudo::test::Sheet(6, 4, 1, 1, {colour}, colour));
    ASSERT_EQ(picture.Save(folder.wide(name), 0), 1);
}

SIZE SizeOf(HBITMAP bitmap)
{
    // The picture only borrows the handle: callers go on reading the same bitmap after this object
    // is gone.
    CSkinPicture picture;
    picture.Attach(bitmap);
    SIZE size{};
    picture.GetSize(&size);
    return size;
}

TEST(PictureManager, LoadsEachPictureOncePerFolder)
{
    vudo::test::TempFolder folder;
    WritePicture(folder, "a.bmp", RGB(200, 10, 10));
    vudo::picture_manager manager;
    manager.set_folder(folder.wide());

    HBITMAP scaled = manager.get_picture(L"a.bmp");
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(SizeOf(scaled).cx, 6);
    EXPECT_EQ(PixelOf(scaled, 5, 3), RGB(200, 10, 10));
    // Served from the cache: a changed file is not read again.
    WritePicture(folder, "a.bmp", RGB(10, 200, 10));
    EXPECT_EQ(manager.get_picture(L"a.bmp"), scaled);
    // Scaled and unscaled pictures are cached apart, so one name yields two different handles,
    // each stable over repeated calls.
    HBITMAP unscaled = manager.get_picture_unscaled(L"a.bmp");
    ASSERT_NE(unscaled, nullptr);
    EXPECT_NE(unscaled, scaled);
    EXPECT_EQ(manager.get_picture_unscaled(L"a.bmp"), unscaled);
    // Names are compared exactly.
    EXPECT_EQ(manager.get_picture(L"A.bmp"), nullptr);

    // The same folder in another spelling empties the caches and deletes their bitmaps.
    manager.set_folder(folder.wide() + L"/");
    // Handles obtained before set_folder are dead after it, so callers must fetch them again. The
    // next request reads the file anew and finds the green version.
    EXPECT_FALSE(platform::IsBitmap(scaled));
    EXPECT_FALSE(platform::IsBitmap(unscaled));
    EXPECT_EQ(PixelOf(manager.get_picture(L"a.bmp"), 0, 0), RGB(10, 200, 10));
}

TEST(PictureManager, AMissingPictureIsTriedAgain)
{
    vudo::test::TempFolder folder;
    vudo::picture_manager manager;
    manager.set_folder(folder.wide());
    // Failures are not cached. The name fails twice, then loads as soon as its file exists; a file
    // that holds just the two bytes "BM" fails like a missing one.
    EXPECT_EQ(manager.get_picture(L"late.bmp"), nullptr);
    EXPECT_EQ(manager.get_picture(L"late.bmp"), nullptr);
    folder.write("broken.bmp", "BM");
    EXPECT_EQ(manager.get_picture(L"broken.bmp"), nullptr);
    WritePicture(folder, "late.bmp", RGB(1, 2, 3));
    EXPECT_NE(manager.get_picture(L"late.bmp"), nullptr);
    EXPECT_EQ(manager.get_picture(L""), nullptr);
}

TEST(PictureManager, AnEmptyFolderIsTheProgramFolder)
{
    vudo::picture_manager manager;
    manager.set_folder(L"");
    EXPECT_EQ(manager.folder(), vudo::get_path().get_folder() + L"\\");
}

} // namespace
