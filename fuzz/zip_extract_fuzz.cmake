brimlow_add_fuzzer(zip_extract_fuzz DIRS lumoui/base/utf8.cpp src/update/zip_extractor.cpp
                   LIBS PkgConfig::MINIZIP)
