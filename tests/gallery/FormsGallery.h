// The gallery's third page, a framework form: the tooltip of the theme in force open over a
// control with a hint, and a second framework form under its smoke overlay.
#pragma once

#include "toolkit/Application.h"
#include "toolkit/Form.h"

TForm& CreateFormsGallery(TApplication& Application);
