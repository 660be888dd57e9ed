// The check of an archive entry's name before anything is written for it: the name must be a
// plain relative path that stays below the extraction folder and means the same file on every
// Windows file system. The rules are ours alone, never left to what the file system accepts
// (Wine takes names that Windows refuses or rewrites).
#pragma once

#include <string>
#include <string_view>

struct TArchiveEntryName {
    // The components joined by backslashes, no separator at the end; empty for the extraction
    // folder itself.
    std::wstring RelativePath;
    bool IsFolder = false; // the name ended in a separator

    bool IsExtractionFolder() const { return RelativePath.empty(); }
};

// Both '/' and '\' separate components. Leading "./" components are dropped: a name of nothing
// else (such as "./") is the extraction folder itself. Raises EError "The archive entry '<Name>' ..."
// with the reason for an empty or absolute name, a ':' (a drive or an alternate data stream), an
// empty component, or a component that breaks the Windows file-name rules of FileNameRules.h ('.'
// or '..' anywhere else, a control character or one of <>"|?*, a trailing dot or blank, a
// reserved device name).
TArchiveEntryName CheckArchiveEntryName(const std::wstring& Name);
// The same for a name decoded from the bytes StoredName. Control bytes are refused also when the
// decoding turned them into visible characters (CP437 shows 0x01-0x1F and 0x7F as symbols).
TArchiveEntryName CheckArchiveEntryName(const std::wstring& Name, std::string_view StoredName);
