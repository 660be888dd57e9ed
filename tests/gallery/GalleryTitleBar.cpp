/*
 * Creates a title bar panel on the given form and gives its four background slots the theme's
 * interior background and its four foreground slots the theme's foreground, for the active and
 * inactive states of the bar and its buttons, before parenting it to the form.
 */
#include "GalleryTitleBar.h"

#include "framework/core/ThemeManager.h"
#include "toolkit/TitleBarPanel.h"

void AddGalleryTitleBar(TForm& Form) {
    auto& bar = Form.Create<TTitleBarPanel>();
    const TColor background = ThemeManager().SystemColor().BackGroundInterior();
    const TColor foreground = ThemeManager().SystemColor().ForeGround();
    for (auto slot : {TTitleBarPanel::TSlot::Background, TTitleBarPanel::TSlot::InactiveBackground,
                      TTitleBarPanel::TSlot::ButtonBackground, TTitleBarPanel::TSlot::ButtonInactiveBackground}) {
        bar.SetSlotColor(slot, background);
    }
    for (auto slot : {TTitleBarPanel::TSlot::Foreground, TTitleBarPanel::TSlot::InactiveForeground,
                      TTitleBarPanel::TSlot::ButtonForeground, TTitleBarPanel::TSlot::ButtonInactiveForeground}) {
        bar.SetSlotColor(slot, foreground);
    }
    bar.SetParent(&Form);
}
