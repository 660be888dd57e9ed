// Placement and decoration choices the framework's controls share.
#pragma once

#include <cstdint>

// Where content sits along one axis.
enum class FXLayout : uint8_t { Beginning, Center, Ending };
// On which side of the caption an icon sits.
enum class FXDrawLayout : uint8_t { Left, Top, Right, Bottom };
// How a control's shape is decorated.
enum class FXDetailType : uint8_t { None, Underline, Outline };
