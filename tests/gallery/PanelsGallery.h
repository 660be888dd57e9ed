// The gallery's second page: panels with the accent line, the picture component in several
// draw modes, text boxes, a scroll box and icon views, as the framework's controls draw them.
#pragma once

#include "toolkit/Application.h"
#include "toolkit/Form.h"

TForm& CreatePanelsGallery(TApplication& Application);
