brimlow_add_fuzzer(layout_reader_fuzz DIRS lumoui/base/utf8.cpp src/os/fd_io.cpp src/xml
    src/keys/layout_reader.cpp src/keys/key_model.cpp src/device/catalogue/number_text.cpp
    src/os/safe_file_name.cpp)
