# Assembles the site: cmake -DFACTS= -DSOURCE_DIR= -DSITE_DIR= -DPROGRAM_DIR=
# -DASSETS_DIR= -DFONTS_DIR= -DFONT_LICENCE= -P make_site.cmake. The page and
# the manifest are filled in from the game's facts; the service worker last,
# with the list of the files the page loads and a digest of them, so that any
# change to what the page plays with makes a new worker and a new cache.
include(${FACTS})
file(REMOVE_RECURSE ${SITE_DIR})
file(MAKE_DIRECTORY ${SITE_DIR}/fonts ${SITE_DIR}/icons ${SITE_DIR}/screenshots)

# One line on what the game is, for the page's description and the install
# dialog's.
set(SNOUTSUM_DESCRIPTION
    "A small arcade puzzle: make each row of the board add up to 10 before the pig reaches the top.")

configure_file(${SOURCE_DIR}/index.html.in ${SITE_DIR}/index.html @ONLY)

# Each size twice: the icon as the desktop shows it, on a clear square, and
# the maskable one for launchers that crop icons to a shape of their own.
set(icons "")
foreach(size IN LISTS SNOUTSUM_ICON_SIZES)
  foreach(kind IN ITEMS "icon;any" "maskable;maskable")
    list(GET kind 0 name)
    list(GET kind 1 purpose)
    file(COPY ${ASSETS_DIR}/icons/${name}-${size}.png DESTINATION ${SITE_DIR}/icons)
    if(icons)
      string(APPEND icons ", ")
    endif()
    string(APPEND icons "{ \"src\": \"icons/${name}-${size}.png\", \"sizes\": \"${size}x${size}\", "
                        "\"type\": \"image/png\", \"purpose\": \"${purpose}\" }")
  endforeach()
endforeach()
set(SNOUTSUM_MANIFEST_ICONS "${icons}")

# The pictures an install dialog shows: the site's canvas at 2, taken
# in the browser and kept in the sources (tests/web/browser_test.py takes
# them again and checks them against the game); their sizes read from the
# files themselves.
set(screenshots "")
foreach(shot IN ITEMS "title;The title screen" "play;A game in play")
  list(GET shot 0 name)
  list(GET shot 1 label)
  set(png ${SOURCE_DIR}/screenshots/${name}.png)
  file(READ ${png} header LIMIT 24 HEX)
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452")
    message(FATAL_ERROR "${png} is not a PNG file")
  endif()
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  file(COPY ${png} DESTINATION ${SITE_DIR}/screenshots)
  if(screenshots)
    string(APPEND screenshots ", ")
  endif()
  string(APPEND screenshots "{ \"src\": \"screenshots/${name}.png\", \"sizes\": \"${width}x${height}\", "
                            "\"type\": \"image/png\", \"form_factor\": \"wide\", \"label\": \"${label}\" }")
endforeach()
set(SNOUTSUM_MANIFEST_SCREENSHOTS "${screenshots}")
configure_file(${SOURCE_DIR}/manifest.webmanifest.in ${SITE_DIR}/manifest.webmanifest @ONLY)

file(COPY ${SOURCE_DIR}/page.css ${SOURCE_DIR}/page.js ${PROGRAM_DIR}/snoutsum.js ${PROGRAM_DIR}/snoutsum.wasm
     DESTINATION ${SITE_DIR})
file(COPY ${FONTS_DIR}/snoutsum-gothic.woff2 ${FONTS_DIR}/snoutsum-pgothic.woff2 DESTINATION ${SITE_DIR}/fonts)
configure_file(${SOURCE_DIR}/fonts-README.txt ${SITE_DIR}/fonts/README.txt COPYONLY)
configure_file(${FONT_LICENCE} ${SITE_DIR}/fonts/LICENSE.txt COPYONLY)

# What the worker keeps: the page and what it loads, read from the page
# itself (its <link>, <script> and <img> tags, the url()s of its style) and
# the program the glue loads. The fonts' licence and note, the larger and
# maskable icons and the pictures of an install are not for playing: the
# server gives them when they are asked for.
set(kept index.html snoutsum.wasm)
file(READ ${SITE_DIR}/index.html page)
string(REGEX MATCHALL "<(link|script|img)[^>]*>" tags "${page}")
foreach(tag IN LISTS tags)
  if(tag MATCHES " (href|src)=\"([^\"]*)\"")
    list(APPEND kept "${CMAKE_MATCH_2}")
  endif()
endforeach()
file(READ ${SITE_DIR}/page.css style)
string(REGEX MATCHALL "url\\(\"?[^\")]*\"?\\)" urls "${style}")
foreach(url IN LISTS urls)
  string(REGEX REPLACE "^url\\(\"?([^\")]*)\"?\\)$" "\\1" url "${url}")
  list(APPEND kept "${url}")
endforeach()
list(REMOVE_DUPLICATES kept)
list(SORT kept)
set(digest_input "")
set(list "\"./\"")
foreach(f IN LISTS kept)
  if(f MATCHES "^([a-z]+:|/|#)" OR NOT EXISTS ${SITE_DIR}/${f})
    message(FATAL_ERROR "the page loads ${f}, which is not a file of the site")
  endif()
  file(SHA256 ${SITE_DIR}/${f} hash)
  string(APPEND digest_input "${f} ${hash}\n")
  string(APPEND list ", \"${f}\"")
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING "${digest}" 0 16 SITE_DIGEST)
set(SITE_FILES "${list}")
configure_file(${SOURCE_DIR}/sw.js.in ${SITE_DIR}/sw.js @ONLY)
