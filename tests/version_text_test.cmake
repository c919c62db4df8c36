# The shown version made from project()'s numbers, run as a CTest test:
# cmake -DSOURCE_ROOT=... -P version_text_test.cmake
include(${SOURCE_ROOT}/cmake/version_text.cmake)

set(failures "")
# MAJOR MINOR shown
foreach(case IN ITEMS "1 0 1.00" "1 5 1.05" "1 9 1.09" "1 10 1.10" "2 99 2.99" "10 1 10.01")
  string(REPLACE " " ";" case "${case}")
  list(GET case 0 major)
  list(GET case 1 minor)
  list(GET case 2 expected)
  snoutsum_version_text(${major} ${minor} shown)
  if(NOT shown STREQUAL expected)
    string(APPEND failures "\n  ${major}.${minor} shows as '${shown}', not '${expected}'")
  endif()
endforeach()

# A minor that two digits cannot hold stops the build instead of showing
# as something else.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/version_text_refused.cmake
  "include(${SOURCE_ROOT}/cmake/version_text.cmake)\nsnoutsum_version_text(1 100 shown)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_BINARY_DIR}/version_text_refused.cmake
  RESULT_VARIABLE status ERROR_VARIABLE error)
if(status EQUAL 0 OR NOT error MATCHES "0 to 99")
  string(APPEND failures "\n  1.100 was not refused (status ${status}): ${error}")
endif()

if(failures)
  message(FATAL_ERROR "version text:${failures}")
endif()
