/*
 * Implements TWinRegistry, which runs each registry request in three steps. ParseKeyLocation turns
 * a location such as "HKCU\Software\Vendor" into a hive, stored in FHive, and a path. OpenAccessor
 * then replaces FRegistry with a TRegistryAccessor opened on that path, using the mask from
 * AccessMask. Finally Guarded runs the request and turns any exception into the thread's last
 * error and a report. Depending on FErrorKind, ReportError calls FOnError, throws EOSError or only
 * records FLastError, and the request returns a neutral value such as false or empty text. Each
 * request overwrites the hive and accessor left by the previous one.
 */
#include "sysutil/WinRegistry.h"

#include "sysutil/Exceptions.h"
#include "sysutil/RegistryAccessor.h"
#include "sysutil/Seams.h"

#include <cstring>
#include <new>
#include <optional>

namespace {

// One hive together with up to three names it may be written with.
struct THiveRow {
    HKEY Hive;
    const wchar_t* Names[3]; // null where a row has fewer names
};

// In lookup order; the first name of a row is the hive's own.
const THiveRow KHiveTable[] = {
    {HKEY_CLASSES_ROOT, {L"HKEY_CLASSES_ROOT", L"HKCR", L"HKEY_CLASSES"}},
    {HKEY_CURRENT_USER, {L"HKEY_CURRENT_USER", L"HKCU", L"HKEY_USER"}},
    {HKEY_LOCAL_MACHINE, {L"HKEY_LOCAL_MACHINE", L"HKLM", L"HKEY_MACHINE"}},
    {HKEY_USERS, {L"HKEY_USERS", L"HKU", nullptr}},
    {HKEY_CURRENT_CONFIG, {L"HKEY_CURRENT_CONFIG", L"HKCC", L"HKEY_CONFIG"}},
    {HKEY_PERFORMANCE_DATA, {L"HKEY_PERFORMANCE_DATA", L"HKPD", nullptr}},
    {HKEY_DYN_DATA, {L"HKEY_DYN_DATA", L"HKEY_DD", nullptr}},
};

// Hive names are plain ASCII; a locale's case rules must not turn other letters into them.
std::wstring AsciiUpper(std::wstring Text) {
    // Applied to the first segment of a location, so "hklm" and "Hkcu" are found although the
    // table holds only upper case.
    for (wchar_t& c : Text) {
        if (c >= L'a' && c <= L'z') {
            c = static_cast<wchar_t>(c - L'a' + L'A');
        }
    }
    return Text;
}

[[noreturn]] void Raise(DWORD Code, const std::wstring& Context) {
    throw EOSError(Code, Context);
}

// A missing value becomes ERROR_FILE_NOT_FOUND, so reads that need a value report it instead of
// returning zero.
TRegistryValue Required(std::optional<TRegistryValue> Value, const std::wstring& Name) {
    if (!Value) {
        Raise(ERROR_FILE_NOT_FOUND, Name);
    }
    return std::move(*Value);
}

// REG_SZ and REG_EXPAND_SZ, up to the first zero character.
std::wstring TextOf(const TRegistryValue& Value) {
    std::optional<std::wstring> text = RegistryText(Value);
    // Any type that is not text is a mismatch, which the guarded read then reports.
    if (!text) {
        Raise(ERROR_DATATYPE_MISMATCH, L"");
    }
    return std::move(*text);
}

int32_t IntegerOf(const TRegistryValue& Value) {
    // Only exactly four bytes of REG_DWORD are accepted; memcpy takes them from the byte vector
    // whatever its alignment.
    if (Value.Type != REG_DWORD || Value.Data.size() != sizeof(int32_t)) {
        Raise(ERROR_DATATYPE_MISMATCH, L"");
    }
    int32_t number = 0;
    std::memcpy(&number, Value.Data.data(), sizeof(number));
    return number;
}

// Example: the bytes 0x0A and 0xFF give "0A,FF", and no bytes give the empty text.
std::wstring HexPairs(const std::vector<BYTE>& Data) {
    static const wchar_t KDigits[] = L"0123456789ABCDEF";
    std::wstring text;
    for (const BYTE byte : Data) {
        if (!text.empty()) {
            text += L',';
        }
        text += KDigits[byte >> 4];
        text += KDigits[byte & 0x0F];
    }
    return text;
}

// Whether Path names Ancestor itself or a key beneath it. Key names compare without regard to
// case, and repeated separators name no empty keys.
bool IsSameOrInside(const std::wstring& Path, const std::wstring& Ancestor) {
    // Drops leading separators and collapses repeated ones, so "\A\\B" becomes "A\B"; trailing
    // separators are removed last.
    auto normal = [](const std::wstring& Text) {
        std::wstring result;
        for (const wchar_t c : Text) {
            if (c != L'\\' || (!result.empty() && result.back() != L'\\')) {
                result += c;
            }
        }
        return WithoutTrailingSeparators(result);
    };
    const std::wstring path = normal(Path);
    const std::wstring ancestor = normal(Ancestor);
    // The character of Path that follows the ancestor must be a separator, so "Software\Ab" is not
    // inside "Software\A".
    if (path.size() < ancestor.size() || (path.size() > ancestor.size() && path[ancestor.size()] != L'\\')) {
        return false;
    }
    // Only the ancestor's length of Path is compared, ordinally and with case ignored.
    return CompareStringOrdinal(path.c_str(), static_cast<int>(ancestor.size()), ancestor.c_str(),
                                static_cast<int>(ancestor.size()), TRUE) == CSTR_EQUAL;
}

// The outermost key of Path that does not exist yet, or empty text when all of it exists.
std::wstring FirstMissingKey(HKEY Root, const std::wstring& Path, REGSAM View) {
    // Tries the prefixes from the outermost inward: for "A\B\C" it opens "A", then "A\B", then
    // "A\B\C", and stops at the first that reports not found.
    for (size_t end = Path.find(L'\\');; end = Path.find(L'\\', end + 1)) {
        const std::wstring prefix = Path.substr(0, end);
        HKEY key = nullptr;
        const LONG code = RegOpenKeyExW(Root, prefix.c_str(), 0, KEY_READ | View, &key);
        // The key is opened only so its owner can close it again.
        const TUniqueKey owner(code == ERROR_SUCCESS ? key : nullptr);
        // Other failures, such as access denied, are taken as an existing key, and the walk goes
        // on.
        if (code == ERROR_FILE_NOT_FOUND) {
            return prefix;
        }
        if (end == std::wstring::npos) {
            return {};
        }
    }
}

// Copies the tree of Source into Target, creating Target with its missing parents. What the
// copy created is removed again when it fails part-way.
void CopyKeyTree(REGSAM Access, HKEY Root, const std::wstring& Source, const std::wstring& Target) {
    TRegistryAccessor source(Access, Root);
    if (!source.OpenKey(Source, false)) {
        source.RequireKey();
    }
    // Measured before anything is created, so on failure only keys this copy made are removed and
    // Target's existing parents are kept.
    const std::wstring created = FirstMissingKey(Root, Target, source.View());
    TRegistryAccessor target(Access, Root);
    try {
        // Creating a path of keys can fail after its first levels were made.
        if (!target.OpenKey(Target, true)) {
            target.RequireKey();
        }
        TRegistryAccessor::CopyTree(source.CurrentKey(), target.CurrentKey(), source.View());
    } catch (...) {
        // Releases the target's handle before the created keys are deleted.
        target.CloseKey();
        if (!created.empty()) {
            // Splits the outermost created key into its parent and its name. A created top-level
            // key has the hive itself, the empty path, as its parent.
            const size_t split = created.rfind(L'\\');
            TRegistryAccessor parent(Access, Root);
            if (parent.OpenKey(split == std::wstring::npos ? std::wstring() : created.substr(0, split), false)) {
                try {
                    parent.DeleteKey(created.substr(split + 1));
                } catch (...) {
                    // The copy's own failure is the one worth reporting.
                }
            }
        }
        // Rethrows the copy's failure so the caller's Guarded reports it.
        throw;
    }
}

} // namespace

// The default error handler shows the message from RegistryReceiveError for this object.
TWinRegistry::TWinRegistry() : FOnError([this](TRegistryError AError) { RegistryReceiveError(AError); }) {}

TWinRegistry::~TWinRegistry() = default;

void TWinRegistry::ResetRegistryMode() noexcept {
    // This is a 64-bit program, and a 32-bit build on 64-bit Windows should see the machine's
    // own registry too; on 32-bit Windows the flag is ignored.
    FRegistryMode = TRegistryMode::Windows64;
}

bool TWinRegistry::WinModeLoaded() noexcept {
    // Picks the 64-bit view the first time it is called. A mode already chosen is kept, and the
    // answer is always true.
    if (FRegistryMode == TRegistryMode::Unloaded) {
        ResetRegistryMode();
    }
    return true;
}

void TWinRegistry::SetManualHive(HKEY AHive) noexcept {
    // With automatic hives off, ParseKeyLocation no longer reads a hive name from a location:
    // "HKLM\X" is then taken as the key "HKLM\X" under AHive.
    FDefaultHive = AHive;
    FAutoHive = false;
}

// ---- paths, opening and error routing

std::wstring TWinRegistry::ParseKeyLocation(const std::wstring& KeyLocation) {
    std::wstring path = KeyLocation;
    // A closing separator ensures the first segment always ends at a separator: "HKLM" becomes
    // "HKLM\", giving hive HKLM and an empty path.
    if (path.empty() || path.back() != L'\\') {
        path += L'\\';
    }
    // As the registry editor's address bar shows it.
    if (path.starts_with(L"Computer\\")) {
        path.erase(0, path.find(L'\\') + 1);
    }
    // Set on every parse, so a hive named by an earlier location does not carry over.
    FHive = FDefaultHive;
    if (FAutoHive) {
        const size_t separator = path.find(L'\\');
        // When the first segment names no hive, the path stays whole and is taken under the
        // default hive. For example, "HKEY_CURRENT_USER\Software\X" gives HKCU and "Software\X\".
        if (StringToHiveEx(AsciiUpper(path.substr(0, separator)), FHive)) {
            path.erase(0, separator + 1);
        }
    }
    return path;
}

REGSAM TWinRegistry::AccessMask(TAccess Access) const noexcept {
    // Full maps to KEY_ALL_ACCESS. The view flag follows the mode, and an Unloaded mode adds none.
    REGSAM mask = Access == TAccess::Read ? KEY_READ : Access == TAccess::Write ? KEY_WRITE : KEY_ALL_ACCESS;
    if (FRegistryMode == TRegistryMode::Windows32) {
        mask |= KEY_WOW64_32KEY;
    } else if (FRegistryMode == TRegistryMode::Windows64) {
        mask |= KEY_WOW64_64KEY;
    }
    return mask;
}

void TWinRegistry::OpenAccessor(const std::wstring& Path, TAccess Access) {
    // Only one accessor is kept, so the previous request's accessor is released first.
    FRegistry.reset();
    FRegistry = std::make_unique<TRegistryAccessor>(AccessMask(Access), FHive);
    // A failed open is no failure yet: the step decides what a missing key means for it.
    FRegistry->OpenKey(Path, false);
}

void TWinRegistry::OpenLocation(const std::wstring& KeyLocation, TAccess Access) {
    OpenAccessor(ParseKeyLocation(KeyLocation), Access);
}

TWinRegistry::TKeyPlace TWinRegistry::OpenParent(const std::wstring& KeyLocation, TAccess Access) {
    std::wstring path = ParseKeyLocation(KeyLocation);
    // Example: "HKCU\Software\Vendor" is parsed to "Software\Vendor\", trimmed to
    // "Software\Vendor", and split into parent "Software" and name "Vendor".
    if (!path.empty() && path.back() == L'\\') {
        path.pop_back(); // a path naming only a hive is empty by now
    }
    TKeyPlace place;
    const size_t split = path.rfind(L'\\');
    // A top-level key has the empty parent, so the accessor opens the hive itself.
    if (split == std::wstring::npos) {
        place.Name = path;
    } else {
        place.Parent = path.substr(0, split);
        place.Name = path.substr(split + 1);
    }
    OpenAccessor(place.Parent, Access);
    return place;
}

void TWinRegistry::ReportError(TRegistryError AError) {
    // Read first: the handler may make system calls of its own.
    const DWORD code = GetLastError();
    // With Receive, the handler runs and the error is still recorded. With OperatingSystem, the
    // call throws and records nothing. Any other kind only records the error.
    if (FErrorKind == TRegistryErrorKind::Receive && FOnError) {
        FOnError(AError);
    }
    if (FErrorKind == TRegistryErrorKind::OperatingSystem) {
        throw EOSError(code, L"");
    }
    FLastError = AError;
}

template <typename TResult, typename TStep>
TResult TWinRegistry::Guarded(TRegistryError Kind, TResult Neutral, TStep&& Step) {
    // The registry functions return their error instead of setting the thread's last error,
    // and the keys closed while the error unwound may have changed it: the failure's own
    // number is made the thread's last error before it is reported.
    try {
        return Step();
    } catch (const EOSError& error) {
        // A registry failure carries its own code.
        SetLastError(error.ErrorCode());
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        // Other exceptions keep a last error that is already set, and otherwise get
        // ERROR_INTERNAL_ERROR, so the report never shows success.
        if (GetLastError() == ERROR_SUCCESS) {
            SetLastError(ERROR_INTERNAL_ERROR);
        }
    }
    // Reached only after a failure; Neutral is returned unless ReportError threw.
    ReportError(Kind);
    return Neutral;
}

// ---- key operations

bool TWinRegistry::CreateKey(const std::wstring& KeyLocation) {
    const TKeyPlace place = OpenParent(KeyLocation, TAccess::Write);
    // The parent is opened for writing and the last name is created in it; any failure is reported
    // as AccessDenied.
    return Guarded(TRegistryError::AccessDenied, false, [&] {
        FRegistry->CreateKey(place.Name);
        return true;
    });
}

bool TWinRegistry::KeyExists(const std::wstring& KeyLocation) {
    const TKeyPlace place = OpenParent(KeyLocation, TAccess::Read);
    // A failing check reports ReadError and answers false, just as a missing key does.
    return Guarded(TRegistryError::ReadError, false, [&] { return FRegistry->KeyExists(place.Name); });
}

bool TWinRegistry::DeleteKey(const std::wstring& KeyLocation) {
    const TKeyPlace place = OpenParent(KeyLocation, TAccess::Write);
    return Guarded(TRegistryError::AccessDenied, false, [&] { return FRegistry->DeleteKey(place.Name); });
}

std::wstring TWinRegistry::CloneKey(const std::wstring& KeyLocation) {
    const TKeyPlace place = OpenParent(KeyLocation, TAccess::Full);
    return Guarded(TRegistryError::AccessDenied, std::wstring(), [&] {
        std::wstring clone;
        // Finds the first free numbered sibling: for "Vendor" it tries "Vendor(2)", then
        // "Vendor(3)", and so on.
        for (unsigned number = 2;; ++number) {
            clone = place.Name + L"(" + std::to_wstring(number) + L")";
            if (!FRegistry->KeyExists(clone)) {
                break;
            }
        }
        // The clone's name is returned even when the source key is absent and nothing was copied.
        if (FRegistry->KeyExists(place.Name)) {
            FRegistry->MoveKey(place.Name, clone, false);
        }
        return clone;
    });
}

bool TWinRegistry::RenameKey(const std::wstring& KeyLocation, const std::wstring& NewName) {
    const TKeyPlace place = OpenParent(KeyLocation, TAccess::Full);
    return Guarded(TRegistryError::KeyNoExist, false, [&] {
        // A name with a backslash would not be a sibling.
        TRegistryAccessor::CheckKeyName(NewName);
        // The move happens only when the source exists and the new name is free. The result is
        // whether a key named NewName exists afterwards.
        if (FRegistry->KeyExists(place.Name) && !FRegistry->KeyExists(NewName)) {
            FRegistry->MoveKey(place.Name, NewName, true);
        }
        return FRegistry->KeyExists(NewName);
    });
}

bool TWinRegistry::MoveKey(const std::wstring& KeyLocation, const std::wstring& NewLocation, bool AlsoDelete) {
    const TKeyPlace place = OpenParent(KeyLocation, TAccess::Full);
    return Guarded(TRegistryError::AccessDenied, false, [&] {
        // The source's parent must be open; otherwise the move fails and is reported as
        // AccessDenied.
        FRegistry->RequireKey();
        TRegistryAccessor::CheckKeyName(place.Name);
        // Rebuilds the source path relative to the hive from the parent and the name.
        const std::wstring source = place.Parent.empty() ? place.Name : place.Parent + L"\\" + place.Name;
        // NewLocation is taken as a path in the same hive; no hive name is parsed from it.
        const std::wstring target = WithoutTrailingSeparators(NewLocation);
        if (target.empty()) {
            Raise(ERROR_BAD_PATHNAME, NewLocation);
        }
        // Copying a key into itself would never end, and moving it onto itself would delete it.
        if (IsSameOrInside(target, source)) {
            Raise(ERROR_INVALID_PARAMETER, NewLocation);
        }
        // The accessor's access mask, which carries the view flag, is passed on to the copy.
        CopyKeyTree(FRegistry->Access(), FHive, source, target);
        if (AlsoDelete) {
            // The source is removed only after the whole copy has succeeded, so a failed move
            // leaves it in place.
            FRegistry->DeleteKey(place.Name);
        }
        return true;
    });
}

bool TWinRegistry::CopyKey(const std::wstring& KeyLocation, const std::wstring& NewLocation) {
    return MoveKey(KeyLocation, NewLocation, false);
}

std::vector<std::wstring> TWinRegistry::GetKeyNames(const std::wstring& KeyLocation) {
    OpenLocation(KeyLocation, TAccess::Read);
    // A failure while listing reports ReadError and gives an empty list.
    return Guarded(TRegistryError::ReadError, std::vector<std::wstring>(), [&] { return FRegistry->GetKeyNames(); });
}

std::vector<std::wstring> TWinRegistry::GetValueNames(const std::wstring& KeyLocation) {
    OpenLocation(KeyLocation, TAccess::Read);
    return Guarded(TRegistryError::ReadError, std::vector<std::wstring>(), [&] { return FRegistry->GetValueNames(); });
}

// ---- value reads

bool TWinRegistry::GetValueExists(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    OpenLocation(KeyLocation, TAccess::Read);
    // When ValueType finds no value, the answer is false, and this counts as no failure.
    return Guarded(TRegistryError::ReadError, false, [&] { return FRegistry->ValueType(ValueName).has_value(); });
}

TRegValueType TWinRegistry::GetValueType(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    OpenLocation(KeyLocation, TAccess::Read);
    return Guarded(TRegistryError::ReadError, TRegValueType::Unknown, [&] {
        // A missing value counts as REG_NONE and so as Unknown, without a report. REG_QWORD,
        // REG_MULTI_SZ and similar types are Unknown too.
        switch (FRegistry->ValueType(ValueName).value_or(REG_NONE)) {
        case REG_SZ:
            return TRegValueType::String;
        case REG_EXPAND_SZ:
            return TRegValueType::ExpandString;
        case REG_DWORD:
            return TRegValueType::Integer;
        case REG_BINARY:
            return TRegValueType::Binary;
        default:
            return TRegValueType::Unknown;
        }
    });
}

std::wstring TWinRegistry::GetStringValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    OpenLocation(KeyLocation, TAccess::Read);
    return Guarded(TRegistryError::ReadError, std::wstring(), [&] {
        const std::optional<TRegistryValue> value = FRegistry->ReadValue(ValueName);
        // Unlike the integer reads, a missing value gives the empty text without a report. A value
        // that is not text is reported as ReadError.
        return value ? TextOf(*value) : std::wstring();
    });
}

int32_t TWinRegistry::GetIntValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    OpenLocation(KeyLocation, TAccess::Read);
    // A missing value, or anything but a four-byte REG_DWORD, reports ReadError and gives 0.
    return Guarded(TRegistryError::ReadError, int32_t{0},
                   [&] { return IntegerOf(Required(FRegistry->ReadValue(ValueName), ValueName)); });
}

bool TWinRegistry::GetBooleanValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    OpenLocation(KeyLocation, TAccess::Read);
    // Any non-zero integer is true, which matches the 1 and 0 that WriteBooleanValue stores.
    return Guarded(TRegistryError::ReadError, false,
                   [&] { return IntegerOf(Required(FRegistry->ReadValue(ValueName), ValueName)) != 0; });
}

template <typename T> T TWinRegistry::ReadBinary(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    // Floats, currencies, dates and times are all stored as exactly eight bytes of REG_BINARY, the
    // way the write functions put them.
    static_assert(sizeof(T) == 8, "stored as exactly 8 bytes");
    OpenLocation(KeyLocation, TAccess::Read);
    return Guarded(TRegistryError::ReadError, T{}, [&] {
        const TRegistryValue value = Required(FRegistry->ReadValue(ValueName), ValueName);
        // Any other type or size, even four bytes, is reported as ReadError.
        if (value.Type != REG_BINARY || value.Data.size() != sizeof(T)) {
            Raise(ERROR_DATATYPE_MISMATCH, ValueName);
        }
        T result{};
        std::memcpy(&result, value.Data.data(), sizeof(T));
        return result;
    });
}

double TWinRegistry::GetFloatValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return ReadBinary<double>(KeyLocation, ValueName);
}

int64_t TWinRegistry::GetCurrencyValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return ReadBinary<int64_t>(KeyLocation, ValueName);
}

double TWinRegistry::GetDateTimeValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return ReadBinary<double>(KeyLocation, ValueName);
}

double TWinRegistry::GetDateValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return ReadBinary<double>(KeyLocation, ValueName);
}

double TWinRegistry::GetTimeValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return ReadBinary<double>(KeyLocation, ValueName);
}

std::wstring TWinRegistry::GetValueAsString(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    OpenLocation(KeyLocation, TAccess::Read);
    return Guarded(TRegistryError::ReadError, std::wstring(), [&] {
        const std::optional<TRegistryValue> value = FRegistry->ReadValue(ValueName);
        if (!value) {
            return std::wstring();
        }
        // Anything but an integer is read as text, so binary data and other types fail.
        return value->Type == REG_DWORD ? std::to_wstring(IntegerOf(*value)) : TextOf(*value);
    });
}

std::wstring TWinRegistry::GetValueAsStringEx(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    OpenLocation(KeyLocation, TAccess::Read);
    // This read does not go through Guarded, so its failures leave FLastError and the error
    // handler untouched.
    try {
        const std::optional<TRegistryValue> value = FRegistry->ReadValue(ValueName);
        if (!value) {
            return {};
        }
        if (value->Type == REG_SZ || value->Type == REG_EXPAND_SZ) {
            return TextOf(*value);
        }
        // A REG_DWORD of any other size falls through to the hex form.
        if (value->Type == REG_DWORD && value->Data.size() == sizeof(int32_t)) {
            return std::to_wstring(IntegerOf(*value));
        }
        // Every other type, binary or multi-string alike, is shown as hex pairs: a REG_BINARY
        // holding 1 and 2 gives "01,02".
        return HexPairs(value->Data);
    } catch (...) {
        // This one reports nothing: what cannot be read has no text.
        return {};
    }
}

// ---- value writes

void TWinRegistry::WriteData(const std::wstring& KeyLocation, const std::wstring& ItemName, DWORD Type,
                             const void* Data, size_t Size) {
    OpenLocation(KeyLocation, TAccess::Write);
    Guarded(TRegistryError::AccessDenied, false, [&] {
        // The registry takes the size as a DWORD, so anything larger is refused before the write.
        if (Size > MAXDWORD) {
            Raise(ERROR_INVALID_PARAMETER, ItemName);
        }
        FRegistry->WriteValue(ItemName, Type, Data, static_cast<DWORD>(Size));
        return true;
    });
}

bool TWinRegistry::DeleteValue(const std::wstring& KeyLocation, const std::wstring& ItemName) {
    OpenLocation(KeyLocation, TAccess::Write);
    return Guarded(TRegistryError::AccessDenied, false, [&] { return FRegistry->DeleteValue(ItemName); });
}

void TWinRegistry::WriteStringValue(const std::wstring& KeyLocation, const std::wstring& ItemName,
                                    const std::wstring& Value) {
    // The size is in bytes and includes the terminating zero: "ab" is written as 6 bytes.
    WriteData(KeyLocation, ItemName, REG_SZ, Value.c_str(), (Value.size() + 1) * sizeof(wchar_t));
}

void TWinRegistry::WriteIntValue(const std::wstring& KeyLocation, const std::wstring& ItemName, int32_t Value) {
    WriteData(KeyLocation, ItemName, REG_DWORD, &Value, sizeof(Value));
}

void TWinRegistry::WriteBooleanValue(const std::wstring& KeyLocation, const std::wstring& ItemName, bool Value) {
    WriteIntValue(KeyLocation, ItemName, Value ? 1 : 0);
}

void TWinRegistry::WriteFloatValue(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value) {
    // The raw eight bytes of the double go in as REG_BINARY, which ReadBinary reads back.
    WriteData(KeyLocation, ItemName, REG_BINARY, &Value, sizeof(Value));
}

void TWinRegistry::WriteCurrency(const std::wstring& KeyLocation, const std::wstring& ItemName, int64_t Value) {
    WriteData(KeyLocation, ItemName, REG_BINARY, &Value, sizeof(Value));
}

void TWinRegistry::WriteDateTimeValue(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value) {
    WriteFloatValue(KeyLocation, ItemName, Value);
}

void TWinRegistry::WriteDate(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value) {
    WriteFloatValue(KeyLocation, ItemName, Value);
}

void TWinRegistry::WriteTime(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value) {
    WriteFloatValue(KeyLocation, ItemName, Value);
}

void TWinRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName,
                              const std::wstring& Value) {
    WriteStringValue(KeyLocation, ItemName, Value);
}

void TWinRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, const wchar_t* Value) {
    // Without this overload, a string literal would convert to bool, since that is a standard
    // conversion, and would be written as an integer instead of text.
    WriteStringValue(KeyLocation, ItemName, Value);
}

void TWinRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, int32_t Value) {
    WriteIntValue(KeyLocation, ItemName, Value);
}

void TWinRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, bool Value) {
    WriteBooleanValue(KeyLocation, ItemName, Value);
}

void TWinRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value) {
    WriteFloatValue(KeyLocation, ItemName, Value);
}

// ---- hive names and the default error handler

std::wstring TWinRegistry::HiveToString(HKEY Hive) {
    // Returns the first name of the matching row, the hive's full name; a handle not in the table
    // gives "Unknown".
    for (const THiveRow& row : KHiveTable) {
        if (row.Hive == Hive) {
            return row.Names[0];
        }
    }
    return L"Unknown";
}

bool TWinRegistry::StringToHiveEx(const std::wstring& AString, HKEY& Hive) {
    for (const THiveRow& row : KHiveTable) {
        for (const wchar_t* name : row.Names) {
            // The comparison keeps case, so callers upper-case first, as ParseKeyLocation does.
            // When nothing matches, Hive keeps its value.
            if (name != nullptr && AString == name) {
                Hive = row.Hive;
                return true;
            }
        }
    }
    return false;
}

HKEY TWinRegistry::StringToHive(const std::wstring& AString, HKEY Default) {
    // Relies on StringToHiveEx leaving Hive untouched when no name matches.
    HKEY hive = Default;
    StringToHiveEx(AString, hive);
    return hive;
}

void TWinRegistry::RegistryReceiveError(TRegistryError AError) {
    const wchar_t* text = nullptr;
    // None shows nothing. The others go through ShowMessage, so a replaced message handler
    // receives them.
    switch (AError) {
    case TRegistryError::AccessDenied:
        text = L"Windows Registry Error: Access Denied";
        break;
    case TRegistryError::KeyNoExist:
        text = L"Windows Registry Error: The specified key does not exist";
        break;
    case TRegistryError::ReadError:
        text = L"Windows Registry Error: Cannot read from the Windows Registry";
        break;
    default: // None
        return;
    }
    ShowMessage(L"Information", text, MB_OK | MB_ICONINFORMATION);
}
