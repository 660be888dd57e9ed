/*
 * Tests reading a stored JSON layout into a form: building the component tree, setting properties
 * of each kind, resolving references and event handlers, calling Loaded, and reporting bad input.
 * TPictureControl adds the picture, reference, binary and logging properties the toolkit's
 * controls lack. The fixture registers that class by name and offers two handlers by name.
 * ReadFailure reads a layout that should fail and checks that nothing made from it survives.
 */
#include "toolkit/LayoutReader.h"
#include "toolkit/Form.h"
#include "toolkit/Picture.h"
#include "toolkit/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A windowless control with the property kinds the toolkit's own controls lack: a picture, a
// reference to another component and bytes of its own.
class TPictureControl : public TControl {
public:
    using TControl::TControl;

    // The table extends TControl's, so inherited properties such as Align stay reachable, and the
    // function-local static is built once. Picture has no setter, so the existing object is filled
    // through its own properties. Zoom and Angle read back as 0 and only log when set, which
    // records the order in which they are set.
    static const TPropertyTable& StaticProperties() {
        static const TPropertyTable Table =
            TPropertyTableBuilder<TPictureControl>(L"TPictureControl", &TControl::StaticProperties())
                .Object(
                    L"Picture", [](const TPictureControl& C) { return const_cast<TPicture*>(&C.Picture); }, nullptr)
                .Object(
                    L"Buddy", [](const TPictureControl& C) { return C.Buddy.Get(); },
                    [](TPictureControl& C, TWinControl* Value) { C.Buddy.Set(Value); })
                .Binary(
                    L"Data", [](const TPictureControl& C) { return C.Data; },
                    [](TPictureControl& C, const std::vector<uint8_t>& Value) { C.Data = Value; })
                .Integer(
                    L"Zoom", [](const TPictureControl&) { return 0; },
                    [](TPictureControl& C, int Value) { C.Log.push_back(L"zoom " + std::to_wstring(Value)); })
                .Integer(
                    L"Angle", [](const TPictureControl&) { return 0; },
                    [](TPictureControl& C, int Value) { C.Log.push_back(L"angle " + std::to_wstring(Value)); })
                .Build();
        return Table;
    }
    // Makes a TPictureControl report this table instead of TControl's.
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    TPicture Picture;
    // Empties itself when the referenced component is freed, as the end of the first test shows.
    TComponentRef<TWinControl> Buddy{*this};
    std::vector<uint8_t> Data;
    std::vector<std::wstring> Log;

protected:
    // Logs the picture width and the buddy's name at the moment loading ends, so the log shows
    // whether both were set before Loaded ran.
    void Loaded() override {
        TControl::Loaded();
        Log.push_back(L"loaded, picture " + std::to_wstring(Picture.Width()) + L" wide, buddy " +
                      (Buddy.Get() != nullptr ? Buddy.Get()->Name() : L"none"));
    }
};

class LayoutReaderTest : public testing::Test {
protected:
    // Registered once for the suite so a layout can name the class.
    static void SetUpTestSuite() { TComponentClasses::Register<TPictureControl>(L"TPictureControl"); }
    void SetUp() override {
        // Layout event properties refer to these names; each handler writes to FLog.
        FHandlers.Add(L"SampleShow", TNotifyEvent([this](TPersistent*) { FLog.push_back(L"show"); }));
        FHandlers.Add(L"LogoClick", TNotifyEvent([this](TPersistent* Sender) {
                          FLog.push_back(L"click " + static_cast<TComponent*>(Sender)->Name());
                      }));
    }
    // Uses a fresh form per call, read under the name Broken. If nothing throws, the returned text
    // contains none of the expected fragments, so the caller's check fails.
    std::wstring ReadFailure(const std::string& Json) {
        auto form = MakeComponent<TForm>();
        try {
            ReadLayout(*form, Json, L"Broken", FHandlers);
        } catch (const ELayoutError& error) {
            EXPECT_EQ(form->ComponentCount(), 0) << "what was made of the layout is freed";
            return error.Message();
        }
        return L"(read without error)";
    }

    TEventHandlers FHandlers;
    std::vector<std::wstring> FLog;
};

TEST_F(LayoutReaderTest, AStoredFormComesBackWithItsTreePictureReferencesAndEvents) {
    auto form = MakeComponent<TForm>();
    form->SetName(L"Sample");
    // Reads the layout from the program's resources under that name.
    ReadLayoutResource(*form, L"TESTLAYOUT", FHandlers);

    EXPECT_EQ(form->Caption(), L"Stored layout \u2013 sample");
    EXPECT_EQ(form->Color(), 0xF3F3F3u);
    EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::None);
    // Page, Logo and Tick are all owned by the form, though Logo sits inside Page.
    ASSERT_EQ(form->ComponentCount(), 3);
    auto* page = dynamic_cast<TWinControl*>(form->FindComponent(L"Page"));
    auto* logo = dynamic_cast<TPictureControl*>(form->FindComponent(L"Logo"));
    auto* tick = dynamic_cast<TTimer*>(form->FindComponent(L"Tick"));
    ASSERT_TRUE(page != nullptr && logo != nullptr && tick != nullptr);
    EXPECT_EQ(page->Parent(), form.get());
    EXPECT_EQ(logo->Parent(), page) << "nesting gives the parent";
    EXPECT_EQ(logo->Owner(), form.get()) << "the form owns everything";
    EXPECT_EQ(tick->Interval(), 250u);
    EXPECT_FALSE(tick->Enabled());

    // Aligned once loading ended: the client area less the margins.
    EXPECT_EQ((std::vector<int>{page->Left(), page->Top(), page->Width(), page->Height()}),
              (std::vector<int>{8, 8, 384, 284}));
    EXPECT_EQ(page->Margins().Bottom(), 8);
    // Logo keeps its stored, unaligned place inside Page.
    EXPECT_EQ((std::vector<int>{logo->Left(), logo->Top(), logo->Width(), logo->Height()}),
              (std::vector<int>{10, 12, 64, 64}));
    EXPECT_EQ(logo->Cursor(), TCursor::Hand);
    EXPECT_EQ(logo->Hint(), L"The logo");
    EXPECT_EQ(logo->Picture.ResourceName(), L"TESTPICTURE");
    EXPECT_GT(logo->Picture.Width(), 0);
    EXPECT_EQ(logo->Data, (std::vector<uint8_t>{0x00, 0x01, 0x02, 0xFF}));
    // Loaded ran once, after every property and reference was in place.
    EXPECT_EQ(logo->Log, (std::vector<std::wstring>{L"loaded, picture " + std::to_wstring(logo->Picture.Width()) +
                                                    L" wide, buddy Page"}));
    EXPECT_FALSE(form->Loading() || page->Loading() || logo->Loading());

    // The events are bound to the form's handlers.
    logo->Click();
    form->Show();
    EXPECT_EQ(FLog, (std::vector<std::wstring>{L"click Logo", L"show"}));
    // And the properties read back by name the way they were stored.
    EXPECT_EQ(logo->GetProperty(L"Buddy"), TPropertyValue::Object(page));
    EXPECT_EQ(page->GetProperty(L"Align"), TPropertyValue::Enum(static_cast<int>(TAlign::Client)));

    // A reference resolved by name lets go of its component when that is freed.
    page->Free();
    EXPECT_EQ(logo->Buddy.Get(), nullptr);
}

TEST_F(LayoutReaderTest, ABadLayoutFailsWithAMessageThatNamesWhatIsWrong) {
    struct TCase {
        const char* Json;
        const wchar_t* Expected;
    };
    // A message need only contain its fragment. The fragments show that errors name the class or
    // property at fault, and a component's path such as (Page) or (TForm.Align).
    const TCase cases[] = {
        {R"({"class":"TForm","components":[{"class":"TFancyButton","name":"Next"}]})",
         L"the class TFancyButton is unknown"},
        {R"({"class":"TForm","components":[{"class":"TControl","properties":{"Anchors":5}}]})",
         L"a set is a list of member names"},
        {R"({"class":"TForm","components":[{"class":"TControl","properties":{"Anchors":["akLeft","akMiddle"]}}]})",
         L"\"akMiddle\" is not one of its members"},
        {R"({"class":"TForm","components":[{"class":"TWinControl","name":"Page","properties":{"Colour":5}}]})",
         L"(Page): the property Colour does not exist on TWinControl"},
        {R"({"class":"TForm","properties":{"Margins":{"Middle":1}}})",
         L"the property Middle does not exist on TMargins"},
        {R"({"class":"TForm","properties":{"Align":"Centre"}})", L"(TForm.Align): \"Centre\" is not one of its values"},
        {R"({"class":"TForm","properties":{"Width":"wide"}})", L"(TForm.Width): the value is not a whole number"},
        {R"({"class":"TForm","properties":{"OnShow":"Missing"}})", L"the handler Missing is not offered by the form"},
        {R"({"class":"TForm","properties":{"Color":"#12345"}})", L"A colour is a number"},
        {R"({"class":"TButton"})", L"it is made for a TButton, not for a TForm"},
        {R"({"class":"TForm","components":[{"class":"TPictureControl","properties":{"Buddy":"Nobody"}}]})",
         L"there is no component named Nobody"},
        {R"({"class":"TForm","components":[{"class":"TPictureControl","properties":{"Data":"AAE"}}]})",
         L"not a multiple of 4"},
        {R"({"class":"TForm","components":[{"class":"TPictureControl","properties":{"Picture":{"ResourceName":"NOPE"}}}]})",
         L"NOPE"},
        {R"({"class":"TForm",)", L"The stored layout Broken is not valid JSON."},
    };
    for (const TCase& c : cases) {
        const std::wstring message = ReadFailure(c.Json);
        EXPECT_NE(message.find(c.Expected), std::wstring::npos) << c.Json << "\n" << message;
    }
    // A failure deep in an unnamed child still names the layout, Broken.
    EXPECT_NE(ReadFailure(R"({"class":"TForm","components":[{"class":"TWinControl","properties":{"Left":"x"}}]})")
                  .find(L"Broken"),
              std::wstring::npos)
        << "the layout is named";
}

TEST_F(LayoutReaderTest, PropertiesAreSetInTheOrderTheLayoutGivesThem) {
    auto form = MakeComponent<TForm>();
    // Zoom comes before Angle in the JSON and Loaded comes last. With no picture and no buddy, the
    // Loaded line reads 0 wide and none.
    ReadLayout(*form, R"({"class":"TForm","components":[{"class":"TPictureControl","name":"Dial",
                   "properties":{"Zoom":2,"Angle":90}}]})",
               L"Ordered", FHandlers);
    const auto* dial = dynamic_cast<const TPictureControl*>(form->FindComponent(L"Dial"));
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->Log, (std::vector<std::wstring>{L"zoom 2", L"angle 90", L"loaded, picture 0 wide, buddy none"}));
}

TEST_F(LayoutReaderTest, AMissingLayoutResourceIsNamed) {
    auto form = MakeComponent<TForm>();
    try {
        // FAIL runs only if reading returns instead of throwing.
        ReadLayoutResource(*form, L"NOSUCHLAYOUT", FHandlers);
        FAIL() << "read a missing layout";
    } catch (const ELayoutError& error) {
        EXPECT_EQ(error.Message(), L"The stored layout NOSUCHLAYOUT is missing from the program.");
    }
}

} // namespace
