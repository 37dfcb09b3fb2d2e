set(deps dv_game dv_relay dv_services dv_engine)
set(DV_OWN_MAIN ON)
