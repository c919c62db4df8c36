# The Windows program's resources: the icon, the version record and the
# application manifest, compiled from snoutsum.rc.in. Included once, after the top-level CMakeLists.txt has
# made SNOUTSUM_VERSION_TEXT; screen/art/ makes the icon (snoutsum_icon_ico).
# Defines
#   SNOUTSUM_WIN32_RC            the configured resource script
#   snoutsum_win32_resources     an OBJECT library of the compiled script;
#                                link it into the program:
#     target_link_libraries(snoutsum PRIVATE snoutsum_win32_resources)
include_guard(GLOBAL)
if(NOT SNOUTSUM_VERSION_TEXT)
  message(FATAL_ERROR "resources.cmake needs SNOUTSUM_VERSION_TEXT, made in the top-level CMakeLists.txt")
endif()

# Where screen/art/ writes the icon.
get_target_property(SNOUTSUM_ICON_ICO snoutsum_icon_ico ICON_FILE)
set(SNOUTSUM_WIN32_RC ${PROJECT_BINARY_DIR}/generated/host/win32/snoutsum.rc)
# The manifest: the versions of Windows, the DPI awareness, the controls'
# visual style, the code page; its identity from project().
set(SNOUTSUM_WIN32_MANIFEST ${PROJECT_BINARY_DIR}/generated/host/win32/Snoutsum.exe.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/snoutsum.manifest.in ${SNOUTSUM_WIN32_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/snoutsum.rc.in ${SNOUTSUM_WIN32_RC} @ONLY)

# An OBJECT library rather than a source of the program, so that what the
# script needs travels with it: the code page and the icon made first.
add_library(snoutsum_win32_resources OBJECT ${SNOUTSUM_WIN32_RC})
# windres reads the script's narrow strings as UTF-8 only when told to. Set on
# the source: target compile options do not reach windres.
# The script names the icon and the manifest by path, which windres'
# dependency scan does not see: the icon is made first, and a new icon or
# manifest recompiles the script.
if(MSVC)
  set(utf8_codepage /c65001)
else()
  set(utf8_codepage --codepage=65001)
endif()
set_source_files_properties(${SNOUTSUM_WIN32_RC} PROPERTIES
  COMPILE_OPTIONS ${utf8_codepage}
  OBJECT_DEPENDS "${SNOUTSUM_ICON_ICO};${SNOUTSUM_WIN32_MANIFEST}")
add_dependencies(snoutsum_win32_resources snoutsum_icon_ico)
