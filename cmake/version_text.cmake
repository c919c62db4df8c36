# The version as the game shows it, from project()'s numbers: the major
# number, a point, the minor in two digits ("1.00" for 1.0, "1.05" for 1.5).
# The window's caption and the Windows version record carry it, and the .deb
# and the manual page are named by it.
#   snoutsum_version_text(MAJOR MINOR OUT_VAR)
function(snoutsum_version_text major minor out_var)
  if(NOT major MATCHES "^[0-9]+$" OR NOT minor MATCHES "^[0-9]+$")
    message(FATAL_ERROR "the version must be whole numbers, not '${major}.${minor}'")
  endif()
  # Two digits is all the shown form has room for: 1.100 would read as a
  # later 1.10.
  if(minor GREATER 99)
    message(FATAL_ERROR "the minor version must be 0 to 99 to show in two digits, not ${minor}")
  endif()
  if(minor LESS 10)
    set(minor "0${minor}")
  endif()
  set(${out_var} "${major}.${minor}" PARENT_SCOPE)
endfunction()
