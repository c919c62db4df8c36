# Assembles the site: cmake -DFACTS= -DSOURCE_DIR= -DSITE_DIR= -DPROGRAM_DIR=
# -DASSETS_DIR= -DFONTS_DIR= -DFONT_LICENCE= -P make_site.cmake. The page and
# the manifest are filled in from the game's facts; the service worker last,
# with the list of every file and a digest of them all, so that any change
# to the site makes a new worker and a new cache.
include(${FACTS})
file(REMOVE_RECURSE ${SITE_DIR})
file(MAKE_DIRECTORY ${SITE_DIR}/fonts ${SITE_DIR}/icons)

configure_file(${SOURCE_DIR}/index.html.in ${SITE_DIR}/index.html @ONLY)
set(icons "")
foreach(size IN LISTS SNOUTSUM_ICON_SIZES)
  file(COPY ${ASSETS_DIR}/icons/icon-${size}.png DESTINATION ${SITE_DIR}/icons)
  if(icons)
    string(APPEND icons ", ")
  endif()
  string(APPEND icons "{ \"src\": \"icons/icon-${size}.png\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\", \"purpose\": \"any\" }")
endforeach()
set(SNOUTSUM_MANIFEST_ICONS "${icons}")
configure_file(${SOURCE_DIR}/manifest.webmanifest.in ${SITE_DIR}/manifest.webmanifest @ONLY)
file(COPY ${SOURCE_DIR}/page.css ${SOURCE_DIR}/page.js ${PROGRAM_DIR}/snoutsum.js ${PROGRAM_DIR}/snoutsum.wasm
     DESTINATION ${SITE_DIR})
file(COPY ${FONTS_DIR}/snoutsum-gothic.woff2 ${FONTS_DIR}/snoutsum-pgothic.woff2 DESTINATION ${SITE_DIR}/fonts)
configure_file(${SOURCE_DIR}/fonts-README.txt ${SITE_DIR}/fonts/README.txt COPYONLY)
configure_file(${FONT_LICENCE} ${SITE_DIR}/fonts/LICENSE.txt COPYONLY)

file(GLOB_RECURSE files RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(SORT files)
set(digest_input "")
set(list "\"./\"")
foreach(f IN LISTS files)
  file(SHA256 ${SITE_DIR}/${f} hash)
  string(APPEND digest_input "${f} ${hash}\n")
  string(APPEND list ", \"${f}\"")
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING "${digest}" 0 16 SITE_DIGEST)
set(SITE_FILES "${list}")
configure_file(${SOURCE_DIR}/sw.js.in ${SITE_DIR}/sw.js @ONLY)
