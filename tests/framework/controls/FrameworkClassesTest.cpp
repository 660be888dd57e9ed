/*
 * Checks that every class listed can be made from a layout by its class name. It builds one layout
 * naming each class, reads it into a form, looks each component up by name and compares its
 * ClassName.
 */
#include "framework/controls/FrameworkClasses.h"

#include "support/TestForms.h"
#include "toolkit/LayoutReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FrameworkClassesTest, ALayoutMakesEveryControlByItsClassName) {
    // Registering again, as a second start of the registration would, changes nothing.
    RegisterFrameworkClasses();
    const auto form = MakeBorderlessForm(0, 0, 400, 300);
    const wchar_t* const classes[] = {L"CImage",        L"CPanel",      L"FXButton",    L"FXCheckBox",
                                      L"FXEdit",        L"FXIconView",  L"FXPanel",     L"FXProgress",
                                      L"FXRadioButton", L"FXScrollBox", L"FXScrollbar", L"FXTextBox"};
    std::string components;
    for (const wchar_t* name : classes) {
        // Widens each wchar_t to char one at a time, which keeps the text only because every name
        // listed is ASCII.
        const std::string ascii(name, name + wcslen(name));
        components += (components.empty() ? "" : ", ") + std::string(R"({ "class": ")") + ascii + R"(", "name": "A)" +
                      ascii + R"(" })";
    }
    // Each component is named "A" plus its class so that FindComponent below can reach it.
    ReadLayout(*form, R"({ "class": "TForm", "components": [ )" + components + " ] }", L"Every class", {});
    for (const wchar_t* name : classes) {
        const TComponent* made = form->FindComponent(std::wstring(L"A") + name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->ClassName(), name);
    }
}

} // namespace
