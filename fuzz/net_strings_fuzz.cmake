brimlow_add_fuzzer(net_strings_fuzz DIRS src/os/net_strings.cpp)
