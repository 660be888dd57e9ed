# fetchora_icon_glyphs(TARGET): makes framework/core/IconGlyphs.h in the build folder from
# fonts/icons/glyphs.txt, the one list of the icon font's glyphs (the font script reads it too),
# and puts it on TARGET's public include path. A change of the list reconfigures.
function(fetchora_icon_glyphs target)
    set(list ${CMAKE_SOURCE_DIR}/fonts/icons/glyphs.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
    file(STRINGS ${list} lines REGEX "^[^#]")
    set(names "")
    set(all "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^([0-9A-F]+) +([A-Za-z]+) +[^ ]+$")
            message(FATAL_ERROR "${list}: not code point, name and outline: ${line}")
        endif()
        string(APPEND names "inline constexpr wchar_t ${CMAKE_MATCH_2}[] = L\"\\x${CMAKE_MATCH_1}\";\n")
        string(APPEND all "\\x${CMAKE_MATCH_1}")
    endforeach()
    set(folder ${CMAKE_BINARY_DIR}/generated)
    file(CONFIGURE OUTPUT ${folder}/framework/core/IconGlyphs.h @ONLY CONTENT
"// Made by the build from fonts/icons/glyphs.txt: change that list, not this file.
#pragma once

#include <string_view>

namespace IconGlyph {

@names@
// Every glyph of the list, in its order.
inline constexpr std::wstring_view All = L\"@all@\";

} // namespace IconGlyph
")
    target_include_directories(${target} PUBLIC ${folder})
endfunction()
