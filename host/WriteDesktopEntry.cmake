# Run by `cmake --install`: writes the menu entry for the program under CMAKE_INSTALL_PREFIX.
# Needs app_id, bindir and datadir.
if(IS_ABSOLUTE "${bindir}")
    set(program "${bindir}/reversi")
else()
    set(program "${CMAKE_INSTALL_PREFIX}/${bindir}/reversi")
endif()
# A desktop entry's Exec line gives quotes, '$', '`' and '\' special meanings: a prefix
# holding them cannot be written there plainly, and is refused rather than mangled.
if(program MATCHES "[\"$`\\\\\n]")
    message(FATAL_ERROR "the install prefix has characters a menu entry cannot hold: ${program}")
endif()
set(exec "${program}")
if(program MATCHES " ")
    set(exec "\"${program}\"")
endif()

set(entry "[Desktop Entry]
Type=Application
Version=1.4
Name=Reversi
Name[ja]=リバーシ
GenericName=Board game
GenericName[ja]=ボードゲーム
Comment=Play Reversi against the computer, level by level
Comment[ja]=コンピューターとリバーシで対戦します
Exec=${exec}
TryExec=${program}
Icon=${app_id}
Terminal=false
Categories=Game;BoardGame;
Keywords=reversi;board;disc;
")
set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${datadir}/applications/${app_id}.desktop")
message(STATUS "Installing: ${file}")
file(WRITE "${file}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${file}")
