// The reader under test, built into this test program alone (it is also part of dv_game, which
// this test does not link).
#include "game/containers/text_tables.cpp"
