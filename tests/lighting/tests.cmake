# The sound capture tests play tones into their own PulseAudio server. Only the libraries are
# linked: the packages' compile flags (-D_REENTRANT) would not match the shared precompiled
# header.
pkg_check_modules(PULSE_SIMPLE REQUIRED libpulse-simple)
target_link_libraries(${TEST_TARGET} PRIVATE ${PULSE_SIMPLE_LINK_LIBRARIES} ${PULSE_LINK_LIBRARIES})
