set(deps dv_server)
set(DV_OWN_MAIN ON)
