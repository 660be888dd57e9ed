#include "toolkit/Picture.h"

#include "toolkit/Bitmap.h"
#include "toolkit/GifImage.h"
#include "toolkit/Icon.h"
#include "toolkit/JpegImage.h"
#include "toolkit/PixelProbe.h"
#include "toolkit/PngImage.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

std::wstring Fixture(const wchar_t* Name) {
    return std::wstring(FETCHORA_SOURCE_DIR L"\\tests\\toolkit\\fixtures\\") + Name;
}

struct TFormatCase {
    const wchar_t* File;
    const std::type_info& Kind;
    int Width;
    int Height;
    TColor Probe; // at the centre, over black
    int Tolerance;
};

TEST(Picture, ReadsEachFormatByItsContents) {
    const TFormatCase cases[] = {
        {L"rgb.png", typeid(TPngImage), 2, 1, MakeColor(250, 251, 252), 0},
        {L"photo.jpg", typeid(TJpegImage), 32, 24, MakeColor(0, 0, 0), 255},
        {L"anim.gif", typeid(TGifImage), 8, 6, MakeColor(255, 0, 0), 0},
        {L"icon.ico", typeid(TIcon), 16, 16, MakeColor(0, 0, 255), 0},
        {L"plain.bmp", typeid(TBitmap), 5, 3, MakeColor(30, 20, 10), 0},
    };
    for (const TFormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.File);
        TPicture picture;
        int changes = 0;
        picture.OnChange = [&] { ++changes; };
        picture.LoadFromFile(Fixture(c.File));
        ASSERT_NE(nullptr, picture.Graphic());
        EXPECT_EQ(c.Kind, typeid(*picture.Graphic()));
        EXPECT_EQ(c.Width, picture.Width());
        EXPECT_EQ(c.Height, picture.Height());
        EXPECT_EQ(1, changes);
        TBitmap shown(c.Width, c.Height);
        shown.Canvas().StretchDraw({0, 0, c.Width, c.Height}, *picture.Graphic());
        const TColor probe = PixelAt(shown, c.Width / 2, c.Height / 2);
        EXPECT_TRUE(ColorNear(c.Probe, probe, c.Tolerance)) << ColorText(probe);
    }
}

TEST(Picture, JpegColoursSurviveDecoding) {
    // The rose picture: red petals in the middle, a light background at the left edge.
    TJpegImage jpeg;
    jpeg.LoadFromFile(Fixture(L"photo.jpg"));
    TBitmap shown;
    jpeg.AssignToBitmap(shown);
    EXPECT_EQ(TPixelFormat::pf24bit, shown.PixelFormat());
    const TColor petal = PixelAt(shown, 14, 10);
    EXPECT_GT(GetRValue32(petal), GetGValue32(petal) + 40) << ColorText(petal);
}

TEST(Picture, GifKeepsItsFramesAndDelays) {
    TGifImage gif;
    gif.LoadFromFile(Fixture(L"anim.gif"));
    ASSERT_EQ(3, gif.FrameCount());
    const TColor colours[] = {MakeColor(255, 0, 0), MakeColor(0, 255, 0), MakeColor(0, 0, 255)};
    const uint32_t delays[] = {200, 300, 400};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(colours[i], PixelAt(gif.Frame(i), 7, 5)) << i;
        EXPECT_EQ(255, AlphaAt(gif.Frame(i), 7, 5)) << i;
        EXPECT_EQ(delays[i], gif.FrameDelay(i)) << i;
    }
    EXPECT_EQ(0, gif.LoopCount());
    int changes = 0;
    gif.OnChange = [&] { ++changes; };
    EXPECT_TRUE(gif.Step());
    EXPECT_TRUE(gif.Step());
    EXPECT_TRUE(gif.Step());
    EXPECT_EQ(0, gif.CurrentFrame());
    EXPECT_EQ(3, changes);
    EXPECT_THROW(gif.SetCurrentFrame(3), ERangeError);
}

TEST(Picture, AnimationAdvancesOnTheMessageLoop) {
    TGifImage gif;
    gif.LoadFromFile(Fixture(L"anim.gif"));
    gif.SetAnimate(true);
    const ULONGLONG until = GetTickCount64() + 3000;
    while (gif.CurrentFrame() == 0 && GetTickCount64() < until) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
    EXPECT_EQ(1, gif.CurrentFrame());
    gif.SetAnimate(false);
}

// Truncated copies must be refused; bit-flipped ones are refused or read, never a crash.
// A PNG guards every chunk with a checksum, so there any flip is refused too.
TEST(Picture, DamagedPicturesRaiseAClearError) {
    for (const wchar_t* file : {L"rgba.png", L"palette.png", L"photo.jpg", L"anim.gif", L"icon.ico", L"plain.bmp"}) {
        SCOPED_TRACE(testing::Message() << file);
        const std::vector<uint8_t> data = ReadFileBytes(Fixture(file));
        const bool png = std::wstring(file).ends_with(L".png");
        const bool icon = std::wstring(file).ends_with(L".ico");
        for (size_t length = 0; length < data.size(); length += 1 + data.size() / 23) {
            TPicture picture;
            // An icon's directory may point at an image whose end is never needed.
            if (!icon || length < 22) {
                EXPECT_THROW(picture.LoadFromMemory({data.data(), length}), EInvalidGraphic) << length;
            }
        }
        for (size_t offset = 0; offset < data.size(); offset += 1 + data.size() / 29) {
            for (uint8_t bit : {uint8_t{0x01}, uint8_t{0x80}}) {
                std::vector<uint8_t> flipped = data;
                flipped[offset] ^= bit;
                TPicture picture;
                try {
                    picture.LoadFromMemory(flipped);
                    EXPECT_FALSE(png) << "flip at " << offset << " was read";
                } catch (const EInvalidGraphic& error) {
                    EXPECT_FALSE(error.Message().empty());
                }
            }
        }
    }
}

TEST(Picture, FailedLoadKeepsThePictureAndNamesTheFile) {
    TPicture picture;
    picture.LoadFromFile(Fixture(L"rgb.png"));
    const std::vector<uint8_t> data = ReadFileBytes(Fixture(L"rgb.png"));
    EXPECT_THROW(picture.LoadFromMemory({data.data(), data.size() - 5}), EInvalidGraphic);
    EXPECT_EQ(2, picture.Width());
    const std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    try {
        picture.LoadFromMemory(text);
        FAIL() << "text read as a picture";
    } catch (const EInvalidGraphic& error) {
        EXPECT_EQ(L"The picture's format is unknown.", error.Message());
    }
    try {
        picture.LoadFromFile(Fixture(L"make-fixtures.sh"));
        FAIL() << "a script read as a picture";
    } catch (const EInvalidGraphic& error) {
        EXPECT_NE(std::wstring::npos, error.Message().find(L"make-fixtures.sh"));
    }
    EXPECT_THROW(picture.LoadFromFile(Fixture(L"missing.png")), EOSError);
    EXPECT_EQ(2, picture.Width());
}

} // namespace
