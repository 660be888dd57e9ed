/*
 * Tests TPicture, the container that chooses a graphic class from the bytes it loads. PNG, JPEG,
 * GIF, icon and bitmap fixtures must each load into their own class, draw an expected centre pixel
 * and fire OnChange exactly once. The rest of the file checks several things. It covers GIF
 * frames, delays, stepping and message-loop animation. It checks that truncated or bit-flipped
 * data raises EInvalidGraphic and that a failed load keeps the earlier graphic. It tests the
 * OnFindGraphicClass hook, through which an owner supplies a class (TPortablePixmap) for a format
 * the container does not know. It also checks the OnProgress reports a decoder sends, each with
 * its partial bitmap.
 */
#include "toolkit/Picture.h"

#include "support/PixelProbe.h"
#include "toolkit/Bitmap.h"
#include "toolkit/GifImage.h"
#include "toolkit/Icon.h"
#include "toolkit/JpegImage.h"
#include "toolkit/PngImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Joins the source-directory fixture folder with a file name, as in the opacity tests.
std::wstring Fixture(const wchar_t* Name) {
    return std::wstring(FETCHORA_SOURCE_DIR L"\\tests\\toolkit\\fixtures\\") + Name;
}

// A kind the toolkit does not read by itself, as an owner would bring one along: a binary
// portable pixmap ("P6", one byte a sample).
class TPortablePixmap : public TGraphic {
public:
    int Width() const override { return FPicture.Width(); }
    int Height() const override { return FPicture.Height(); }
    bool Transparent() const override { return false; }
    void Draw(TCanvas& Canvas, const RECT& Dest) const override { FPicture.Draw(Canvas, Dest); }
    // Parses a "P6 width height maximum" header with sscanf. %n stores how many characters it
    // consumed but does not count as a conversion, so success is exactly 3. It refuses a maximum
    // other than 255, a non-positive size, and data shorter than the header, one separator byte
    // and three bytes a pixel. For example, a 2 × 1 pixmap with an 11-character header needs at
    // least 11 + 1 + 6 = 18 bytes.
    void LoadFromMemory(std::span<const uint8_t> Data) override {
        const std::string text(Data.begin(), Data.end());
        int width = 0;
        int height = 0;
        int maximum = 0;
        int header = 0;
        if (std::sscanf(text.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &header) != 3 || maximum != 255 ||
            width <= 0 || height <= 0 || Data.size() < header + 1 + size_t(width) * height * 3) {
            throw EInvalidGraphic(L"The pixmap is damaged.");
        }
        TBitmap picture(width, height);
        // Skips the single separator byte after the maximum; the samples begin straight after it.
        const uint8_t* sample = Data.data() + header + 1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x, sample += 3) {
                // Three bytes a pixel in the scan line. The file gives red, green, blue, and the
                // writes below store them in reverse, blue first.
                uint8_t* pixel = picture.ScanLine(y) + x * 3;
                pixel[0] = sample[2];
                pixel[1] = sample[1];
                pixel[2] = sample[0];
            }
        }
        // The decoded picture is handed to FPicture only after every check and row has passed, so
        // a refusal above leaves the previous picture as it was. Changed then notifies listeners.
        picture.AssignToBitmap(FPicture);
        Changed();
    }

private:
    TBitmap FPicture;
};

// Kind is a reference to the type_info that typeid returns. Those objects last for the whole
// program, so the reference stays valid.
struct TFormatCase {
    const wchar_t* File;
    const std::type_info& Kind;
    int Width;
    int Height;
    TColor Probe; // at the centre, over black
    int Tolerance;
};

TEST(Picture, ReadsEachFormatByItsContents) {
    // The JPEG case has a tolerance of 255 because decoding is lossy; its colours are checked in
    // JpegColoursSurviveDecoding instead.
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
        // Applied to a dereferenced polymorphic pointer, typeid gives the graphic's actual class,
        // not TGraphic.
        EXPECT_EQ(c.Kind, typeid(*picture.Graphic()));
        EXPECT_EQ(c.Width, picture.Width());
        EXPECT_EQ(c.Height, picture.Height());
        // Exactly one change notification for each successful load.
        EXPECT_EQ(1, changes);
        TBitmap shown(c.Width, c.Height);
        // Drawn at its own size, so the centre pixel is not mixed with its neighbours by scaling.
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
    // Red must lead green by more than 40 on a petal. This checks the channel order after
    // decoding, not just that a picture came out.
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
    // A loop count of 0 is what the fixture's GIF reports.
    EXPECT_EQ(0, gif.LoopCount());
    int changes = 0;
    gif.OnChange = [&] { ++changes; };
    // Three steps move the frame 0 → 1 → 2 → 0. Each returns true and fires OnChange once, which
    // gives the count of 3 checked below.
    EXPECT_TRUE(gif.Step());
    EXPECT_TRUE(gif.Step());
    EXPECT_TRUE(gif.Step());
    EXPECT_EQ(0, gif.CurrentFrame());
    EXPECT_EQ(3, changes);
    // The valid indices are 0 to 2, so 3 must raise ERangeError.
    EXPECT_THROW(gif.SetCurrentFrame(3), ERangeError);
}

TEST(Picture, AnimationAdvancesOnTheMessageLoop) {
    TGifImage gif;
    gif.LoadFromFile(Fixture(L"anim.gif"));
    gif.SetAnimate(true);
    // Waits at most 3000 ticks for the first frame change. Messages are pumped so the animation's
    // timing messages get dispatched, and Sleep keeps the loop from spinning.
    const ULONGLONG until = GetTickCount64() + 3000;
    while (gif.CurrentFrame() == 0 && GetTickCount64() < until) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
    // The loop stops as soon as the frame moves, so exactly frame 1 is expected, not a later one.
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
        // The step of 1 + size/23 gives about 23 truncated lengths, starting with empty input. For
        // example, a 230-byte file steps by 11: 0, 11, …, 220.
        for (size_t length = 0; length < data.size(); length += 1 + data.size() / 23) {
            TPicture picture;
            // An icon's directory may point at an image whose end is never needed.
            if (!icon || length < 22) {
                EXPECT_THROW(picture.LoadFromMemory({data.data(), length}), EInvalidGraphic) << length;
            }
        }
        // The step of 1 + size/29 spreads the flips over the file. Both the lowest and the highest
        // bit of each chosen byte are flipped in turn.
        for (size_t offset = 0; offset < data.size(); offset += 1 + data.size() / 29) {
            for (uint8_t bit : {uint8_t{0x01}, uint8_t{0x80}}) {
                std::vector<uint8_t> flipped = data;
                flipped[offset] ^= bit;
                TPicture picture;
                try {
                    picture.LoadFromMemory(flipped);
                    // Other formats may still read a flipped file, but a PNG must refuse every
                    // flip.
                    EXPECT_FALSE(png) << "flip at " << offset << " was read";
                } catch (const EInvalidGraphic& error) {
                    // When a flip is refused, the error must carry some message text.
                    EXPECT_FALSE(error.Message().empty());
                }
            }
        }
    }
}

// After a good load, a truncated copy, text, a script and a missing file must all fail, and the
// earlier picture must survive every failure.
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
        // A load from memory has no file name, so the message is the bare sentence.
        EXPECT_EQ(L"The picture's format is unknown.", error.Message());
    }
    try {
        picture.LoadFromFile(Fixture(L"make-fixtures.sh"));
        FAIL() << "a script read as a picture";
    } catch (const EInvalidGraphic& error) {
        // A load from a file adds the file's name to the message.
        EXPECT_NE(std::wstring::npos, error.Message().find(L"make-fixtures.sh"));
    }
    // A missing file fails as an operating-system error, not as an invalid graphic.
    EXPECT_THROW(picture.LoadFromFile(Fixture(L"missing.png")), EOSError);
    EXPECT_EQ(2, picture.Width());
}

TEST(Picture, AnOwnerNamesTheClassOfAKindTheContainerDoesNotKnow) {
    TPicture picture;
    std::vector<std::wstring> asked;
    bool answer = true;
    // The handler checks the sender and the data's first byte, and records the file name it was
    // given. It names the pixmap class only while answer is true.
    picture.OnFindGraphicClass = [&](TPersistent* Sender, const TFindGraphicClassContext& Context,
                                     TGraphicClass& GraphicClass) {
        EXPECT_EQ(&picture, Sender);
        EXPECT_EQ('P', Context.Data[0]);
        asked.push_back(Context.FileName);
        if (answer) {
            GraphicClass = [] { return std::make_unique<TPortablePixmap>(); };
        }
    };
    picture.LoadFromFile(Fixture(L"rgb.png"));
    // The handler is consulted only when the container does not recognise the data.
    EXPECT_TRUE(asked.empty()) << "a kind the container knows is not asked about";

    picture.LoadFromFile(Fixture(L"pixels.ppm"));
    ASSERT_EQ(typeid(TPortablePixmap), typeid(*picture.Graphic()));
    TBitmap shown(2, 1);
    shown.Canvas().Draw(0, 0, *picture.Graphic());
    EXPECT_EQ(MakeColor(255, 0, 0), PixelAt(shown, 0, 0));
    EXPECT_EQ(MakeColor(0, 0, 255), PixelAt(shown, 1, 0));
    const std::vector<uint8_t> data = ReadFileBytes(Fixture(L"pixels.ppm"));
    picture.LoadFromMemory(data);
    // The file load reports its path and the memory load reports an empty name, one entry each.
    EXPECT_EQ((std::vector<std::wstring>{Fixture(L"pixels.ppm"), L""}), asked);

    // The named class's own refusal, and no class named: the picture stays.
    picture.LoadFromFile(Fixture(L"rgb.png"));
    EXPECT_THROW(picture.LoadFromMemory({data.data(), data.size() - 1}), EInvalidGraphic);
    answer = false;
    try {
        picture.LoadFromFile(Fixture(L"pixels.ppm"));
        FAIL() << "a pixmap read without a class";
    } catch (const EInvalidGraphic& error) {
        EXPECT_EQ(L"The picture's format is unknown. (" + Fixture(L"pixels.ppm") + L")", error.Message());
    }
    // Both refusals left the PNG loaded before them in place.
    EXPECT_EQ(typeid(TPngImage), typeid(*picture.Graphic()));
}

// What a decoder reported, with the size of the picture so far (0 × 0 without one) and the
// colour of the last row it said was done.
struct TProgressRecord {
    TProgressStage Stage;
    int Percent;
    RECT R;
    SIZE Partial;
    TColor LastRow;
};

// Each decoder reports Starting at 0, then one Running record a percent step, then Ending at 100.
// Every Running record carries a full-size partial bitmap and the rectangle finished so far.
TEST(Picture, EachDecodingReportsItsProgressWithThePictureSoFar) {
    struct Case {
        const wchar_t* File;
        int Width;
        int Height;
        size_t Steps; // one a percent reached, so one a row or frame here
    };
    const Case cases[] = {
        {L"rows.png", 4, 20, 20},
        {L"photo.jpg", 32, 24, 24},
        {L"anim.gif", 8, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.File);
        TPicture picture;
        std::vector<TProgressRecord> records;
        picture.OnProgress = [&](TPersistent* Sender, const TProgressInfo& Info) {
            EXPECT_EQ(&picture, Sender);
            const auto* partial = dynamic_cast<const TBitmap*>(Info.Partial);
            // Reads column 0 of the last finished row, R.bottom − 1. It records 0 when there is no
            // partial bitmap or no row is done yet.
            const TColor last = partial != nullptr && Info.R.bottom > 0 ? PixelAt(*partial, 0, Info.R.bottom - 1) : 0;
            const SIZE size = Info.Partial != nullptr ? SIZE{Info.Partial->Width(), Info.Partial->Height()} : SIZE{};
            records.push_back({Info.Stage, Info.PercentDone, Info.R, size, last});
        };
        picture.LoadFromFile(Fixture(c.File));
        // The steps plus the Starting and Ending records.
        ASSERT_EQ(c.Steps + 2, records.size());
        EXPECT_EQ(TProgressStage::Starting, records.front().Stage);
        EXPECT_EQ(0, records.front().Percent);
        EXPECT_EQ(TProgressStage::Ending, records.back().Stage);
        EXPECT_EQ(100, records.back().Percent);
        const RECT whole{0, 0, c.Width, c.Height};
        EXPECT_TRUE(EqualRect(&records.back().R, &whole));
        // At the end the partial bitmap is gone, so its recorded size is 0.
        EXPECT_EQ(0, records.back().Partial.cx) << "the whole picture is the picture's own now";
        // Between the first and last records, percentages must strictly rise and the finished
        // rectangle must span the full width and never shrink.
        for (size_t i = 1; i + 1 < records.size(); ++i) {
            const TProgressRecord& r = records[i];
            EXPECT_EQ(TProgressStage::Running, r.Stage);
            EXPECT_GT(r.Percent, records[i - 1].Percent);
            EXPECT_EQ(c.Width, r.Partial.cx);
            EXPECT_EQ(c.Height, r.Partial.cy);
            EXPECT_EQ(c.Width, r.R.right);
            EXPECT_GE(r.R.bottom, records[i - 1].R.bottom);
        }
        if (std::wstring(c.File) == L"rows.png") {
            for (size_t i = 1; i + 1 < records.size(); ++i) {
                // In rows.png, row y has red 10·(y + 1). When R.bottom is 20, the last finished
                // row is 19 and its red is 200.
                EXPECT_EQ(MakeColor(10 * records[i].R.bottom, 0, 0), records[i].LastRow)
                    << "row " << records[i].R.bottom;
            }
        }
    }
}

// A decoding cut short still ends with an Ending report. That report has less than 100 percent, an
// empty rectangle and no partial bitmap, and the picture is left with no graphic.
TEST(Picture, AFailedDecodingEndsItsProgressWithNothingToShow) {
    for (const wchar_t* file : {L"rows.png", L"photo.jpg"}) {
        SCOPED_TRACE(testing::Message() << file);
        const std::vector<uint8_t> data = ReadFileBytes(Fixture(file));
        TPicture picture;
        std::vector<TProgressInfo> events;
        picture.OnProgress = [&](TPersistent*, const TProgressInfo& Info) { events.push_back(Info); };
        // Two-thirds of the file, for example 600 of 900 bytes, so the decoder starts and then
        // fails partway.
        EXPECT_THROW(picture.LoadFromMemory({data.data(), data.size() * 2 / 3}), EInvalidGraphic);
        ASSERT_LE(2u, events.size());
        EXPECT_EQ(TProgressStage::Starting, events.front().Stage);
        EXPECT_EQ(TProgressStage::Ending, events.back().Stage);
        EXPECT_LT(events.back().PercentDone, 100);
        EXPECT_TRUE(IsRectEmpty(&events.back().R));
        EXPECT_EQ(nullptr, events.back().Partial);
        EXPECT_EQ(nullptr, picture.Graphic());
    }
}

} // namespace
