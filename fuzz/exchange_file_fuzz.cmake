brimlow_add_fuzzer(exchange_file_fuzz DIRS lumoui/base/utf8.cpp src/os/fd_io.cpp src/xml
    src/device/catalogue/number_text.cpp src/os/safe_file_name.cpp src/os/file_chooser.cpp
    src/macros/exchange_file.cpp src/macros/exchange_values.cpp
    src/macros/macro_exchange_items.cpp src/macros/macro_file_reader.cpp
    src/profiles/profile_file_reader.cpp src/profiles/imported_assignment.cpp)
