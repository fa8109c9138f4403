# Installing the game and its Debian package (make package).
#
# Components: "game" (merge-legion, its content, desktop entry, icons, metainfo) and "tools"
# (the tester's programs, which read the same installed content). The package names what it needs
# from the libraries actually linked (dpkg-shlibdeps) plus those the game opens itself at run
# time, which no linker records, and the fonts it asks fontconfig for. Nothing is installed into
# the player's home: removing the package leaves the saved progress where it is.

include(GNUInstallDirs)

# A player's package has no developer panel: make package configures its own build with
# ML_DEVELOPER off. A developer build packaged by hand (the package test does) keeps the panel.
if(ML_DEVELOPER)
    message(STATUS "ML_DEVELOPER is on: packages cpack makes from this build carry the developer panel; "
                   "make package builds a player's build for them")
endif()

set(ML_APP_ID "org.mergelegion.MergeLegion")
set(ML_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")
set(ML_ICON_SVG "${CMAKE_SOURCE_DIR}/assets/art/app/merge-legion.svg")
set(ML_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The icon theme's PNG sizes, rendered from the one SVG the game also uses for its window.
set(ml_icon_pngs "")
foreach(size ${ML_ICON_SIZES})
    list(APPEND ml_icon_pngs "${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/merge-legion.png")
endforeach()
add_custom_command(OUTPUT ${ml_icon_pngs}
                   # In sanitized builds the leak check would report the font and SVG libraries' caches.
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:app-icon>
                           --svg "${ML_ICON_SVG}" --out "${CMAKE_BINARY_DIR}/icons/hicolor" ${ML_ICON_SIZES}
                   DEPENDS app-icon "${ML_ICON_SVG}"
                   COMMENT "Rendering the game's icon")
add_custom_target(app-icons ALL DEPENDS ${ml_icon_pngs})

configure_file("${ML_PACKAGING_DIR}/${ML_APP_ID}.metainfo.xml.in" "${CMAKE_BINARY_DIR}/${ML_APP_ID}.metainfo.xml"
               @ONLY)

install(TARGETS merge-legion RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
# The content goes where Assets::FindDefaultRoot looks: ../share/merge-legion from bin/.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION ${CMAKE_INSTALL_DATADIR}/merge-legion COMPONENT game)
install(FILES "${ML_PACKAGING_DIR}/${ML_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
install(FILES "${CMAKE_BINARY_DIR}/${ML_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)
install(FILES "${ML_ICON_SVG}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)
install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
install(TARGETS savetool level-edit simulate content-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT tools)

# The Debian package that holds `soname` on this machine and the version its shlibs file asks
# for, e.g. "libcurl4 (>= 7.88.1)"; the bare package name when it has no shlibs entry.
function(ml_debian_package_of soname out)
    execute_process(COMMAND dpkg-query -S "*/${soname}" OUTPUT_VARIABLE owners RESULT_VARIABLE rc
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0 OR owners STREQUAL "")
        message(FATAL_ERROR "no installed Debian package holds ${soname}, which the game opens at run time")
    endif()
    string(REGEX MATCH "^[^:,]+" package "${owners}")
    set(dependency "${package}")
    execute_process(COMMAND dpkg-query --control-path "${package}" shlibs OUTPUT_VARIABLE shlibs_file
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX MATCH "^(.+)\\.so\\.(.+)$" _ "${soname}")
    set(name "${CMAKE_MATCH_1}")
    set(version "${CMAKE_MATCH_2}")
    if(shlibs_file AND EXISTS "${shlibs_file}")
        file(STRINGS "${shlibs_file}" lines)
        foreach(line ${lines})
            if(line MATCHES "^${name} ${version} (.+)$")
                set(dependency "${CMAKE_MATCH_1}")
                break()
            endif()
        endforeach()
    endif()
    set(${out} "${dependency}" PARENT_SCOPE)
endfunction()

# What the game opens itself (src/engine/platform/SharedLibrary): the PNG codecs, the audio mixer,
# the web client and the SVG rasteriser. SDL's own video and audio back ends are declared by SDL's
# package.
set(ML_OPENED_LIBRARIES libSDL2_image-2.0.so.0 libSDL2_mixer-2.0.so.0 libcurl.so.4 librsvg-2.so.2)
# The faces FontLibrary asks fontconfig for: the interface's and the Chinese fallback.
set(ml_game_depends fonts-dejavu-core fonts-wqy-microhei)
find_program(DPKG_QUERY dpkg-query)
if(DPKG_QUERY)
    foreach(soname ${ML_OPENED_LIBRARIES})
        ml_debian_package_of(${soname} dependency)
        list(APPEND ml_game_depends "${dependency}")
    endforeach()
endif()
list(JOIN ml_game_depends ", " ml_game_depends)

set(CPACK_PACKAGE_NAME merge-legion)
set(CPACK_PACKAGE_VENDOR "Merge Legion developers")
set(CPACK_PACKAGE_CONTACT "Merge Legion developers <games@mergelegion.org>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)  # the build's debugging information names this machine's folders
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL game tools)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME merge-legion)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "${ml_game_depends}")
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME merge-legion-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "merge-legion (= ${PROJECT_VERSION})")
# The first line is the package's synopsis, the rest its long description.
set(CPACK_DEBIAN_GAME_DESCRIPTION "merge-battle game: merge units into stronger ones and battle
Buy melee and ranged units, drag them around the board and drop a unit on an equal
one to merge the two into the next tier; then watch every unit fight on its own.")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "Merge Legion's tester tools
savetool (inspect and edit a profile), level-edit (the board's editor), simulate
(battles without drawing) and content-check (authoring errors), reading the
content the game installs.")
include(CPack)
