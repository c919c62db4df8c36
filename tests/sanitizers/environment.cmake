# Read by CTest before it runs any test of a SNOUTSUM_SANITIZE=ON build
# (TEST_INCLUDE_FILES in tests/CMakeLists.txt). What is set here is CTest's
# own environment, so every test inherits it and so does every game, Xvfb or
# weston a test starts: the sanitizers' options reach the sanitized game in
# its real window as well as the test programs.

# A report of any sanitizer ends the process with 23, a status the game never
# returns of its own (it has 0, 1 and 2), so a test that expects a start-up
# failure's 1 cannot mistake a report for it. Leaks are checked whenever a
# process exits through exit() or main's return.
set(ENV{ASAN_OPTIONS} "detect_leaks=1:exitcode=23")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:exitcode=23")
# The full stack of every allocation, not the frame-pointer walk: the system
# libraries are built without frame pointers, and that walk stops at the first
# of their frames, before the library that owns a leak, so a suppression could
# name only the allocator's library and would hide far more than it should.
set(ENV{LSAN_OPTIONS} "fast_unwind_on_malloc=0:suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")

# No session bus. Without an address libdbus autolaunches one through X11
# (dbus-launch --autolaunch), and where dbus-launch is not installed that
# failed start leaks the buffer it read into. Qt asks for the session bus
# only to find the accessibility bus (the AT-SPI bridge that the xcb plugin
# makes on the first accessibility update, the first new score); an address
# where nothing listens makes that connect fail at once, without a child
# process, and the game plays on without accessibility.
set(ENV{DBUS_SESSION_BUS_ADDRESS} "unix:path=/nonexistent")
