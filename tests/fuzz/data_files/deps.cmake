set(deps dv_game_store dv_game_daily)
