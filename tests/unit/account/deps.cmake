set(deps dv_game)
