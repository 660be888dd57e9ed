// Measures what the framework's button costs on the screen, for scripts/benchmark-drawing.sh:
// the first paint of a form with 50 buttons (creating them, showing the form and painting every
// window) and one button's repaint (its face into the buffer, then onto its window). Prints the
// median over rounds.
#include "MedianTiming.h"
#include "framework/controls/FXButton.h"
#include "framework/core/ThemeManager.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TComponentPtr<TForm> FormWithButtons(int Count) {
    auto form = MakeComponent<TForm>();
    form->SetBorderStyle(TFormBorderStyle::None);
    form->SetBounds(0, 0, 1000, 400);
    for (int i = 0; i < Count; ++i) {
        auto& button = form->Create<FXButton>();
        button.SetBounds(10 + 150 * (i % 6), 10 + 45 * (i / 6), 140, 35);
        button.SetText(L"Button " + std::to_wstring(i + 1));
        button.SetButtonKind(static_cast<FXButtonKind>(i % 6));
        button.SetParent(form.get());
    }
    return form;
}

void PaintNow(TForm& Form) {
    RedrawWindow(Form.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

} // namespace

int wmain() {
    try {
        auto application = MakeComponent<TApplication>();
        FXThemeManager themes;
        // Kept until the end: freeing a shown form is no part of its first paint.
        std::vector<TComponentPtr<TForm>> shown;
        const double firstPaint = MedianMicroseconds(5, 1, [&shown] {
            shown.push_back(FormWithButtons(50));
            shown.back()->Show();
            PaintNow(*shown.back());
        });
        auto form = FormWithButtons(1);
        form->Show();
        PaintNow(*form);
        auto& button = dynamic_cast<FXButton&>(*form->Controls(0));
        const double repaint = MedianMicroseconds(7, 200, [&] {
            button.Invalidate();
            button.Update();
        });
        std::printf("First paint of a form with 50 buttons: %.1f ms\n", firstPaint / 1000);
        std::printf("One button repaint (face and window): %.1f us\n", repaint);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
