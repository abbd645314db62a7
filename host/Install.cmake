# `cmake --install` puts the game under a prefix as a desktop expects it:
#   bin/reversi                        the program
#   share/reversi/                     its resources (found beside bin/ at run time)
#   share/doc/reversi/                 the font's licence
#   share/applications/ + share/icons/ a menu entry with the icon the art tool draws
include(GNUInstallDirs)

set(REVERSI_APP_ID "jp.velrune.dralkin")
set(REVERSI_ICON_SIZES 48 128 256)

install(TARGETS reversi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The committed resources first, then what the build made or copied (the same names win).
set(REVERSI_INSTALL_RESOURCES ${CMAKE_INSTALL_DATADIR}/reversi)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/ DESTINATION ${REVERSI_INSTALL_RESOURCES})
install(DIRECTORY ${CMAKE_BINARY_DIR}/Resources/ DESTINATION ${REVERSI_INSTALL_RESOURCES})
install(FILES ${CMAKE_BINARY_DIR}/Resources/fonts/gjgb-LICENSE.txt
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(EXISTS ${CMAKE_SOURCE_DIR}/tools/art/CMakeLists.txt)
    set(icon_dir ${CMAKE_BINARY_DIR}/desktop/icons)
    set(icon_files)
    foreach(size ${REVERSI_ICON_SIZES})
        set(icon ${icon_dir}/${size}x${size}/${REVERSI_APP_ID}.png)
        add_custom_command(
            OUTPUT ${icon}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${size}x${size}
            COMMAND reversi_art --icon ${icon} ${size}
            DEPENDS reversi_art
            COMMENT "Drawing the ${size}x${size} icon"
            VERBATIM)
        list(APPEND icon_files ${icon})
        install(FILES ${icon}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(reversi_desktop_icons ALL DEPENDS ${icon_files})
endif()

# The menu entry names the installed program, so it is written at install time, when the
# final prefix (`cmake --install --prefix`) is known.
install(CODE "
    set(app_id \"${REVERSI_APP_ID}\")
    set(bindir \"${CMAKE_INSTALL_BINDIR}\")
    set(datadir \"${CMAKE_INSTALL_DATADIR}\")
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/WriteDesktopEntry.cmake\")
")
