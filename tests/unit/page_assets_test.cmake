# What the page's build-time tool writes, read back as the web build reads it:
#   cmake -DOUTPUT_DIR=<scratch> -DVERSION_TEXT=<1.00> -P page_assets_test.cmake
#         [runner and its options] <page_assets>
# The facts must load as CMake with the caption intact, each face's
# characters must be whole UTF-8 characters, once each, in code point order,
# the tiles' face must hold what a tile shows, and the icons must be PNGs of
# the sizes the facts name, a browser's two among them.
cmake_policy(VERSION 3.25)
set(failures "")

# The words after the script's name: how to start the tool.
set(tool "")
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_script)
    list(APPEND tool "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "-P")
    set(at_script TRUE)
  elseif(at_script)
    set(after_script TRUE)
  endif()
endforeach()
if(NOT tool)
  message(FATAL_ERROR "no tool to run: name it after the script")
endif()
macro(fail text)
  string(APPEND failures "\n  ${text}")
endmacro()

file(REMOVE_RECURSE ${OUTPUT_DIR})

execute_process(COMMAND ${tool} RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT status EQUAL 2 OR NOT error MATCHES "^usage: page_assets OUTPUT_DIR\n$")
  fail("without an output folder: status ${status}, stderr '${error}' (want 2 and the usage line)")
endif()

execute_process(COMMAND ${tool} ${OUTPUT_DIR} RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0 OR NOT error STREQUAL "")
  message(FATAL_ERROR "page_assets ${OUTPUT_DIR}: status ${status}, stderr '${error}'")
endif()

include(${OUTPUT_DIR}/page_facts.cmake)

# The caption carries an ideographic space (three bytes) and the version: a
# fault in the quoting or the encoding shows here.
if(NOT SNOUTSUM_CAPTION STREQUAL "${SNOUTSUM_NAME}　ver${VERSION_TEXT}")
  fail("caption '${SNOUTSUM_CAPTION}', not '${SNOUTSUM_NAME}　ver${VERSION_TEXT}'")
endif()
foreach(side WIDTH HEIGHT)
  if(NOT SNOUTSUM_CLIENT_${side} MATCHES "^[1-9][0-9]*$")
    fail("SNOUTSUM_CLIENT_${side} '${SNOUTSUM_CLIENT_${side}}' is no size")
  endif()
endforeach()

# A text's characters as a list of their UTF-8 bytes in hex ("20;e28690"); a
# byte that cannot start a character, or a character cut short, is reported.
function(utf8_characters text out_var)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" hex_length)
  set(characters "")
  set(i 0)
  while(i LESS hex_length)
    string(SUBSTRING "${hex}" ${i} 2 lead)
    math(EXPR byte "0x${lead}")
    if(byte LESS 128)
      set(length 1)
    elseif(byte GREATER_EQUAL 240 AND byte LESS 248)
      set(length 4)
    elseif(byte GREATER_EQUAL 224)
      set(length 3)
    elseif(byte GREATER_EQUAL 192)
      set(length 2)
    else()
      list(APPEND characters "bad:${lead}")
      math(EXPR i "${i} + 2")
      continue()
    endif()
    math(EXPR hex_chars "${length} * 2")
    string(SUBSTRING "${hex}" ${i} ${hex_chars} character)
    string(REGEX MATCH "^..((8|9|a|b).)*$" whole "${character}")
    string(LENGTH "${character}" got)
    if(NOT got EQUAL hex_chars OR NOT whole)
      list(APPEND characters "bad:${character}")
    else()
      list(APPEND characters "${character}")
    endif()
    math(EXPR i "${i} + ${hex_chars}")
  endwhile()
  set(${out_var} "${characters}" PARENT_SCOPE)
endfunction()

foreach(face TITLE TILE)
  set(text "${SNOUTSUM_${face}_CHARACTERS}")
  if(text STREQUAL "")
    fail("SNOUTSUM_${face}_CHARACTERS is empty")
    continue()
  endif()
  utf8_characters("${text}" characters)
  if(characters MATCHES "bad:")
    fail("SNOUTSUM_${face}_CHARACTERS '${text}' holds broken UTF-8: ${characters}")
  endif()
  # Lower-case hex sorts as the bytes do, and UTF-8's byte order is its
  # code point order.
  set(sorted ${characters})
  list(SORT sorted)
  list(REMOVE_DUPLICATES sorted)
  if(NOT sorted STREQUAL characters)
    fail("SNOUTSUM_${face}_CHARACTERS '${text}' is not each character once in code point order")
  endif()
endforeach()

# A tile shows a signed number: its digits, a minus sign, or a space in the
# sign's place.
string(ASCII 32 space)
foreach(c 0 1 2 3 4 5 6 7 8 9 - "${space}")
  string(FIND "${SNOUTSUM_TILE_CHARACTERS}" "${c}" at)
  if(at EQUAL -1)
    fail("SNOUTSUM_TILE_CHARACTERS '${SNOUTSUM_TILE_CHARACTERS}' lacks '${c}'")
  endif()
endforeach()

# Each icon: the PNG signature, then the IHDR chunk with its width and height.
# An installable page needs a 192 and a 512 pixel icon.
foreach(size 192 512)
  if(NOT size IN_LIST SNOUTSUM_ICON_SIZES)
    fail("SNOUTSUM_ICON_SIZES '${SNOUTSUM_ICON_SIZES}' lacks ${size}")
  endif()
endforeach()
foreach(size IN LISTS SNOUTSUM_ICON_SIZES)
  set(png ${OUTPUT_DIR}/icons/icon-${size}.png)
  if(NOT EXISTS ${png})
    fail("icons/icon-${size}.png was not written")
    continue()
  endif()
  file(READ ${png} head LIMIT 24 HEX)
  math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" hex_size "${hex_size}")
  string(LENGTH "${hex_size}" digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set(side "${zeros}${hex_size}")
  if(NOT head STREQUAL "89504e470d0a1a0a0000000d49484452${side}${side}")
    fail("icons/icon-${size}.png begins ${head}, not a ${size}x${size} PNG")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "page_assets wrote what the page cannot use:${failures}")
endif()
