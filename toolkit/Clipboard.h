// Plain text on the system clipboard (CF_UNICODETEXT). Both raise EOSError when the clipboard
// stays busy with another program.
#pragma once

#include <string>

// The clipboard's text; empty when it holds none.
std::wstring ClipboardText();
// Replaces the clipboard's contents with Text.
void SetClipboardText(const std::wstring& Text);
