// Raw-data resources (RT_RCDATA) of a module: the payload, pictures, the icon font.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

// The bytes of the resource, valid while Module stays loaded; empty when there is none.
std::span<const uint8_t> RawDataResource(HMODULE Module, const std::wstring& Name);
