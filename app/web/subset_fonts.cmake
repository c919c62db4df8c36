# Cuts the page's two faces: cmake -DFACTS= -DSUBSET= -DFONT_DIR= -DOUTPUT_DIR= -P
# subset_fonts.cmake. The title panel's fixed-pitch face holds the title
# screen's characters, the tiles' proportional one the numbers and the score.
include(${FACTS})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
foreach(face IN ITEMS "ipag.ttf;snoutsum-gothic;Snoutsum Gothic;TITLE" "ipagp.ttf;snoutsum-pgothic;Snoutsum PGothic;TILE")
  list(GET face 0 source)
  list(GET face 1 file)
  list(GET face 2 family)
  list(GET face 3 which)
  execute_process(
    COMMAND /usr/bin/python3 ${SUBSET} ${FONT_DIR}/${source} ${OUTPUT_DIR}/${file}.woff2 ${family}
            ${SNOUTSUM_${which}_CHARACTERS}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cutting ${source} failed (${status})")
  endif()
endforeach()
