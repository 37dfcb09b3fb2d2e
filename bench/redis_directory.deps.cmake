set(deps dv_relay)
set(DV_OWN_MAIN ON)
