#include "framework/controls/FXPanel.h"
#include "framework/controls/FXTextBox.h"
#include "framework/core/FXForm.h"
#include "framework/core/ThemeManager.h"
#include "toolkit/LayoutReader.h"

#include <gtest/gtest.h>

namespace {

class LayoutThemeTest : public testing::Test {
protected:
    void SetUp() override {
        ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceLight);
        TComponentClasses::Register<FXPanel>(L"FXPanel");
        TComponentClasses::Register<FXTextBox>(L"FXTextBox");
    }
    void TearDown() override { ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto); }
};

// Settings read from a layout hold back every re-theme until the layout is complete: without a
// theme step then, the form keeps the theme's colour, the panel its default surface and the text
// boxes the colour they had before they had a parent.
TEST_F(LayoutThemeTest, AFormReadFromALayoutGivesEveryControlItsColoursWithoutAReTheme) {
    auto form = MakeComponent<FXForm>();
    ReadLayout(*form, R"({ "class": "FXForm",
                           "properties": { "CustomColors": { "Enabled": true, "LightBackGround": "#203040" } },
                           "components": [
                             { "class": "FXTextBox", "name": "Title" },
                             { "class": "FXPanel", "name": "Group", "properties": { "BackgroundColor": "Content" },
                               "components": [ { "class": "FXTextBox", "name": "Option" } ] } ] })",
               L"Themed", {});
    auto content = MakeComponent<FXPanel>();
    content->SetBackgroundColor(FXBackgroundColor::Content);
    const TColor custom = 0x403020;
    auto* title = dynamic_cast<FXTextBox*>(form->FindComponent(L"Title"));
    auto* group = dynamic_cast<FXPanel*>(form->FindComponent(L"Group"));
    auto* option = dynamic_cast<FXTextBox*>(form->FindComponent(L"Option"));
    ASSERT_TRUE(title != nullptr && group != nullptr && option != nullptr);

    EXPECT_EQ(form->Color(), custom);
    EXPECT_EQ(title->Background(), custom) << "the text box takes its parent's background";
    EXPECT_NE(content->Color(), ThemeManager().SystemColor().BackGround());
    EXPECT_EQ(group->Color(), content->Color());
    EXPECT_EQ(option->Background(), content->Color());

    // A control placed in code takes the new parent's background when it gets there.
    auto& late = form->Create<FXTextBox>();
    late.SetParent(group);
    EXPECT_EQ(late.Background(), content->Color());
    late.SetParent(form.get());
    EXPECT_EQ(late.Background(), custom);
}

} // namespace
