# Installs the build into a fresh prefix (with a space in it, as a user's folder may have),
# checks what arrived, and starts the installed program there for a few frames.
# -DBUILD_DIR=... -DWORK_DIR=... [-DVALIDATE=desktop-file-validate]
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/game prefix")

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    fail("cmake --install failed (${status}): ${errors}")
endif()

set(app_id jp.velrune.dralkin)
foreach(file bin/reversi
        share/reversi/title.ccz share/reversi/game.pvr.ccz share/reversi/game.plist
        share/reversi/Game.plist share/reversi/rect64.png share/reversi/frame64.png
        share/reversi/fonts/gjgb.ttf share/reversi/fonts/gjgb-LICENSE.txt
        share/reversi/string/string_en.plist share/reversi/string/string_ja.plist
        share/reversi/sound/decide.ogg share/reversi/sound/win.ogg
        share/doc/reversi/gjgb-LICENSE.txt
        share/applications/${app_id}.desktop)
    if(NOT EXISTS "${prefix}/${file}")
        fail("not installed: ${file}")
    endif()
endforeach()
file(SIZE "${prefix}/share/doc/reversi/gjgb-LICENSE.txt" licence_size)
if(licence_size LESS 100)
    fail("the font's licence is nearly empty")
endif()

# Icons: PNG files of the size their folder names (width and height in the IHDR chunk).
foreach(size 48 128 256)
    set(icon "${prefix}/share/icons/hicolor/${size}x${size}/apps/${app_id}.png")
    if(NOT EXISTS "${icon}")
        fail("no ${size}x${size} icon")
    endif()
    file(READ "${icon}" head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 16 signature)
    string(SUBSTRING "${head}" 32 16 dimensions)
    math(EXPR expected_dimensions "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REPLACE "0x" "" hex "${expected_dimensions}")
    string(LENGTH "${hex}" length)
    math(EXPR pad "8 - ${length}")
    string(REPEAT "0" ${pad} zeros)
    set(word "${zeros}${hex}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL "${word}${word}")
        fail("${icon} is not a ${size}x${size} PNG (${head})")
    endif()
endforeach()

# The menu entry starts the installed program (quoted: the prefix has a space) with its icon.
file(READ "${prefix}/share/applications/${app_id}.desktop" entry)
foreach(line "Exec=\"${prefix}/bin/reversi\"" "TryExec=${prefix}/bin/reversi" "Icon=${app_id}"
        "Type=Application")
    string(FIND "${entry}" "\n${line}\n" at)
    if(at LESS 0)
        fail("the menu entry lacks '${line}':\n${entry}")
    endif()
endforeach()
if(NOT VALIDATE)
    fail("desktop-file-validate is missing: run scripts/setup")
endif()
execute_process(COMMAND ${VALIDATE} "${prefix}/share/applications/${app_id}.desktop"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
    fail("desktop-file-validate: ${out}")
endif()

# The installed program runs from its prefix, headless, and saves on its way out.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
        "${prefix}/bin/reversi" --frames 30 --data "${WORK_DIR}/data"
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
if(NOT status EQUAL 0)
    fail("the installed program failed (${status}): ${out}")
endif()
if(NOT EXISTS "${WORK_DIR}/data/settings.xml")
    fail("the installed program saved nothing on its way out: ${out}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "installed, checked and started under ${prefix}")
