# The reader is plain data access: its source is compiled into this test (text_tables_source.cpp),
# so the test needs neither the engine nor the game library.
find_package(nlohmann_json REQUIRED)
set(deps nlohmann_json::nlohmann_json)
