# Installation, the Debian package, and the tests that check both and the
# manual pages.
#
# Layout under the prefix:
#   lib/wordgames/   the programs, word.lst and word.lst.COPYRIGHT side by
#                    side, since each program finds its default list in its
#                    own folder
#   bin/             symbolic links to the programs (the programs resolve
#                    their own path, links included, to find that folder)
#   share/man/man1/  the manual pages, compressed
#   share/doc/wordgames/  copyright (the programs' and the list's notices,
#                    in Debian's machine-readable form) and changelog.gz

include(GNUInstallDirs)

set(WORDGAMES_INSTALL_DIR "lib/wordgames" CACHE STRING
    "Folder under the prefix that holds the programs and the word list")

set(_wordgames_programs "")
foreach(_program pexa trumo zubo)
  if(TARGET ${_program})
    list(APPEND _wordgames_programs ${_program})
  endif()
endforeach()

install(TARGETS ${_wordgames_programs} RUNTIME DESTINATION ${WORDGAMES_INSTALL_DIR})
install(FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/data/word.lst
    ${CMAKE_CURRENT_SOURCE_DIR}/data/word.lst.COPYRIGHT
  DESTINATION ${WORDGAMES_INSTALL_DIR})

# The copyright file: the programs' notice and, as the word list's license
# text, its notice with every line indented by one space and empty lines
# written as " ." (in two passes, since one match takes the line feed that
# the next empty line of a run begins with).
set(_wordgames_docdir ${CMAKE_INSTALL_DATADIR}/doc/wordgames)
set(_wordgames_notice_file ${CMAKE_CURRENT_SOURCE_DIR}/data/word.lst.COPYRIGHT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_wordgames_notice_file})
file(READ ${_wordgames_notice_file} _wordgames_notice)
string(REGEX REPLACE "\n+$" "" _wordgames_notice "${_wordgames_notice}")
string(REPLACE "\n" "\n " _wordgames_notice " ${_wordgames_notice}")
string(REGEX REPLACE "(^|\n) +(\n|$)" "\\1 .\\2" _wordgames_notice "${_wordgames_notice}")
string(REGEX REPLACE "(^|\n) +(\n|$)" "\\1 .\\2" WORDGAMES_LIST_NOTICE "${_wordgames_notice}")
set(_wordgames_doc_files ${CMAKE_BINARY_DIR}/package-doc)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian-copyright.in
  ${_wordgames_doc_files}/copyright @ONLY)
install(FILES ${_wordgames_doc_files}/copyright DESTINATION ${_wordgames_docdir})

# The manual pages and the changelog are installed compressed, as Debian
# has them: gzip -9n, the best compression and no name or time stamp, so
# that the same page gives the same bytes.
find_program(WORDGAMES_GZIP gzip REQUIRED)
set(_wordgames_compressed "")
function(wordgames_compress source copy)
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${WORDGAMES_GZIP} -9nf ${copy}
    DEPENDS ${source} VERBATIM)
  set(_wordgames_compressed ${_wordgames_compressed} ${copy}.gz PARENT_SCOPE)
endfunction()
wordgames_compress(${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian-changelog ${_wordgames_doc_files}/changelog)
install(FILES ${_wordgames_doc_files}/changelog.gz DESTINATION ${_wordgames_docdir})

# The links are made in the build folder and installed as links. Their
# target is relative, so they hold under any prefix and in a package's
# staging folder alike.
file(RELATIVE_PATH _wordgames_link_target
     /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${WORDGAMES_INSTALL_DIR})
set(_wordgames_link_dir ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${_wordgames_link_dir})
foreach(_program IN LISTS _wordgames_programs)
  file(CREATE_LINK ${_wordgames_link_target}/${_program}
       ${_wordgames_link_dir}/${_program} SYMBOLIC)
  install(FILES ${_wordgames_link_dir}/${_program} DESTINATION ${CMAKE_INSTALL_BINDIR})
  wordgames_compress(${CMAKE_CURRENT_SOURCE_DIR}/man/${_program}.1
    ${CMAKE_BINARY_DIR}/man/${_program}.1)
  install(FILES ${CMAKE_BINARY_DIR}/man/${_program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(wordgames_compressed ALL DEPENDS ${_wordgames_compressed})

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME wordgames)
set(CPACK_PACKAGE_VENDOR "the wordgames developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "word-list search, multi-word anagrams and a column lister")
set(CPACK_PACKAGE_CONTACT "wordgames developers <wordgames@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# A Homepage field only when the banner's home-page line gives an address.
string(REGEX MATCH "https?://[^ ]+" _wordgames_home "${BANNER_HOME}")
if(_wordgames_home)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${_wordgames_home})
endif()
# The summary above is the first line of the description; CPack indents
# these paragraphs and marks the empty lines between them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"pexa searches a word list for the words that match a pattern: wildcards,
stars, digits for repeated letters, letter sets, and conditions on the
letters a word consists of or contains.

trumo prints every set of words from the list that together use exactly
a given set of letters.

zubo lays any list of lines out in as many columns as fit the screen,
page by page.

An English word list of about 64,000 words is included as the default.")
# The dependencies come from the libraries the programs link, where the
# tool that reads them is at hand.
find_program(WORDGAMES_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(WORDGAMES_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
include(CPack)

if(WORDGAMES_TESTS)
  set(_wordgames_checks ${CMAKE_CURRENT_SOURCE_DIR}/tests/install)
  foreach(_program IN LISTS _wordgames_programs)
    add_test(NAME tests.man_${_program}
      COMMAND bash ${_wordgames_checks}/check_man_page.sh
              ${CMAKE_CURRENT_SOURCE_DIR}/man/${_program}.1)
    set_tests_properties(tests.man_${_program} PROPERTIES SKIP_RETURN_CODE 77 LABELS slow)
  endforeach()
  # Each synopsis names every option, in the usage text and on the page.
  add_test(NAME tests.synopses
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_synopses.sh ${CMAKE_CURRENT_SOURCE_DIR} ${_wordgames_programs})
  set_tests_properties(tests.synopses PROPERTIES SKIP_RETURN_CODE 77)

  add_test(NAME tests.install_prefix
    COMMAND bash ${_wordgames_checks}/check_install.sh
            ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}
            ${WORDGAMES_INSTALL_DIR} ${_wordgames_link_target} ${_wordgames_programs})
  add_test(NAME tests.package_deb
    COMMAND bash ${_wordgames_checks}/check_package.sh
            ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}
            ${WORDGAMES_INSTALL_DIR} ${_wordgames_link_target} ${CPACK_PACKAGE_VERSION}
            ${_wordgames_programs})
  # Both write the build folder's install manifest.
  set_tests_properties(tests.install_prefix tests.package_deb PROPERTIES
    RESOURCE_LOCK wordgames_install)
  set_tests_properties(tests.package_deb PROPERTIES SKIP_RETURN_CODE 77 LABELS slow)
endif()
