# Which folder may include which, run as a CTest test: cmake -DSOURCE_ROOT=...
# -P check_layers.cmake. The rules and the toolkit-free host and screen reach
# no toolkit header; nothing in host/ reaches the rules: start-up alone binds
# the game to a host.
set(toolkit "<(Q[A-Za-z]+|X11/|windows\\.h|wingdi\\.h|winuser\\.h|emscripten)")
set(toolkit_folders "\"host/(qt|win32|web)/")
set(failures "")

# forbidden includes in the files matching the globs
function(forbid regex why)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_ROOT} ${ARGN})
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "${regex}")
        string(APPEND failures "\n  ${file}: ${line} (${why})")
      endif()
    endforeach()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

forbid("${toolkit}|${toolkit_folders}|\"screen/|\"app/" "the rules see only the toolkit-free host"
  ${SOURCE_ROOT}/rules/*.h ${SOURCE_ROOT}/rules/*.cpp)
# host/*.h, not recursive: the toolkit folders below it are checked next.
file(GLOB host_core RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/host/*.h ${SOURCE_ROOT}/host/*.cpp)
list(TRANSFORM host_core PREPEND ${SOURCE_ROOT}/)
forbid("${toolkit}|${toolkit_folders}|\"rules/|\"app/" "the host's shared part is toolkit-free" ${host_core})
forbid("${toolkit}|${toolkit_folders}|\"rules/|\"app/" "the screen is toolkit-free"
  ${SOURCE_ROOT}/screen/*.h ${SOURCE_ROOT}/screen/*.cpp)
# app/*.h, not recursive: what every host's start-up shares (the command
# line, the session that binds the game to its host) is toolkit-free;
# app/qt/, app/win32/ and app/web/ may include anything.
file(GLOB app_shared RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/app/*.h ${SOURCE_ROOT}/app/*.cpp)
list(TRANSFORM app_shared PREPEND ${SOURCE_ROOT}/)
forbid("${toolkit}|${toolkit_folders}" "the start-up every host shares is toolkit-free" ${app_shared})
forbid("\"rules/|\"app/" "a host knows the game only as an event sink"
  ${SOURCE_ROOT}/host/*.h ${SOURCE_ROOT}/host/*.cpp)

if(failures)
  message(FATAL_ERROR "includes that cross a layer:${failures}")
endif()
