# SPDX-License-Identifier: Apache-2.0
# What `cmake --install` puts under the prefix: the two programs, their man
# pages, the README with the example data it refers to, and the licence in
# Debian's machine-readable copyright format.
include(GNUInstallDirs)

install(TARGETS sncurve sncurve-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/sncurve.1 man/sncurve-report.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The README's picture and the examples keep their folders, so its links hold in the doc folder.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES docs/sn-diagram.png docs/input-formats.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES examples/README.md examples/synthetic.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
