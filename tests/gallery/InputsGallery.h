// The gallery's fourth page: check boxes in each state, enabled and disabled, with a picture in
// each layout; a radio group; edit boxes with a hint, a selection, a password and disabled; and
// progress bars at several values, paused, in error and indeterminate.
#pragma once

#include "toolkit/Application.h"
#include "toolkit/Form.h"

TForm& CreateInputsGallery(TApplication& Application);
