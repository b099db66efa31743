# SPDX-License-Identifier: Apache-2.0
# The Debian package made by `cpack -G DEB` (or the `deb` workflow preset) from
# the install rules. dpkg-shlibdeps works out the run-time dependencies from the
# programs, so the package names exactly the shared libraries they link. The
# licence travels as /usr/share/doc/sncurve/copyright (see SncurveInstall.cmake).
set(CPACK_PACKAGE_NAME sncurve)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "sncurve developers")
set(CPACK_PACKAGE_CONTACT "sncurve developers <sncurve@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "S-N curve and its scatter from fatigue test results")
set(CPACK_PACKAGE_DESCRIPTION
    "sncurve estimates the S-N curve of a material or component and the scatter
of the lives about it from fatigue test results, failures and run-outs
alike: a conditional two-parameter Weibull model whose scale is a straight
line in log-log space, fitted by censored maximum likelihood with an
ant-stigmergy optimizer, ten repetitions from fixed seeds.
sncurve-report checks a run against the exact maximum of the likelihood,
prints quantile curves and standard errors, and draws the S-N diagram as SVG.")
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Python module of a build with SNCURVE_BUILD_PYTHON needs Debian's interpreter and NumPy;
# pandas makes its tables DataFrames.
if(SNCURVE_BUILD_PYTHON)
  string(APPEND CPACK_PACKAGE_DESCRIPTION
         "\nThe Python module sncurve runs the same analysis from Python and notebooks.")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3, python3-numpy")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-pandas")
endif()

include(CPack)
