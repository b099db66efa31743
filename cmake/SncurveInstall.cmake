# SPDX-License-Identifier: Apache-2.0
# What `cmake --install` puts under the prefix: the two programs, their man
# pages, the documentation (the README, the notes of docs/ and ARCHITECTURE.md) with the
# example data and notebook it refers to, and the licence in Debian's machine-readable copyright
# format. The Python module's rules stand beside its target (python/CMakeLists.txt).
include(GNUInstallDirs)

install(TARGETS sncurve sncurve-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/sncurve.1 man/sncurve-report.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The notes of docs/, their picture and the examples keep their folders, so the links between the
# documents hold in the doc folder.
install(FILES README.md ARCHITECTURE.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB SNCURVE_DOC_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${SNCURVE_DOC_PAGES} docs/sn-diagram.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES examples/README.md examples/synthetic.txt examples/sncurve.ipynb
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
