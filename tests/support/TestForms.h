// The forms that the controls' tests draw on: a borderless form, so its client area is the
// window and a control's pixels land where the test expects them, and one control on it.
#pragma once

#include "toolkit/Form.h"

// A borderless form at the bounds given, not shown yet.
TComponentPtr<TForm> MakeBorderlessForm(int Left, int Top, int Width, int Height);

// A control of type T that Form makes, owns and holds.
template <typename T> T& PlaceControl(TForm& Form) {
    T& control = Form.Create<T>();
    control.SetParent(&Form);
    return control;
}
