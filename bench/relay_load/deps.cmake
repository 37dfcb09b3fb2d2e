set(deps dv_services dv_relay dv_engine)
set(DV_OWN_MAIN ON)
