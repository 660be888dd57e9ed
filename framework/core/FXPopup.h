// A menu a control opens on a right click; the framework's popup menu implements it.
#pragma once

class FXPopup {
public:
    virtual ~FXPopup() = default;
    // Opens the menu with its top-left corner at a screen point.
    virtual void Popup(int X, int Y) = 0;
};
