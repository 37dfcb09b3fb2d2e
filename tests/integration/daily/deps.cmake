set(deps dv_game dv_services)
