/*
 * Builds the inputs page of the gallery as a form whose constructor fills five areas in turn, each
 * adding its caption to the page's label list and placing controls through the page's Place
 * helper. Positions are in 96-DPI units below the title bar; controls placed on a panel take
 * coordinates inside that panel instead. CreateInputsGallery has the application create the form
 * and returns a reference to it.
 */
#include "InputsGallery.h"
#include "GalleryPage.h"

#include "framework/controls/FXCheckBox.h"
#include "framework/controls/FXEdit.h"
#include "framework/controls/FXPanel.h"
#include "framework/controls/FXProgress.h"
#include "framework/controls/FXRadioButton.h"
#include "framework/core/ThemeManager.h"
#include "toolkit/Canvas.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Measures are at 96 DPI: the form scales itself and its controls to the screen.
class TInputsGalleryForm : public TGalleryPage {
public:
    // 500 is the content height, so the form is 532 units tall with the 32-unit title bar; the
    // last row of bars ends at 460 + 20 = 480.
    explicit TInputsGalleryForm(TOwnerArg AOwner) : TGalleryPage(AOwner, L"Inputs gallery", 500) {
        AddCheckBoxStates();
        AddRadioGroup();
        AddCheckBoxLayouts();
        AddEdits();
        AddProgressBars();
    }

private:
    void AddCheckBoxStates() {
        FLabels.push_back({{20, 12}, L"Check boxes: unchecked, checked, grayed; below them disabled"});
        const std::pair<FXCheckBoxState, const wchar_t*> states[] = {{FXCheckBoxState::Unchecked, L"Unchecked"},
                                                                     {FXCheckBoxState::Checked, L"Checked"},
                                                                     {FXCheckBoxState::Grayed, L"Grayed"}};
        // Row 0 is enabled and row 1 disabled; columns start at 20, 170 and 320, and rows at 40
        // and 76.
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 3; ++i) {
                auto& box = Place<FXCheckBox>(20 + 150 * i, 40 + 36 * row, 140, 30);
                // Grayed is allowed on all six boxes, not only on the ones set to Grayed.
                box.SetAllowGrayed(true);
                box.SetState(states[i].first);
                box.SetText(states[i].second);
                box.SetEnabled(row == 0);
            }
        }
    }

    void AddRadioGroup() {
        FLabels.push_back({{520, 12}, L"A radio group on a panel, the last disabled"});
        auto& group = Place<FXPanel>(520, 40, 280, 112);
        group.SetBackgroundColor(FXBackgroundColor::Content);
        const wchar_t* const names[] = {L"For every user", L"Only for me", L"Portable"};
        for (int i = 0; i < 3; ++i) {
            // Coordinates are inside the group panel, so no title bar offset applies; rows at 8,
            // 42 and 76 end by 106, within its 112 height.
            auto& radio = Place<FXRadioButton>(12, 8 + 34 * i, 250, 30, &group);
            radio.SetText(names[i]);
            radio.SetChecked(i == 0);
            radio.SetEnabled(i < 2);
        }
    }

    void AddCheckBoxLayouts() {
        FLabels.push_back({{20, 170}, L"Check boxes with a picture: left, top, right and bottom of the caption"});
        const FXDrawLayout layouts[] = {FXDrawLayout::Left, FXDrawLayout::Top, FXDrawLayout::Right,
                                        FXDrawLayout::Bottom};
        for (int i = 0; i < 4; ++i) {
            // On an interior-coloured panel of its size, which shows where each control ends.
            auto& frame = Place<FXPanel>(20 + 195 * i, 198, 185, 100);
            frame.SetBackgroundColor(FXBackgroundColor::Content);
            // The box fills its frame from 0, 0; frames start at 20, 215, 410 and 605, and the
            // last ends at 790.
            auto& box = Place<FXCheckBox>(0, 0, 185, 100, &frame);
            box.SetText(L"Desktop shortcut");
            // The left and right layouts are shown checked, the top and bottom unchecked.
            box.SetChecked(i % 2 == 0);
            box.Image().SetSelectSegoe(L"\xE8B3");
            box.Image().SetEnabled(true);
            box.SetLayout(layouts[i]);
        }
    }

    void AddEdits() {
        FLabels.push_back({{20, 316}, L"Edit boxes: empty with its hint, a selection, a password, disabled"});
        auto& hinted = Place<FXEdit>(20, 344, 185, 0);
        hinted.SetText(L"");
        hinted.SetTextHint(L"Search the catalogue");
        auto& selected = Place<FXEdit>(215, 344, 185, 0);
        selected.SetText(L"C:\\Program Files\\Quorvane");
        // Counting from zero, position 3 with length 13 selects "Program Files" in the path.
        selected.SetPosition(3);
        selected.SetSelectionLength(13);
        auto& password = Place<FXEdit>(410, 344, 185, 0);
        password.SetText(L"secret");
        // The bullet: Selawik, which stands in for Segoe UI under Wine, has no black circle.
        password.SetPasswordChar(L'\x2022');
        auto& disabled = Place<FXEdit>(605, 344, 185, 0);
        disabled.SetText(L"Not available");
        disabled.SetEnabled(false);
    }

    void AddProgressBars() {
        FLabels.push_back({{20, 396}, L"Progress bars: 0, 30, 60 and 100 %; paused, error and indeterminate"});
        const float values[] = {0, 30, 60, 100};
        for (int i = 0; i < 4; ++i) {
            auto& bar = Place<FXProgress>(20 + 195 * i, 424, 185, 20);
            bar.SetAnimations(false);
            bar.SetValue(values[i]);
        }
        // A second row of three bars, all at 45, shows each kind rather than a value.
        const FXProgressKind kinds[] = {FXProgressKind::Paused, FXProgressKind::Error, FXProgressKind::Intermediate};
        for (int i = 0; i < 3; ++i) {
            auto& bar = Place<FXProgress>(20 + 195 * i, 460, 185, 20);
            bar.SetAnimations(false);
            bar.SetValue(45);
            bar.SetProgressKind(kinds[i]);
        }
    }
};

} // namespace

TForm& CreateInputsGallery(TApplication& Application) {
    return Application.Create<TInputsGalleryForm>();
}
