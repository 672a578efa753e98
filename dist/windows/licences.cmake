# The licence texts of what the Windows packages bundle, written into licences/ of the build at
# configure time from the build machine's Debian packages: Qt's record of copyrights from its
# qt6-base package (the source scripts/windows-qt builds), the compiler runtime's from the
# MinGW-w64 packages, the licences themselves from /usr/share/common-licenses.
set(qt_source_package "qt6-base" "6.4.2+dfsg-10")  # as scripts/windows-qt fetches it
set(licence_folder ${CMAKE_CURRENT_BINARY_DIR}/licences)
set(debian_files
  /usr/share/common-licenses/LGPL-3
  /usr/share/common-licenses/GPL-3
  /usr/share/doc/libqt6core6/copyright
  /usr/share/doc/qt6-translations-l10n/copyright
  /usr/share/doc/gcc-mingw-w64-base/copyright
  /usr/share/doc/mingw-w64-common/copyright)
foreach(file ${debian_files})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: the Windows packages ship the licences of what they bundle "
                        "from Debian's packages (scripts/setup installs them with LOOPSET_WINDOWS=1)")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_files})

# The text from the first `start` on up to (not including) the next `end` after it.
function(text_between text start end result)
  string(FIND "${text}" "${start}" from)
  if(from LESS 0)
    message(FATAL_ERROR "licences: \"${start}\" not found")
  endif()
  string(SUBSTRING "${text}" ${from} -1 rest)
  string(LENGTH "${start}" skip)
  string(SUBSTRING "${rest}" ${skip} -1 after)
  string(FIND "${after}" "${end}" to)
  if(to LESS 0)
    set(${result} "${rest}" PARENT_SCOPE)
  else()
    math(EXPR to "${to} + ${skip}")
    string(SUBSTRING "${rest}" 0 ${to} part)
    set(${result} "${part}" PARENT_SCOPE)
  endif()
endfunction()

# A stand-alone "License:" paragraph of a Debian copyright file (the last one of that name).
function(licence_paragraph text name result)
  string(FIND "${text}" "\n\nLicense: ${name}\n" from REVERSE)
  string(SUBSTRING "${text}" ${from} -1 rest)
  text_between("${rest}" "License: ${name}\n" "\n\n" part)
  set(${result} "${part}\n" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${licence_folder})
configure_file(/usr/share/common-licenses/LGPL-3 ${licence_folder}/LGPL-3.txt COPYONLY)
configure_file(/usr/share/common-licenses/GPL-3 ${licence_folder}/GPL-3.txt COPYONLY)

list(GET qt_source_package 0 qt_package)
list(GET qt_source_package 1 qt_package_version)
string(REPLACE "+" "%2B" qt_snapshot_version "${qt_package_version}")
file(READ /usr/share/doc/libqt6core6/copyright qt_copyright)
file(WRITE ${licence_folder}/Qt.txt
"Qt ${Qt6_VERSION} for Windows, as Loopset bundles it: Qt Core, Qt Gui and Qt Widgets
(Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll) and the plugins platforms\\qwindows.dll,
styles\\qwindowsvistastyle.dll and imageformats\\qico.dll.

Licence: the GNU Lesser General Public License version 3 (LGPL-3.txt), which builds on the GNU
General Public License version 3 (GPL-3.txt). The programs use these libraries as they are, so
that a build of your own of the same Qt version can take their place.

Source: Debian's source package ${qt_package}, version ${qt_package_version}, from Debian's archive
(apt-get source ${qt_package}=${qt_package_version}; every version stays available at
https://snapshot.debian.org/package/${qt_package}/${qt_snapshot_version}/). It was built for
Windows with the MinGW-w64 cross compiler as shared libraries, without the modules Loopset does
not use, and with two changes to the source:
- The Windows platform plugin is built without Wintab pen tablets, whose header Debian's source
  leaves out: in src/plugins/platforms/windows/CMakeLists.txt and
  src/plugins/platforms/direct2d/CMakeLists.txt the condition QT_FEATURE_tabletevent of the
  Wintab sources is FALSE, and in src/plugins/platforms/windows/*.cpp and *.h
  QT_CONFIG(tabletevent) is 0.
- Built without OpenGL, the plugin does not use the dynamic OpenGL loader either: in
  src/plugins/platforms/windows/qwindowswindow.cpp \"#if QT_CONFIG(dynamicgl)\" reads
  \"#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)\".

The copyright holders and licences of the files of that source, as Debian records them:

${qt_copyright}")

file(READ /usr/share/doc/qt6-translations-l10n/copyright qt_translations_copyright)
file(WRITE ${licence_folder}/Qt-translations.txt
"Qt's Croatian catalogue of its own texts (buttons, context menus, file dialogs), as Loopset
bundles it: local\\translations\\qtbase_hr.qm, which the local edition reads; from Debian's
package qt6-translations-l10n, version ${Qt6_VERSION}, built from Qt's qttranslations module.

Licence: the GNU General Public License version 3 (GPL-3.txt) with The Qt Company GPL Exception
1.0, as Debian records them:

${qt_translations_copyright}")

file(READ /usr/share/doc/gcc-mingw-w64-base/copyright gcc_copyright)
text_between("${gcc_copyright}" "GCC RUNTIME LIBRARY EXCEPTION" "\n\n\n" runtime_exception)
file(WRITE ${licence_folder}/GCC-runtime.txt
"The GCC runtime (libstdc++ and libgcc) of GCC ${CMAKE_CXX_COMPILER_VERSION}, as Loopset bundles it:
built into config.exe and loopset-cli.exe, and beside Qt as libstdc++-6.dll and
libgcc_s_seh-1.dll; from Debian's MinGW-w64 cross compiler.

Licence: the GNU General Public License version 3 (GPL-3.txt) with the GCC Runtime Library
Exception, version 3.1, which follows. Copyright (C) Free Software Foundation, Inc.

${runtime_exception}
")

file(READ /usr/share/doc/mingw-w64-common/copyright mingw_copyright)
text_between("${mingw_copyright}" "Files: mingw-w64-libraries/winpthreads/*"
             "Files: mingw-w64-libraries/winpthreads/tests_pthread/*" winpthreads_files)
licence_paragraph("${mingw_copyright}" expat expat)
licence_paragraph("${mingw_copyright}" BSD-3-clause bsd)
licence_paragraph("${mingw_copyright}" public-domain public_domain)
file(WRITE ${licence_folder}/winpthreads.txt
"winpthreads, the MinGW-w64 POSIX threads library, as Loopset bundles it: built into config.exe
and loopset-cli.exe, and beside Qt as libwinpthread-1.dll; from Debian's MinGW-w64.

Its copyright holders and licences, as Debian records them:

${winpthreads_files}${expat}
${bsd}
${public_domain}")
