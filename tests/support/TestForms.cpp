#include "TestForms.h"

// Ownership passes to the caller; the form is neither shown nor given a parent here.
TComponentPtr<TForm> MakeBorderlessForm(int Left, int Top, int Width, int Height) {
    TComponentPtr<TForm> form = MakeComponent<TForm>();
    form->SetBorderStyle(TFormBorderStyle::None);
    form->SetBounds(Left, Top, Width, Height);
    return form;
}
