# The Windows executables' tests, run under Wine against simulated detectors on Linux
# pseudo-terminals linked into the Wine prefix as COM ports. COM1 to COM4 are never used: Wine
# maps COM1 to /dev/ttyS0 by itself, which on the build machines is the console.
set(LOOPSET_DETECTOR_SIM "" CACHE FILEPATH "The Linux build's detector-sim, which the Windows tests talk to")
if(NOT LOOPSET_DETECTOR_SIM)
  message(FATAL_ERROR "Set LOOPSET_DETECTOR_SIM to a Linux build's tools/detector-sim")
endif()

set(wine_prefix ${CMAKE_BINARY_DIR}/wineprefix)
set(wine_state ${CMAKE_BINARY_DIR}/wine-state)
# Wine's menu builder stays off: it would write menu entries, file associations and their
# folders into the user's own home (~/.config/menus, ~/.local/share), whatever the prefix.
set(wine_overrides "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=")
set(wine_environment "WINEPREFIX=${wine_prefix}" "WINEDEBUG=-all" "${wine_overrides}" "DISPLAY=")
set(detector_image "03504B0804111309042D280B061E190F08C89696006440402020101008080404027F96FF")

# COM15 and COM17 hang up half-way through the image they are programmed with, once each: for
# the exchanges and the command line. The window's COM16 never hangs up, so that only the test's
# hold can fail a write there; on COM18 the cable comes off at the detector's end after the 10th
# image byte, while the line still takes every byte (once).
add_test(NAME wine_start
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/fixture start ${wine_prefix} ${LOOPSET_DETECTOR_SIM} ${wine_state}
          "COM10:--reset-after 100 --image ${detector_image}"
          "COM11:--reset-after 100 --silent"
          "COM12:--reset-after 100 --image ${detector_image}"
          "COM13:--reset-after 100 --image ${detector_image}"
          "COM14:--reset-after 100 --image ${detector_image}"
          "COM15:--reset-after 100 --image ${detector_image} --hangup program"
          "COM16:--reset-after 100 --image ${detector_image}"
          "COM17:--reset-after 100 --image ${detector_image} --hangup program"
          "COM18:--reset-after 100 --image ${detector_image} --cable-off-after 10")
add_test(NAME wine_stop
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/fixture stop ${wine_prefix} ${LOOPSET_DETECTOR_SIM} ${wine_state})
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 400)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)

add_executable(serial_wine_tests serial_wine_test.cpp)
loopset_test_program(serial_wine_tests)
target_link_libraries(serial_wine_tests PRIVATE loopset_serial GTest::gtest_main)
add_executable(whole_file_wine_tests whole_file_wine_test.cpp)
loopset_test_program(whole_file_wine_tests)
target_link_libraries(whole_file_wine_tests PRIVATE loopset_records GTest::gtest_main)
add_executable(exchange_wine_tests exchanges_wine_test.cpp)
loopset_test_program(exchange_wine_tests)
target_link_libraries(exchange_wine_tests PRIVATE loopset_records GTest::gtest_main)
set(wine_ports
  LOOPSET_WINE_DETECTOR_PORT="COM10"
  LOOPSET_WINE_SILENT_PORT="COM11"
  LOOPSET_WINE_PEER_PORT="COM12"
  LOOPSET_WINE_WINDOW_PORT="COM13"
  LOOPSET_WINE_DETECTOR_IMAGE="${detector_image}")
target_compile_definitions(serial_wine_tests PRIVATE ${wine_ports} LOOPSET_WINE_HANGUP_PORT="COM15")
target_compile_definitions(exchange_wine_tests PRIVATE ${wine_ports} LOOPSET_WINE_HANGUP_PORT="COM15")

foreach(target core_tests whole_file_wine_tests serial_wine_tests exchange_wine_tests)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    FIXTURES_REQUIRED wine TIMEOUT 120 ENVIRONMENT "${wine_environment}")
endforeach()

if(NOT LOOPSET_WINDOW)
  return()
endif()

# The programs find Qt's libraries and plugins in its Windows build, as Windows paths on Wine's
# drive Z:.
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
string(REPLACE "/" "\\" qt_windows_prefix "Z:${qt_prefix}")
set(qt_environment "WINEPATH=${qt_windows_prefix}\\bin" "QT_PLUGIN_PATH=${qt_windows_prefix}\\plugins")
# The window tests draw on the display ctest runs under (scripts/test-windows starts Xvfb).
set(window_environment "WINEPREFIX=${wine_prefix}" "WINEDEBUG=-all" "${wine_overrides}"
  "QT_QPA_PLATFORM=windows" ${qt_environment})

add_executable(window_wine_tests window_wine_test.cpp)
loopset_test_program(window_wine_tests)
set_target_properties(window_wine_tests PROPERTIES AUTOMOC ON)
target_link_libraries(window_wine_tests PRIVATE loopset_window loopset_local_texts Qt6::Test)
# The simulated detectors' logs (what each took and said) are in the fixture's state folder.
target_compile_definitions(window_wine_tests PRIVATE ${wine_ports}
  LOOPSET_WINE_HELD_PORT="COM16" LOOPSET_WINE_CABLE_OFF_PORT="COM18" LOOPSET_WINE_STATE="${wine_state}")
add_test(NAME window_wine_tests COMMAND window_wine_tests)

# The real programs: each edition's window comes up; the command-line tool against COM14.
add_test(NAME wine_editions_start
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/editions-start $<TARGET_FILE:config_english> $<TARGET_FILE:config_local>)
add_test(NAME wine_command_line
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/command-line $<TARGET_FILE:loopset-cli> COM14 COM11 COM17)
# Without a display the programs say so and end.
add_test(NAME wine_no_display
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/no-display $<TARGET_FILE:config_english> $<TARGET_FILE:config_local>)
set_tests_properties(window_wine_tests wine_editions_start wine_command_line wine_no_display PROPERTIES
  FIXTURES_REQUIRED wine TIMEOUT 180 ENVIRONMENT "${window_environment}")

# The practice detector in the real window, the same test as on Linux: no COM port and no
# simulator, only Wine's prefix. Under Wine on a virtual display each message box takes about
# two seconds to come up, and the test answers dozens: four to four and a half minutes on a
# machine others share.
add_executable(practice_window_tests practice_window_test.cpp)
loopset_test_program(practice_window_tests)
set_target_properties(practice_window_tests PROPERTIES AUTOMOC ON)
target_link_libraries(practice_window_tests PRIVATE loopset_window loopset_local_texts Qt6::Test)
add_test(NAME practice_window_tests COMMAND practice_window_tests)
set_tests_properties(practice_window_tests PROPERTIES
  FIXTURES_REQUIRED wine TIMEOUT 480 ENVIRONMENT "${window_environment}")

# loopset-cli.exe report: a kept record's PDF in both editions, to a file and to standard output,
# read back with pdftotext on the Linux side; a name too long refused.
add_test(NAME wine_report COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/report $<TARGET_FILE:loopset-cli>)
set_tests_properties(wine_report PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 180 ENVIRONMENT "${window_environment}")
