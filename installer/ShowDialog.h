// The installer's one routine for every message and question.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// Button sets as masks of button kinds (bit 0 Yes, bit 1 No, bit 2 OK).
using TDialogButtons = uint16_t;
constexpr TDialogButtons DialogYesNo = 3;
constexpr TDialogButtons DialogOK = 4;

// Modal results the installer compares with.
constexpr int DialogResultOK = 1;
constexpr int DialogResultYes = 6;
constexpr int DialogResultNo = 7;

int ShowDialog(const std::wstring& Title, const std::wstring& Text, TDialogButtons Buttons);

// The message seam's handler while the installer runs unattended: nobody may be there to
// answer a window, so a message becomes a console line and a question is answered No, so
// that nothing happens that a person was asked to allow.
int UnattendedMessage(const std::wstring& Title, const std::wstring& Text, UINT Flags);
