/*
 * Tests a control that shows a picture. The tests cover where the picture lands for each draw
 * mode, inflation and flip, and the pixels it paints on the plain and the blended path. They also
 * cover when the control counts as opaque, its off-screen cache and canvas, auto-size and inflate,
 * GIF settings reaching an animation, and the picture events it passes on. Helpers build
 * four-colour quadrant bitmaps, paint a control onto white and work out blends over white, so
 * sampled pixels are compared with colours computed by hand. Most tests use a free-standing
 * control; the last one needs a shown form and the message loop.
 */
#include "framework/controls/CImage.h"

#include "support/PixelProbe.h"
#include "support/TestForms.h"
#include "toolkit/Application.h"
#include "toolkit/GifImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The macro sits directly before a wide literal, so the two join into one wide path at compile
// time.
std::wstring Fixture(const wchar_t* Name) {
    return std::wstring(FETCHORA_SOURCE_DIR L"\\tests\\toolkit\\fixtures\\") + Name;
}

// TColor keeps red in the lowest byte and blue in the highest, which is why 0x0000FF is red here
// and GetRValue reads the low byte.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Green = 0x00FF00;
constexpr TColor Yellow = 0x00FFFF;
constexpr TColor White = 0xFFFFFF;

// A picture of Width × Height in four quadrants: red, blue on top, green, yellow below.
std::unique_ptr<TBitmap> Quadrants(int Width, int Height) {
    auto bitmap = std::make_unique<TBitmap>(Width, Height);
    const TColor colours[] = {Red, Blue, Green, Yellow};
    for (int i = 0; i < 4; ++i) {
        // For a 20 × 12 picture, i = 1 gives x = 10, y = 0 and i = 2 gives x = 0, y = 6. Width / 2
        // is floored, so an odd size leaves the last column or row unfilled.
        const int x = (i % 2) * Width / 2;
        const int y = (i / 2) * Height / 2;
        bitmap->Canvas().Brush().SetColor(colours[i]);
        bitmap->Canvas().FillRect({x, y, x + Width / 2, y + Height / 2});
    }
    return bitmap;
}

// Turns a RECT into text so that a failed comparison shows all four edges.
std::string RectText(const RECT& R) {
    return "(" + std::to_string(R.left) + ", " + std::to_string(R.top) + ", " + std::to_string(R.right) + ", " +
           std::to_string(R.bottom) + ")";
}

// Color at Opacity over white.
TColor OverWhite(TColor Color, uint8_t Opacity) {
    // Each channel mixes Value with white in the ratio Opacity : 255 - Opacity and truncates. Red
    // at 128 gives (255·128 + 255·127) / 255 = 255 for red and 255·127 / 255 = 127 for green and
    // blue; at 255 the colour comes back unchanged.
    const auto channel = [Opacity](int Value) { return (Value * Opacity + 255 * (255 - Opacity)) / 255; };
    return MakeColor(channel(GetRValue(Color)), channel(GetGValue(Color)), channel(GetBValue(Color)));
}

// Paints Image onto a white bitmap of its size.
std::unique_ptr<TBitmap> Painted(CImage& Image) {
    // The target starts white, so any part the picture leaves uncovered or only partly covers
    // reads against white, as OverWhite assumes.
    auto target = std::make_unique<TBitmap>(Image.Width(), Image.Height());
    FillBitmap(*target, White);
    Image.Paint(target->Canvas());
    return target;
}

// Each case checks the number of target rectangles and the first one. A 200 × 100 picture centred
// to fit in 100 × 100 scales to (0, 25, 100, 75), and inflation 5 moves each edge out to (-5, 20,
// 105, 80). A flip swaps the two edges of its axis, so FlipX gives (100, 25, 0, 75).
TEST(CImage, TargetRectanglesGrowByTheInflationAndSwapEdgesForFlips) {
    struct Case {
        SIZE Picture; // 0 × 0: no picture
        SIZE Control;
        TDrawMode Mode;
        int Inflation;
        bool FlipX;
        bool FlipY;
        size_t Count;
        RECT First;
    };
    // Tiling 40 × 40 over 100 × 50 takes three columns and two rows, six tiles, the first inflated
    // by 1 to (-1, -1, 41, 41). With no picture the whole client area is the target, and inflation
    // -10 shrinks 100 × 60 to (10, 10, 90, 50).
    const Case cases[] = {
        {{200, 100}, {100, 100}, TDrawMode::CenterFit, 5, false, false, 1, {-5, 20, 105, 80}},
        {{200, 100}, {100, 100}, TDrawMode::CenterFit, 0, true, false, 1, {100, 25, 0, 75}},
        {{200, 100}, {100, 100}, TDrawMode::Fill, 0, false, true, 1, {0, 100, 200, 0}},
        {{51, 51}, {100, 100}, TDrawMode::Center, 2, true, true, 1, {77, 77, 23, 23}},
        {{40, 40}, {100, 50}, TDrawMode::Tile, 1, false, false, 6, {-1, -1, 41, 41}},
        {{0, 0}, {100, 60}, TDrawMode::CenterFit, 0, false, false, 1, {0, 0, 100, 60}},
        {{0, 0}, {100, 60}, TDrawMode::Stretch, -10, false, false, 1, {10, 10, 90, 50}},
    };
    for (const Case& c : cases) {
        CImage image;
        image.SetBounds(0, 0, c.Control.cx, c.Control.cy);
        // A zero width leaves the picture empty, the case in which the client rectangle itself
        // becomes the target.
        if (c.Picture.cx > 0) {
            image.Picture().SetGraphic(std::make_unique<TBitmap>(c.Picture.cx, c.Picture.cy));
        }
        image.SetDrawMode(c.Mode);
        image.SetInflationValue(c.Inflation);
        image.SetFlipX(c.FlipX);
        image.SetFlipY(c.FlipY);
        const std::vector<RECT> rects = image.TargetRects();
        const std::string where = "mode " + std::to_string(static_cast<int>(c.Mode)) + ", picture " +
                                  std::to_string(c.Picture.cx) + ", inflation " + std::to_string(c.Inflation);
        // ASSERT ends the test on a wrong count, so front() is never reached on an empty vector.
        ASSERT_EQ(rects.size(), c.Count) << where;
        EXPECT_EQ(RectText(rects.front()), RectText(c.First)) << where;
    }
}

// Stretching the 20 × 12 quadrant picture over 100 × 60 makes each quadrant 50 × 30, so (20, 12)
// falls in the top-left quadrant and (80, 48) in the bottom-right. Flipping across swaps left and
// right quadrants; flipping upright swaps top and bottom.
TEST(CImage, FlipsMirrorThePictureInItsRectangle) {
    struct Case {
        bool FlipX;
        bool FlipY;
        TColor TopLeft;
        TColor BottomRight;
    };
    const Case cases[] = {
        {false, false, Red, Yellow},
        {true, false, Blue, Green},
        {false, true, Green, Blue},
        {true, true, Yellow, Red},
    };
    // The blended path (GIF settings on) takes a picture with alpha or an opacity below 255.
    struct Path {
        const char* Name;
        bool Blended;
        bool Alpha;
        uint8_t Opacity;
    };
    // Every flip case runs on the plain draw, on the blended path with a per-pixel alpha bitmap,
    // and on the blended path at opacity 128. At 255, OverWhite returns the colour unchanged.
    const Path paths[] = {
        {"drawn", false, false, 255},
        {"blended with alpha", true, true, 255},
        {"blended at half opacity", true, false, 128},
    };
    for (const Path& path : paths) {
        for (const Case& c : cases) {
            CImage image;
            image.SetBounds(0, 0, 100, 60);
            image.SetDrawMode(TDrawMode::Stretch);
            auto picture = Quadrants(20, 12);
            if (path.Alpha) {
                // A 32-bit bitmap with defined alpha is what makes the second path count as having
                // alpha, even at full opacity.
                picture->SetPixelFormat(TPixelFormat::pf32bit);
                picture->SetAlphaFormat(TAlphaFormat::afDefined);
            }
            image.Picture().SetGraphic(std::move(picture));
            image.GifSettings().SetEnable(path.Blended);
            image.SetOpacity(path.Opacity);
            image.SetFlipX(c.FlipX);
            image.SetFlipY(c.FlipY);
            const auto target = Painted(image);
            const std::string name =
                std::string(path.Name) + (c.FlipX ? ", across" : "") + (c.FlipY ? ", upright" : "");
            // A tolerance of 3 per channel absorbs rounding in the blend.
            EXPECT_PRED3(ColorNear, PixelAt(*target, 20, 12), OverWhite(c.TopLeft, path.Opacity), 3) << name;
            EXPECT_PRED3(ColorNear, PixelAt(*target, 80, 48), OverWhite(c.BottomRight, path.Opacity), 3) << name;
        }
    }
}

// A 10 × 10 red picture stretched into 60 × 60 shrunk by 10 on each side covers (10, 10)–(50, 50),
// so (5, 5) stays white. At opacity 128 the centre expects red 255 with green and blue 127, as
// OverWhite would give.
TEST(CImage, DrawsAtItsOpacityInsideTheInflatedRectangle) {
    CImage image;
    image.SetBounds(0, 0, 60, 60);
    image.SetDrawMode(TDrawMode::Stretch);
    auto red = std::make_unique<TBitmap>(10, 10);
    FillBitmap(*red, Red);
    image.Picture().SetGraphic(std::move(red));
    image.SetInflationValue(-10);
    image.SetOpacity(128);
    const auto target = Painted(image);
    EXPECT_EQ(PixelAt(*target, 5, 5), White) << "outside the shrunken rectangle";
    EXPECT_PRED3(ColorNear, PixelAt(*target, 30, 30), MakeColor(255, 127, 127), 3);
}

TEST(CImage, AnOpaqueImageCoversWhatLiesBeneath) {
    CImage image;
    image.SetBounds(0, 0, 100, 100);
    image.Picture().SetGraphic(std::make_unique<TBitmap>(200, 100));
    // The control is 100 × 100 and its 200 × 100 picture scales to 100 × 50 in the default mode.
    EXPECT_FALSE(image.Opaque()) << "centred to fit, the picture leaves bands free";
    image.SetDrawMode(TDrawMode::Stretch);
    image.Picture().SetGraphic(std::make_unique<TBitmap>(200, 100));
    EXPECT_TRUE(image.Opaque());
    // A transparent graphic stops the control from counting as opaque; turning Transparent off
    // afterwards makes it count again.
    image.SetTransparentGraphic(true);
    EXPECT_FALSE(image.Opaque());
    image.SetTransparent(false);
    EXPECT_TRUE(image.Opaque()) << "a non-transparent image paints behind its picture";
}

TEST(CImage, TheCacheFollowsTheControlAndGetsTheSameDrawing) {
    CImage image;
    image.SetDrawMode(TDrawMode::Stretch);
    image.Picture().SetGraphic(Quadrants(20, 20));
    image.SetDrawCache(true);
    ASSERT_NE(image.Cache(), nullptr);
    // Before any SetBounds the cache is already 150 wide; after that it takes on each new size of
    // the control.
    EXPECT_EQ(image.Cache()->Width(), 150);
    image.SetBounds(0, 0, 80, 40);
    EXPECT_EQ(image.Cache()->Width(), 80);
    EXPECT_EQ(image.Cache()->Height(), 40);
    Painted(image);
    // After a paint, (70, 35) in the 80 × 40 cache lies in the stretched bottom-right quadrant,
    // yellow.
    EXPECT_PRED3(ColorNear, image.CachedCanvas().Pixel(70, 35), Yellow, 2);

    image.SetDrawCache(false);
    EXPECT_EQ(image.Cache(), nullptr);
    // The cast holds because Quadrants put a TBitmap into the picture.
    EXPECT_EQ(&image.CachedCanvas(), &static_cast<TBitmap*>(image.Picture().Graphic())->Canvas())
        << "without a cache, the picture's own canvas";
}

TEST(CImage, TheCanvasIsThatOfABitmapPictureOnly) {
    CImage image;
    image.SetBounds(0, 0, 30, 20);
    // Asking for the canvas of an empty picture gives it a bitmap the size of the control, 30 ×
    // 20; later calls return that same canvas.
    TCanvas& canvas = image.Canvas();
    ASSERT_NE(dynamic_cast<TBitmap*>(image.Picture().Graphic()), nullptr) << "an empty picture gets a bitmap";
    EXPECT_EQ(image.Picture().Width(), 30);
    EXPECT_EQ(image.Picture().Height(), 20);
    EXPECT_EQ(&canvas, &image.Canvas());

    // Once a PNG is loaded the graphic is no longer a bitmap, and the test expects both canvas
    // getters to throw.
    image.Picture().LoadFromFile(Fixture(L"rgb.png"));
    EXPECT_THROW(image.Canvas(), EInvalidOperation);
    EXPECT_THROW(image.CachedCanvas(), EInvalidOperation);
}

TEST(CImage, AutoSizeTakesThePictureSizeAndInflateMovesEachEdge) {
    CImage image;
    image.SetBounds(10, 20, 100, 50);
    // Inflate takes its amounts in the order top, right, bottom, left: (10, 20, 110, 70) grows by
    // 1 at the top, 2 on the right, 3 at the bottom and 4 on the left to (6, 19, 112, 73).
    image.Inflate(1, 2, 3, 4);
    EXPECT_EQ(RectText(image.BoundsRect()), RectText({6, 19, 112, 73}));
    image.SetAutoSize(true);
    // With AutoSize on, the top-left corner stays at (6, 19) and the size becomes the picture's 40
    // × 30.
    image.Picture().SetGraphic(std::make_unique<TBitmap>(40, 30));
    EXPECT_EQ(RectText(image.BoundsRect()), RectText({6, 19, 46, 49}));
    image.Picture().SetGraphic(nullptr);
    EXPECT_EQ(RectText(image.BoundsRect()), RectText({6, 19, 46, 49})) << "an empty picture keeps the size";
}

TEST(CImage, GifSettingsReachTheAnimation) {
    CImage image;
    image.Picture().LoadFromFile(Fixture(L"anim.gif"));
    auto* gif = dynamic_cast<TGifImage*>(image.Picture().Graphic());
    ASSERT_NE(gif, nullptr);
    EXPECT_FALSE(gif->Animate()) << "a GIF does not animate unless enabled";
    EXPECT_TRUE(gif->LoopForever());

    // The settings reach the TGifImage already loaded: enabling them starts the animation and the
    // speed is passed on.
    image.GifSettings().SetAnimationSpeed(200);
    image.GifSettings().SetEnable(true);
    EXPECT_TRUE(gif->Animate());
    EXPECT_EQ(gif->AnimationSpeed(), 200);

    // A standalone CImageGif with no owner, used only as the source of values to assign.
    CImageGif other(nullptr);
    other.SetAnimationSpeed(50);
    // After the assignment the image reports other's speed, and the GIF follows both that speed
    // and other's animation being off.
    image.SetGifSettings(&other);
    EXPECT_FALSE(gif->Animate()) << "the assigned settings replace the held ones";
    EXPECT_EQ(gif->AnimationSpeed(), 50);
    EXPECT_EQ(image.GifSettings().AnimationSpeed(), 50);
}

// The image raises its picture's progress and find-class events with itself as sender.
TEST(CImage, PassesThePicturesEventsOnWithItselfAsTheSender) {
    CImage image;
    std::vector<TProgressStage> stages;
    image.SetOnProgress([&](TPersistent* Sender, const TProgressInfo& Info) {
        EXPECT_EQ(&image, Sender);
        stages.push_back(Info.Stage);
    });
    std::wstring asked;
    image.SetOnFindGraphicClass([&](TPersistent* Sender, const TFindGraphicClassContext& Context, TGraphicClass&) {
        EXPECT_EQ(&image, Sender);
        asked = Context.FileName;
    });
    image.Picture().LoadFromFile(Fixture(L"anim.gif"));
    // Loading the GIF reports five progress stages.
    EXPECT_EQ(5u, stages.size());
    // The PPM file is rejected with EInvalidGraphic, but only after FindGraphicClass has been
    // asked about its file name.
    EXPECT_THROW(image.Picture().LoadFromFile(Fixture(L"pixels.ppm")), EInvalidGraphic);
    EXPECT_EQ(Fixture(L"pixels.ppm"), asked);
}

// The cache gets every paint, so it shows what the image painted while the picture was read.
TEST(CImage, IncrementalDisplayPaintsThePartDecodedSoFar) {
    auto form = MakeBorderlessForm(100, 100, 80, 40);
    form->Show();
    for (const bool incremental : {false, true}) {
        SCOPED_TRACE(incremental ? "incremental" : "at the end");
        auto& image = form->Create<CImage>();
        image.SetParent(form.get());
        // The two rounds place their images side by side, so the second does not cover the first,
        // which stays on the form.
        image.SetBounds(incremental ? 40 : 0, 0, 32, 24);
        image.SetDrawMode(TDrawMode::Normal);
        image.SetDrawCache(true);
        image.SetIncrementalDisplay(incremental);
        int running = 0;
        image.SetOnProgress([&](TPersistent*, const TProgressInfo& Info) {
            if (Info.Stage != TProgressStage::Running) {
                return;
            }
            ++running;
            // Row y of the picture is red 10 * y + 10; below what is decoded, nothing was painted.
            const int last = Info.R.bottom - 1;
            // Row 5, for example, expects red 60 when drawn incrementally; without incremental
            // display the cache is still unpainted there, and 0 is expected.
            const TColor expected = incremental ? MakeColor(10 * last + 10, 0, 0) : 0;
            EXPECT_PRED3(ColorNear, PixelAt(*image.Cache(), 1, last), expected, 2) << "row " << last;
        });
        image.Picture().LoadFromFile(Fixture(L"rows.png"));
        // rows.png reports one Running stage per row, twenty in all; afterwards row 19 holds red
        // 200.
        EXPECT_EQ(20, running);
        EXPECT_PRED3(ColorNear, PixelAt(*image.Cache(), 1, 19), MakeColor(200, 0, 0), 2);

        // A picture that breaks off part way: what was shown of it gives way to the old one.
        const std::vector<uint8_t> photo = ReadFileBytes(Fixture(L"photo.jpg"));
        // during starts as the old colour, so a load that reports no Running stage reads as having
        // shown nothing new.
        TColor during = MakeColor(200, 0, 0);
        image.SetOnProgress([&](TPersistent*, const TProgressInfo& Info) {
            if (Info.Stage == TProgressStage::Running) {
                during = PixelAt(*image.Cache(), 1, 19);
            }
        });
        // Only the first two thirds of the JPEG bytes are given, so decoding stops part way and
        // the load throws.
        EXPECT_THROW(image.Picture().LoadFromMemory({photo.data(), photo.size() * 2 / 3}), EInvalidGraphic);
        EXPECT_EQ(incremental, !ColorNear(during, MakeColor(200, 0, 0), 2)) << ColorText(during);
        // Processing messages lets the pending repaint run, which puts the old rows picture back
        // into the cache.
        Application().ProcessMessages();
        EXPECT_PRED3(ColorNear, PixelAt(*image.Cache(), 1, 19), MakeColor(200, 0, 0), 2);
    }
}

} // namespace
