/*
 * Checks single path components against Windows' naming rules with plain character tests and no
 * file-system call, so the answer does not depend on the volume. Device names are compared in
 * ASCII case only. FileNameProblem runs its tests in a fixed order, and each name gets the clause
 * of the first test it fails.
 */
#include "sysutil/FileNameRules.h"

#include <array>

namespace {

wchar_t AsciiUpper(wchar_t C) noexcept {
    return (C >= L'a' && C <= L'z') ? static_cast<wchar_t>(C - L'a' + L'A') : C;
}

// Device names are matched in ASCII letter case only: "\u0131" (dotless i) is no "I".
bool EqualsIgnoringAsciiCase(std::wstring_view A, std::wstring_view B) noexcept {
    if (A.size() != B.size()) {
        return false;
    }
    for (size_t i = 0; i < A.size(); ++i) {
        if (AsciiUpper(A[i]) != AsciiUpper(B[i])) {
            return false;
        }
    }
    return true;
}

// 0 is not among them, so COM0 and LPT0 pass as ordinary names.
bool IsDeviceDigit(wchar_t C) noexcept {
    return (C >= L'1' && C <= L'9') || C == L'\u00B9' || C == L'\u00B2' || C == L'\u00B3';
}

} // namespace

bool IsReservedDeviceName(std::wstring_view Name) noexcept {
    // Without a dot, find gives npos and the whole name is the base. With one, "con .log" gives
    // "con ", and trimming its blank leaves a match for CON.
    std::wstring_view base = Name.substr(0, Name.find(L'.'));
    while (!base.empty() && base.back() == L' ') {
        base.remove_suffix(1);
    }
    static constexpr std::array<std::wstring_view, 6> plain = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const std::wstring_view device : plain) {
        if (EqualsIgnoringAsciiCase(base, device)) {
            return true;
        }
    }
    // Exactly four characters: COM1 matches, COM10 does not.
    return base.size() == 4 &&
           (EqualsIgnoringAsciiCase(base.substr(0, 3), L"COM") || EqualsIgnoringAsciiCase(base.substr(0, 3), L"LPT")) &&
           IsDeviceDigit(base[3]);
}

bool IsControlCharacter(wchar_t C) noexcept {
    return C < 0x20 || C == 0x7F;
}

bool IsForbiddenNameCharacter(wchar_t C) noexcept {
    return IsControlCharacter(C) || std::wstring_view(L"<>:\"/\\|?*").find(C) != std::wstring_view::npos;
}

std::wstring FileNameProblem(std::wstring_view Name) {
    if (Name.empty()) {
        return L"is empty";
    }
    for (const wchar_t c : Name) {
        // Tested before the forbidden set, which includes control characters too, so they get
        // their own clause rather than being quoted into the message.
        if (IsControlCharacter(c)) {
            return L"contains a control character";
        }
        if (IsForbiddenNameCharacter(c)) {
            return std::wstring(L"contains the character '") + c + L"', which a file name cannot hold";
        }
    }
    // Checked before the trailing-dot rule, which both names would also fail.
    if (Name == L"." || Name == L"..") {
        return L"is a relative path component, which could lead to another folder";
    }
    if (Name.back() == L'.' || Name.back() == L' ') {
        return L"ends in a dot or blank, which Windows would drop";
    }
    if (Name.size() > MaxFileNameLength) {
        return L"is longer than " + std::to_wstring(MaxFileNameLength) + L" characters";
    }
    if (IsReservedDeviceName(Name)) {
        return L"is a reserved device name";
    }
    return {};
}
