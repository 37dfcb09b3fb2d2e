// Compiles the test programs' precompiled header (tests/CMakeLists.txt); holds no code.
